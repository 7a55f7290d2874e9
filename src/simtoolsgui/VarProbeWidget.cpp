#include "simtoolsgui/VarProbeWidget.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "defobj/report_context.h"
#include "defobj/zstrdup.h"
#include "objectbase/Probe.h"
#include "objectbase/objectbase.h"
#include "objectbase/probe_text.h"
#include "simtoolsgui/ProbeDisplayManager.h"
#include "simtoolsgui/probe_rows.h"
#include "voduva/voduva.h"
#include "voduva/InputWidget.h"
#include "voduva/MessageWindow.h"
#include "voduva/VarProbeEntry.h"

id VarProbeWidget::setObject(id object) {
  myObject = object;
  return this;
}

id VarProbeWidget::setProbe(id probe) {
  myProbe = probe;
  return this;
}

id VarProbeWidget::setMyLeft(id frame) {
  myLeft = frame;
  return this;
}

id VarProbeWidget::setMyRight(id frame) {
  myRight = frame;
  return this;
}

id VarProbeWidget::setMaxLabelWidth(int width) {
  maxLabelWidth = width;
  return this;
}

void VarProbeWidget::setParent(id widget) { parent = widget; }

id VarProbeWidget::createEnd() {
  BroodObject::createEnd();
  myLabel = msg::createParent(objc_get_class("VarProbeLabel"), myLeft);
  msg::setText(myLabel, msg::getProbedVariable(myProbe));
  if (maxLabelWidth) msg::setWidth(myLabel, static_cast<unsigned>(maxLabelWidth));
  interactiveFlag = msg::getInteractiveFlag(myProbe);
  id entry = msg::createBegin(objc_get_class("VarProbeEntry"), getZone());
  msg::setParent(entry, myRight);
  msg::setOwner(entry, this);
  msg::setInteractiveFlag(entry, interactiveFlag);
  msg::setVarProbe(entry, myProbe);
  myEntry = msg::createEnd(entry);
  show(NO);
  return this;
}

id VarProbeWidget::pack() {
  msg::pack(myLabel);
  msg::pack(myEntry);
  return this;
}

// A value being typed stays until Return sets it or Escape gives it up:
// the refresh would otherwise throw it away while the model runs.
id VarProbeWidget::update() {
  show(YES);
  return this;
}

namespace {

// A row's entry shows its Tcl variable, which is read and written here
// without a command to parse: a refresh visits every open row at every
// display tick. The variable also takes a value while the entry is
// inactive, when Tk would refuse an insert.
Tcl_Interp* tcl() { return msg::interp(globalTkInterp); }
// A copy: telling the person of a lost edit runs Tcl, which may change the
// variable.
const char* entryText(id entry, char (&copy)[ProbeValueTextSize]) {
  const char* text = Tcl_GetVar2(tcl(), static_cast<InputWidget*>(entry)->variableName, nullptr, TCL_GLOBAL_ONLY);
  if (!text) return probeEntryText(entry);
  std::snprintf(copy, sizeof copy, "%s", text);
  return copy;
}
void showInEntry(id entry, const char* text) {
  Tcl_SetVar2(tcl(), static_cast<InputWidget*>(entry)->variableName, nullptr, text, TCL_GLOBAL_ONLY);
}

}  // namespace

// A value the entry already shows costs no Tk call; the entries redraw
// when the event loop next runs its idle tasks, once for all rows.
void VarProbeWidget::show(BOOL keepEdit) {
  char text[ProbeValueTextSize];
  valueText(text);
  const bool changed = !shownText || std::strcmp(shownText, text) != 0;
  if (!interactiveFlag) {
    if (changed) showInEntry(myEntry, text);
  } else {
    char shown[ProbeValueTextSize];
    const char* current = entryText(myEntry, shown);
    if (keepEdit && current && typed(current)) return;
    // Unchanged text is left alone, with the cursor and selection in it.
    if (!current || std::strcmp(current, text) != 0) showInEntry(myEntry, text);
  }
  if (changed) zreplace(getZone(), shownText, text);
}

void VarProbeWidget::valueText(char* text) {
  const char* type = msg::getProbedType(myProbe);
  const fcall_type_t code = type ? fcall_type_for_objc_type(type[0]) : fcall_type_void;
  const void* value = msg::probeRaw(myProbe, myObject);
  if (value && probeShowsNumber(code, static_cast<Probe*>(myProbe)->stringReturnType))
    string_convert(fcall_type_uchar, value, nullptr, 0, IntString, text, ProbeValueTextSize);
  else
    msg::probeAsString_Buffer(myProbe, myObject, text);
}

// The entry holds text the person typed: no longer what the last refresh
// put there.
BOOL VarProbeWidget::typed(const char* current) { return shownText && std::strcmp(current, shownText) != 0; }

void VarProbeWidget::drop() {
  msg::drop(myLabel);
  msg::drop(myEntry);
  zreplace(getZone(), shownText, nullptr);
  BroodObject::drop();
}

// Whatever the outcome, the entry then shows the variable: the value as
// read back, or the one kept after a refused text. A warning raised on the
// way names the variable and the object as its display's title does.
void VarProbeWidget::setVariableValue(const char*) {
  ProbeDisplaysBusy busy;
  if (!interactiveFlag) return;
  const char* text = probeEntryText(myEntry);
  if (!text) return;
  const unsigned messagesBefore = voduva_messageCount();
  const std::string where = std::string("> variable ") + msg::getProbedVariable(myProbe) + " of " +
                            msg::getDisplayName(myObject) + "\n";
  BOOL set;
  {
    ReportContext context([&] { return where; });
    set = msg::setData_ToString(myProbe, myObject, text);
  }
  if (!set) voduva_ringBell();
  if (set) tellObject();
  if (!probeObjectLives(myObject)) return;
  show(NO);
  tellOutcome(set, messagesBefore);
}

// The object may act on a value set from here (or say why it will not);
// an error it raises abandons only that.
void VarProbeWidget::tellObject() {
  if (!msg::respondsTo(myObject, msg::variableEdited.sel)) return;
  const char* name = msg::getProbedVariable(myProbe);
  probeCallTrapped(sel_get_name(msg::variableEdited.sel), [&] { msg::variableEdited(myObject, name); });
}

void VarProbeWidget::discardEdit(const char*) {
  voduva_clearNote(myEntry);
  if (interactiveFlag) show(NO);
}

// Text typed and left without Return stays in the entry, unset; the person
// is told as they leave it, and the note stays until Return sets the text
// or Escape gives it up, however many entries they leave so.
void VarProbeWidget::leftEntry(const char*) {
  if (!interactiveFlag || !probeObjectLives(myObject)) return;
  char copy[ProbeValueTextSize];
  const char* current = entryText(myEntry, copy);
  if (!current || !typed(current)) return;
  char line[ProbeValueTextSize + 128];
  std::snprintf(line, sizeof line, "%s: `%s' was typed without Return and is not set.",
                msg::getProbedVariable(myProbe), current);
  voduva_showMessage(line);
  voduva_noteNear(myEntry, "Not set: Return sets the typed value, Escape gives it up.", myLabel, YES);
}

// A refused text, or a warning raised while the value was set (the model
// may correct what it is given), is noted under the entry; the warning
// itself is in the message window.
void VarProbeWidget::tellOutcome(BOOL set, unsigned messagesBefore) {
  const bool warned = voduva_messageCount() != messagesBefore;
  if (set && !warned) {
    voduva_clearNote(myEntry);
    return;
  }
  char note[ProbeValueTextSize + 64];
  std::snprintf(note, sizeof note, "%s%s", set ? "" : "Not set: ",
                warned ? voduva_lastMessage() : "the text is no value of this variable.");
  voduva_noteNear(myEntry, note, myLabel);
}

id VarProbeWidget::heldObject() {
  const char* type = msg::getProbedType(myProbe);
  return type && type[0] == '@' ? msg::probeObject(myProbe, myObject) : nil;
}

void VarProbeWidget::Spawn(const char*) {
  ProbeDisplaysBusy busy;
  probeDisplayOrBell(heldObject());
}

const char* VarProbeWidget::package(const char*) { return probeObjectNameOrBell(heldObject()); }

// Only an object variable is a drop target.
void VarProbeWidget::idReceive(const char*) {
  ProbeDisplaysBusy busy;
  const char* type = msg::getProbedType(myProbe);
  id object = voduva_drag_and_drop_object();
  if (!type || type[0] != '@' || !object) {
    voduva_ringBell();
    return;
  }
  msg::setData_To(myProbe, myObject, &object);
  tellObject();
  if (!probeObjectLives(myObject)) return;
  voduva_focus(myEntry);
  update();
}

const char* VarProbeWidget::getId(const char*) {
  const char* text = probeEntryText(myEntry);
  return text ? text : "";
}

REGISTER_CLASS(VarProbeWidget, BroodObject,
  ivar(&VarProbeWidget::myObject, "myObject"),
  ivar(&VarProbeWidget::myProbe, "myProbe"),
  ivar(&VarProbeWidget::myLeft, "myLeft"),
  ivar(&VarProbeWidget::myRight, "myRight"),
  ivar(&VarProbeWidget::myLabel, "myLabel"),
  ivar(&VarProbeWidget::maxLabelWidth, "maxLabelWidth"),
  ivar(&VarProbeWidget::interactiveFlag, "interactiveFlag"),
  ivar(&VarProbeWidget::myEntry, "myEntry"),
  ivar(&VarProbeWidget::parent, "parent"),
  phase(Phase::Creating),
  method<&VarProbeWidget::setObject>(msg::setObject),
  method<&VarProbeWidget::setProbe>(msg::setProbe),
  method<&VarProbeWidget::setMyLeft>(msg::setMyLeft),
  method<&VarProbeWidget::setMyRight>(msg::setMyRight),
  method<&VarProbeWidget::setMaxLabelWidth>(msg::setMaxLabelWidth),
  method<&VarProbeWidget::setParent>(msg::setParent),
  method<&VarProbeWidget::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&VarProbeWidget::pack>(msg::pack),
  method<&VarProbeWidget::update>(msg::update),
  method<&VarProbeWidget::drop>(msg::drop),
  method<&VarProbeWidget::setVariableValue>(msg::setVariableValue),
  method<&VarProbeWidget::discardEdit>(msg::discardEdit),
  method<&VarProbeWidget::leftEntry>(msg::leftEntry),
  method<&VarProbeWidget::Spawn>(msg::Spawn),
  method<&VarProbeWidget::package>(msg::package),
  method<&VarProbeWidget::idReceive>(msg::idReceive),
  method<&VarProbeWidget::getId>(msg::getId))
