// The one keeper of the open probe displays: it makes them, refreshes them
// at the display ticks (a few times a second while a run goes on) and drops
// those whose windows were closed.
#pragma once

#include "objectbase/BroodObject.h"
#include "simtoolsgui/probe_messages.h"

struct ProbeDisplayManager : BroodObject {
  id probeList;  // List of the open displays, in creation order
  BOOL dropImmediatelyFlag;

  id createEnd();

  BOOL getDropImmediatelyFlag();
  id createProbeDisplayFor(id object);
  id createArchivedProbeDisplayFor_variableName(id object, const char* name);
  id createDefaultProbeDisplayFor(id object);
  id createArchivedDefaultProbeDisplayFor_variableName(id object, const char* name);
  id createCompleteProbeDisplayFor(id object);
  id createArchivedCompleteProbeDisplayFor_variableName(id object, const char* name);
  id addProbeDisplay(id display);
  id removeProbeDisplay(id display);
  id dropProbeDisplaysFor(id object);
  id update();
  id setDropImmediatelyFlag(BOOL flag);

  // Shows the current values in every open display.
  void refreshProbeDisplays();
  // Drops every display marked for dropping.
  void dropMarkedProbeDisplays();
};

// Held by code that uses probe displays or their rows while Tk events may
// run (Tcl callbacks, creation, refresh): displays marked for dropping are
// freed only when none is held, so no callback outlives its receiver.
struct ProbeDisplaysBusy {
  ProbeDisplaysBusy();
  ~ProbeDisplaysBusy();
  ProbeDisplaysBusy(const ProbeDisplaysBusy&) = delete;
  ProbeDisplaysBusy& operator=(const ProbeDisplaysBusy&) = delete;
  static bool held();
};

// Asks for the marked displays to be dropped from the event loop, at the
// first moment no ProbeDisplaysBusy is held.
void dropMarkedProbeDisplaysSoon();

// The object told, with the message, when a person has done something in
// a probe display while the run waits (set a value, called a method,
// dropped an object): views of the model that are drawn at the display
// ticks draw what changed at once. nil tells nobody.
void setProbeDisplayEditTarget(id target, SEL message);

// Moves the top level of a display about to be shown, its content frame
// packed, to where it covers no open display, unless the archive places it.
void placeProbeDisplay(id topLevel, id content);
