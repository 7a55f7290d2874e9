/*
 * Catches cycles in deep writing. Each active DeepWrite frame adds its object to a per-thread set
 * and remembers the frame that was innermost when it was made, so the frames nest as a stack that
 * destructors unwind in reverse. An object already in the set makes the innermost frame report
 * what it was writing next.
 */
#include "defobj/deep_write.h"

#include <string>
#include <unordered_set>

#include "defobj/hdf5_messages.h"

namespace {

thread_local DeepWrite* innermost = nullptr;
// The objects of all the frames, for a quick test.
thread_local std::unordered_set<id> beingWritten;

}  // namespace

DeepWrite::DeepWrite(id written, const char* writer, bool enter)
    : object(written), function(writer), active(enter), outer(innermost) {
  if (!active) return;
  // The innermost frame reports because its last variable or part call names the step that led
  // back. Refused, this frame is never linked in.
  if (!beingWritten.insert(object).second) innermost->refuse(object);
  innermost = this;
}

DeepWrite::~DeepWrite() {
  if (!active) return;
  beingWritten.erase(object);
  innermost = outer;
}

void DeepWrite::refuse(id again) const {
  std::string what = name ? std::string("variable `") + name + "'" : kind;
  if (!name && offset >= 0) what += " " + std::to_string(offset);
  raiseAt(SaveError, function,
          "%s of class %s leads back to an object of class %s that is being written: objects that refer to "
          "each other cannot be written deep\n",
          what.c_str(), msg::getTypeName(object), msg::getTypeName(again));
  __builtin_unreachable();
}

void DeepWrite::variable(const char* variableName) { name = variableName; }

void DeepWrite::part(const char* partKind, long partOffset) {
  name = nullptr;
  kind = partKind;
  offset = partOffset;
}

id groupForWriting(id node, const char* name) {
  if (!node) return nil;
  id child = msg::createBegin(HDF5, msg::getZone(node));
  msg::setName(child, name);
  msg::setWriteFlag(child, YES);
  msg::setParent(child, node);
  return msg::createEnd(child);
}

void writeDeepInGroup(id node, const char* name, id object) {
  id group = groupForWriting(node, name);
  msg::hdf5OutDeep(object, group);
  msg::drop(group);
}
