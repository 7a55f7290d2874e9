/*
 * Helpers for the rows of probe displays: reading entry text through Tk, checking that an object
 * still lives before it is displayed or named, running a call a person made under an error trap,
 * and building the rows of a probe map. A trap replaces the global error hook with one that
 * throws. Its destructor puts the outer hook back, whether the call returns or unwinds.
 */
#include "simtoolsgui/probe_rows.h"

#include <cstdio>

#include "collections/collections.h"
#include "defobj/Zone.h"
#include "defobj/defobj.h"
#include "objectbase/objectbase.h"
#include "simtoolsgui/simtoolsgui.h"
#include "voduva/MessageWindow.h"
#include "voduva/voduva.h"

const char* probeEntryText(id entry) {
  // There is one static buffer, so each call overwrites the text of the last one. A value longer
  // than ProbeValueTextSize - 1 characters is cut short.
  static char text[ProbeValueTextSize];
  const char* value = msg::getValue(entry);
  if (msg::code(globalTkInterp) != TCL_OK) return nullptr;
  std::snprintf(text, sizeof text, "%s", value);
  return text;
}

id probeFrameIn(id parent) { return msg::createParent(objc_get_class("Frame"), parent); }

void probeShowInInactiveEntry(id entry, const char* text) {
  msg::setActiveFlag(entry, YES);
  msg::setValue(entry, text);
  msg::setActiveFlag(entry, NO);
}

BOOL probeObjectLives(id object) { return object && _obj_isLiveObject(object); }

void probeDisplayOrBell(id object) {
  if (probeObjectLives(object)) {
    _createProbeDisplay(object);
    return;
  }
  voduva_ringBell();
  voduva_updateIdleTasks();
}

const char* probeObjectNameOrBell(id object) {
  if (probeObjectLives(object)) return msg::getObjectName(object);
  voduva_ringBell();
  return "";
}

namespace {

// What unwinds an abandoned call back to its trap. Only a trap throws it,
// and only while the trap is set.
struct AbandonedCall {
  std::string message;
};

[[noreturn]] void abandonCall(const char*, const char* message) { throw AbandonedCall{message}; }

// Traps nest (a call may open a display whose rows make calls of their
// own); the innermost one takes the error.
struct ErrorTrap {
  // Member initializers run before the constructor body, so this holds the hook that was set
  // before this trap.
  void (*outer)(const char*, const char*) = _obj_errorHook;
  ErrorTrap() { _obj_errorHook = abandonCall; }
  ~ErrorTrap() { _obj_errorHook = outer; }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
};

}  // namespace

std::string probeCallTrapped(const char* what, const std::function<void()>& call) {
  try {
    // The trap lives inside the try, so the outer hook is back in place before the catch shows the
    // message.
    ErrorTrap trap;
    call();
  } catch (const AbandonedCall& abandoned) {
    std::string told = std::string(what) + " was abandoned: " + abandoned.message;
    while (!told.empty() && told.back() == '\n') told.pop_back();
    voduva_showMessage(told.c_str());
    return told;
  }
  return "";
}

unsigned makeProbeRows(id map, id object, const ProbeRowPlaces& places, id* rows, unsigned count) {
  unsigned n = 0;
  for (const bool variables : {true, false}) {
    id index = msg::begin(map, _obj_globalZone);
    // n carries over from the variable pass, so count caps both passes together.
    for (id probe = msg::next(index); msg::getLoc(index) == Member && n < count; probe = msg::next(index)) {
      if (msg::isSubclass(probe->isa, objc_get_class("VarProbe")) != variables) continue;
      // Message rows are made in the zone of varParent too.
      id row = msg::createBegin(objc_get_class(variables ? "VarProbeWidget" : "MessageProbeWidget"),
                                msg::getZone(places.varParent));
      msg::setProbe(row, probe);
      msg::setObject(row, object);
      if (variables) {
        msg::setParent(row, places.varParent);
        msg::setMyLeft(row, places.left);
        msg::setMyRight(row, places.right);
        msg::setMaxLabelWidth(row, places.maxLabelWidth);
      } else {
        msg::setParent(row, places.messageParent);
        msg::setMaxReturnWidth(row, places.maxLabelWidth);
      }
      rows[n] = msg::createEnd(row);
      msg::pack(rows[n++]);
    }
    msg::drop(index);
  }
  return n;
}
