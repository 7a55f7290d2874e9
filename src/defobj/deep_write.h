// A deep form holds every object it reaches in full, so objects that refer
// to each other have none: writing one would never end. Each deep writer
// enters its object while it writes it and says what it writes next from
// it; an object met again while it is being written is refused in words,
// before the recursion could use up the stack.
#pragma once

#include "defobj/defobj.h"

class DeepWrite {
 public:
  // The object written by the function. When the object is already being
  // written, SaveError is raised in the name of the innermost writer, the
  // one that leads back. A frame that is not active (a shallow form's,
  // which writes no member's members) enters nothing.
  DeepWrite(id object, const char* function, bool active = true);
  ~DeepWrite();
  DeepWrite(const DeepWrite&) = delete;
  DeepWrite& operator=(const DeepWrite&) = delete;

  // What the object writes next, for the report: a variable by its name,
  // or a part ("member", "entry") by its offset, or one part alone.
  void variable(const char* name);
  void part(const char* kind, long offset = -1);

 private:
  id object;
  const char* function;
  bool active;
  const char* name = nullptr;
  const char* kind = "part";
  long offset = -1;
  DeepWrite* outer;

  [[noreturn]] void refuse(id again) const;
};

// A group under the node, for writing. Under no node there is none: a deep
// form written into nil writes nothing and walks the objects as writing
// would, so a refusal comes before a file changes.
id groupForWriting(id node, const char* name);
// The object's deep form in a group of the name under the node.
void writeDeepInGroup(id node, const char* name, id object);
