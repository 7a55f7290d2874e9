/*
 * Entry fields of probe rows. VarProbeEntry shows one variable: its owner row, probe and
 * interactive flag are set before createEnd, which makes the Tk entry and binds keys that call the
 * owner's setVariableValue:, leftEntry: and discardEdit: with the entry's path. A non-interactive
 * entry is disabled. Button 3 depends on the probed type: an object type gets spawning and drag
 * and drop, any other flashes and rings the bell. MessageProbeEntry does the same for a message's
 * field, with arg and idFlag choosing the bindings.
 */
#include "voduva/VarProbeEntry.h"

#include "defobj/phase.h"
#include "objectbase/messages.h"
#include "voduva/voduva.h"

id VarProbeEntry::setOwner(id row) {
  owner = row;
  return this;
}

id VarProbeEntry::setVarProbe(id probe) {
  varProbe = probe;
  return this;
}

id VarProbeEntry::setInteractiveFlag(BOOL flag) {
  interactiveFlag = flag;
  return this;
}

id VarProbeEntry::getVarProbe() { return varProbe; }

id VarProbeEntry::createEnd() {
  Entry::createEnd();
  const char* w = widgetName;
  if (interactiveFlag) {
    // Return flashes the highlight red and calls update so the flash shows before the owner sets
    // the variable from the text; %%W reaches Tk as %W, the entry's path at event time.
    msg::eval(globalTkInterp, "bind %s <Return> {%s configure -highlightcolor red ;update ;%s setVariableValue: %%W}",
              w, w, tclObjc_objectToName(owner));
    // Releasing Return ends the flash.
    msg::eval(globalTkInterp, "bind %s <KeyRelease-Return> {%s configure -highlightcolor black ;update };", w, w);
    // Focusing selects all text, so typing replaces the shown value.
    msg::eval(globalTkInterp, "bind %s <FocusIn> {%s selection range 0 end}", w, w);
    // Leaving text typed and not set is told; the row may be gone by the
    // time the focus leaves a window being closed.
    msg::eval(globalTkInterp, "bind %s <FocusOut> {%s selection clear; catch {%s leftEntry: %%W}}", w, w,
              tclObjc_objectToName(owner));
    // Escape gives up the typing: the row shows the variable again, and
    // the focus leaves.
    msg::eval(globalTkInterp, "bind %s <Escape> {%s discardEdit: %%W; focus [winfo toplevel %%W]}", w,
              tclObjc_objectToName(owner));
  } else {
    setActiveFlag(NO);
  }
  const char* type = msg::getProbedType(varProbe);
  // '@' is the type code of an object; a null type gets no button 3 binding at all.
  if (type && type[0] != '@') {
    msg::eval(globalTkInterp,
              "bind %s <Button-3> {focus %s; %s configure -highlightcolor red ;update ;bell ; update ; "
              "%s configure -highlightcolor black ;update} ;",
              w, w, w, w);
  } else if (type) {
    voduva_bindButton3ToSpawn(this, owner, NO);
    voduva_dragAndDropTarget(this, owner);
    voduva_dragAndDrop(this, owner);
  }
  return this;
}

id MessageProbeEntry::createBegin(Class cls, id zone) {
  auto* entry = static_cast<MessageProbeEntry*>(Entry::createBegin(cls, zone));
  // -1 means no argument number; createEnd treats any negative value this way.
  entry->arg = -1;
  entry->idFlag = NO;
  return entry;
}

id MessageProbeEntry::setArg(int number) {
  arg = number;
  return this;
}

id MessageProbeEntry::setIdFlag(BOOL flag) {
  idFlag = flag;
  return this;
}

id MessageProbeEntry::createEnd() {
  Entry::createEnd();
  const char* w = widgetName;
  // A field that is not an object only flashes and rings the bell on button 3, then gives the
  // focus back to the parent.
  if (!idFlag) {
    msg::eval(globalTkInterp,
              "bind %s <Button-3> {focus %s; %s configure -highlightcolor red ;update ; bell ; update ; "
              "%s configure -highlightcolor black ;update ; focus %s ; update} ;",
              w, w, w, w, msg::getWidgetName(parent));
  } else {
    // An object field is not typed into; button 3 and drag and drop work through the parent, in
    // their argument form when arg is 0 or more.
    setActiveFlag(NO);
    if (arg >= 0) {
      voduva_bindButton3ToArgSpawn(this, parent, arg);
      voduva_dragAndDropArg(this, parent, arg);
    } else {
      voduva_bindButton3ToSpawn(this, parent, YES);
      voduva_dragAndDrop(this, parent);
    }
  }
  // Only argument fields expand to take spare room.
  packFillLeft(arg >= 0);
  return this;
}

REGISTER_CLASS(VarProbeEntry, Entry,
  ivar(&VarProbeEntry::owner, "owner"),
  ivar(&VarProbeEntry::varProbe, "varProbe"),
  ivar(&VarProbeEntry::interactiveFlag, "interactiveFlag"),
  phase(Phase::Creating),
  method<&VarProbeEntry::setOwner>(msg::setOwner),
  method<&VarProbeEntry::setVarProbe>(msg::setVarProbe),
  method<&VarProbeEntry::setInteractiveFlag>(msg::setInteractiveFlag),
  method<&VarProbeEntry::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&VarProbeEntry::getVarProbe>(msg::getVarProbe))

REGISTER_CLASS(MessageProbeEntry, Entry,
  ivar(&MessageProbeEntry::arg, "arg"),
  ivar(&MessageProbeEntry::idFlag, "idFlag"),
  classMethod<&MessageProbeEntry::createBegin>(msg::createBegin),
  phase(Phase::Creating),
  method<&MessageProbeEntry::setArg>(msg::setArg),
  method<&MessageProbeEntry::setIdFlag>(msg::setIdFlag),
  method<&MessageProbeEntry::createEnd>(msg::createEnd))
