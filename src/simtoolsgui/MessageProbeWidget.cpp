/*
 * Builds one row of a probe display for a single method. The row has a button that calls the
 * method, a label and an entry for each argument, and an inactive result entry unless the probe
 * hides the result. The button runs dynamic, which checks each argument entry, turns typed text
 * into the probe's arguments, makes a trapped call through the probe, and then shows the result
 * and any warning the call raised. Object arguments arrive by drag and drop through idReceive_arg.
 * Spawn and argSpawn_arg open displays for the result object and the argument objects.
 */
#include "simtoolsgui/MessageProbeWidget.h"

#include <cstring>
#include <string>

#include "defobj/address.h"
#include "defobj/defobj.h"
#include "defobj/phase.h"
#include "defobj/report_context.h"
#include "objectbase/objectbase.h"
#include "objectbase/probe_text.h"
#include "objectbase/signature.h"
#include "simtoolsgui/ProbeDisplayManager.h"
#include "simtoolsgui/probe_rows.h"
#include "simtoolsgui/simtoolsgui.h"
#include "voduva/MessageWindow.h"
#include "voduva/voduva.h"
#include "voduva/VarProbeEntry.h"

namespace {

// Null or all-whitespace text counts as blank: for " \t", strspn gives 2 and text[2] is the
// terminator.
bool blank(const char* text) { return !text || text[std::strspn(text, " \t\n\r\f")] == '\0'; }

// Argument types that text can give: numbers, characters, strings, objects,
// classes and selectors; pointers and records have none.
bool hasTextForm(char type) { return type && std::strchr("CcSsIiLlQqfdX*@#:", type); }

// Result types that a dynamic call can take back; records and arrays
// cannot be called for.
bool callable(const char* signature) {
  const char type = *skip_type_qualifiers(signature);
  // The type is tested against zero first, because strchr would find the string's terminator;
  // leading qualifiers are skipped so that only the result type's code is checked.
  return type && std::strchr("vCcSsIiLlQqfdXD@#*:^", type);
}

}  // namespace

id MessageProbeWidget::setObject(id object) {
  myObject = object;
  return this;
}

id MessageProbeWidget::setProbe(id probe) {
  myProbe = probe;
  return this;
}

id MessageProbeWidget::setMaxReturnWidth(int width) {
  maxReturnWidth = width;
  return this;
}

void MessageProbeWidget::setParent(id widget) { parent = widget; }

id MessageProbeWidget::createEnd() {
  BroodObject::createEnd();
  id zone = getZone();
  widgetName = const_cast<char*>(msg::makeWidgetNameFor(parent, this));
  voduva_makeFrame(this);
  const BOOL hideResult = msg::getHideResult(myProbe);
  const int n = msg::getArgCount(myProbe);
  // Slot 0 holds the button, slot 2i+1 holds the entry of argument i, and slot 2i holds the label
  // of argument i for i of 1 or more. With two arguments this gives button, entry 0, label 1,
  // entry 1, so argCount is 4.
  argCount = 2 * n;
  // No arguments means no objWindows array, and myWidgets still has one slot for the button.
  objWindows = n ? static_cast<BOOL*>(msg::alloc(zone, n * sizeof(BOOL))) : nullptr;
  myWidgets = static_cast<id*>(msg::alloc(zone, (n ? 2 * n : 1) * sizeof(id)));

  id button = msg::createParent(objc_get_class("Button"), this);
  // The first argument's keyword names the button, and the label slot for argument 0 is left
  // empty; a method without arguments shows its message name.
  const char* keyword = n ? msg::getArgName(myProbe, 0) : nullptr;
  msg::setText(button, keyword ? keyword : msg::getProbedMessage(myProbe));
  if (keyword) msg::free(_obj_scratchZone, const_cast<char*>(keyword));
  msg::setButtonTarget_method(button, this, msg::dynamic.sel);
  // The button of an uncallable result type is disabled, and dynamic also refuses such a type.
  if (!callable(msg::getProbedType(myProbe))) msg::setActiveFlag(button, NO);
  // The button fills the row only when no arguments follow it.
  msg::packFillLeft(button, n == 0);
  myWidgets[0] = button;

  for (int slot = 1; slot < argCount; slot++) {
    const int i = slot / 2;
    if (slot % 2) {
      // objWindows[i] records whether argument i takes an object, which decides how dynamic and
      // idReceive_arg treat its entry.
      objWindows[i] = msg::isArgumentId(myProbe, i);
      id entry = msg::createBegin(objc_get_class("MessageProbeEntry"), zone);
      msg::setParent(entry, this);
      msg::setIdFlag(entry, objWindows[i]);
      msg::setArg(entry, i);
      myWidgets[slot] = msg::createEnd(entry);
      // An argument whose type no text can give keeps a disabled entry.
      if (!hasTextForm(nth_type(msg::getProbedType(myProbe), i))) msg::setActiveFlag(myWidgets[slot], NO);
      // Return in an argument presses the method's button, as Return in a
      // variable's entry sets the variable.
      const char* path = msg::getWidgetName(myWidgets[slot]);
      const char* buttonPath = msg::getWidgetName(button);
      // In both bindings, break keeps the entry's other bindings for the key from running after
      // the button is invoked.
      msg::eval(globalTkInterp, "bind %s <Return> {%s invoke; break}; bind %s <KP_Enter> {%s invoke; break}", path,
                buttonPath, path, buttonPath);
    } else {
      id label = msg::createParent(objc_get_class("Label"), this);
      const char* name = msg::getArgName(myProbe, i);
      msg::setText(label, name);
      msg::free(_obj_scratchZone, const_cast<char*>(name));
      msg::packFillLeft(label, NO);
      myWidgets[slot] = label;
    }
  }

  if (!hideResult) {
    id entry = msg::createBegin(objc_get_class("MessageProbeEntry"), zone);
    msg::setParent(entry, this);
    msg::setIdFlag(entry, msg::isResultId(myProbe));
    // The result entry is made inactive, and its width is limited only when maxReturnWidth is
    // nonzero.
    resultMessageProbeEntry = msg::createEnd(entry);
    msg::setActiveFlag(resultMessageProbeEntry, NO);
    if (maxReturnWidth) msg::setWidth(resultMessageProbeEntry, static_cast<unsigned>(maxReturnWidth));
  }
  return this;
}

const char* MessageProbeWidget::getWidgetName() { return widgetName; }

const char* MessageProbeWidget::makeWidgetNameFor(id widget) {
  return widgetChildPath(msg::getZone(widget), widgetName, widget);
}

id MessageProbeWidget::getTopLevel() { return msg::getTopLevel(parent); }
id MessageProbeWidget::update() { return this; }

id MessageProbeWidget::pack() {
  voduva_pack(this);
  return this;
}

void MessageProbeWidget::drop() {
  // With no arguments, argCount is 0, so only the button's single slot is dropped.
  for (int slot = 0; slot < (argCount ? argCount : 1); slot++) msg::drop(myWidgets[slot]);
  msg::free(getZone(), myWidgets);
  if (objWindows) msg::free(getZone(), objWindows);
  if (resultMessageProbeEntry) msg::drop(resultMessageProbeEntry);
  msg::free(getZone(), widgetName);
  BroodObject::drop();
}

bool MessageProbeWidget::validArgument(int index) {
  // Indexes come from Tk callbacks; an out-of-range index rings the bell and is refused.
  if (index >= 0 && index < arguments()) return true;
  voduva_ringBell();
  return false;
}

id MessageProbeWidget::argumentObject(int index) {
  const val_t value = msg::getArg(myProbe, index);
  // Only an object argument whose object still lives is answered; anything else gives nil.
  return value.type == fcall_type_object && probeObjectLives(value.val.object) ? value.val.object : nil;
}

// Every argument must be given before the method is called; an object
// argument is the one last dropped on its entry, and must still live. Text
// that an argument refuses leaves it unset: the method is not called.
void MessageProbeWidget::dynamic() {
  ProbeDisplaysBusy busy;
  const char* type = msg::getProbedType(myProbe);
  if (!callable(type)) {
    voduva_ringBell();
    return;
  }
  // Arguments are checked in order, and the first one not given ends the call. Typed arguments
  // before it have already been set on the probe and stay set.
  for (int i = 0; i < arguments(); i++) {
    const char* text = probeEntryText(argumentEntry(i));
    // An object argument counts as given only if its entry has text and its last dropped object
    // still lives. If that object was dropped since, the argument is not given.
    const bool given = !blank(text) && (objWindows[i] ? argumentObject(i) != nil : hasTextForm(nth_type(type, i)));
    // Only typed text is converted here; object arguments were set when their object was dropped.
    if (given && !objWindows[i] && !takeArgument(i, text)) return;
    if (!given) {
      voduva_ringBell();
      voduva_noteNear(argumentEntry(i), objWindows[i] ? "Not called: drop an object here first."
                                                        : "Not called: type a value here first.");
      return;
    }
  }
  // The message count is taken before the call, so tellOutcome can tell whether the call added a
  // warning.
  const unsigned messagesBefore = voduva_messageCount();
  val_t result{};
  // A non-empty answer means that the call was abandoned. The result entry is then blanked instead
  // of filled.
  const std::string abandoned =
      probeCallTrapped(msg::getProbedMessage(myProbe), [&] { result = msg::dynamicCallOn(myProbe, myObject); });
  // The call may have closed this display (its object dropped, say).
  if (voduva_nameToWindow(widgetName)) {
    if (!abandoned.empty() && resultMessageProbeEntry) probeShowInInactiveEntry(resultMessageProbeEntry, "");
    // A void result leaves the result entry as it was.
    if (abandoned.empty() && result.type != fcall_type_void && resultMessageProbeEntry) showResult(result);
    tellOutcome(messagesBefore);
  }
  // The manager is updated whether or not this display survived the call.
  msg::update(probeDisplayManager);
}

// The warning of a refused text names the argument and the method.
bool MessageProbeWidget::takeArgument(int index, const char* text) {
  const char* keyword = msg::getArgName(myProbe, index);
  // For keyword "x:" of a method "f" on an object shown as "a", the context reads "> argument x:
  // of f of a"; a missing keyword leaves the gap empty.
  const std::string where = std::string("> argument ") + (keyword ? keyword : "") + " of " +
                            msg::getProbedMessage(myProbe) + " of " + msg::getDisplayName(myObject) + "\n";
  if (keyword) msg::free(_obj_scratchZone, const_cast<char*>(keyword));
  const unsigned messagesBefore = voduva_messageCount();
  {
    // The context lasts only through the conversion, so any warning that the conversion raises
    // carries the place text.
    ReportContext context([&] { return where; });
    msg::setArg_ToString(myProbe, index, text);
  }
  // An argument still void after setting means that the text was refused.
  if (msg::getArg(myProbe, index).type != fcall_type_void) return true;
  voduva_ringBell();
  // The note repeats the conversion's own warning if it raised one, and gives a generic reason if
  // not.
  const std::string note = std::string("Not called: ") +
                           (voduva_messageCount() != messagesBefore ? voduva_lastMessage() : "the text is no value here.");
  voduva_noteNear(argumentEntry(index), note.c_str());
  return false;
}

// A call that raised a warning may have done nothing, though its result
// looks like any other: the warning is noted under the result (or the
// button), beside the message window that holds it.
void MessageProbeWidget::tellOutcome(unsigned messagesBefore) {
  // When the result is hidden, the note goes beside the button.
  id near = resultMessageProbeEntry ? resultMessageProbeEntry : myWidgets[0];
  if (voduva_messageCount() != messagesBefore)
    voduva_noteNear(near, voduva_lastMessage());
  else
    voduva_clearNote(near);
}

// An object that the call answered already dropped has only its address.
void MessageProbeWidget::showResult(const val_t& result) {
  char text[ProbeResultTextSize];
  const bool object = result.type == fcall_type_object;
  // A nil object result is not an address case and goes through string_convert like other values.
  if (object && result.val.object && !probeObjectLives(result.val.object)) {
    char address[AddressTextSize];
    std::strcpy(text, formatAddress(address, result.val.object));
  } else {
    // The IntString format is chosen for types that probeShowsNumber accepts under DefaultString,
    // and DefaultString is used otherwise.
    string_convert(result.type, &result.val, nullptr, msg::getDisplayPrecision(probeLibrary),
                   probeShowsNumber(result.type, DefaultString) ? IntString : DefaultString, text, sizeof text);
  }
  // Spawn and package later use resultObject, which is nil for a result that is not an object.
  resultObject = object ? result.val.object : nil;
  probeShowInInactiveEntry(resultMessageProbeEntry, text);
}

void MessageProbeWidget::Spawn(const char*) {
  ProbeDisplaysBusy busy;
  probeDisplayOrBell(resultObject);
}

void MessageProbeWidget::argSpawn_arg(const char*, int index) {
  ProbeDisplaysBusy busy;
  if (validArgument(index)) probeDisplayOrBell(argumentObject(index));
}

const char* MessageProbeWidget::package(const char*) { return probeObjectNameOrBell(resultObject); }

const char* MessageProbeWidget::package_arg(const char*, int index) {
  return validArgument(index) ? probeObjectNameOrBell(argumentObject(index)) : "";
}

void MessageProbeWidget::idReceive_arg(const char*, int index) {
  ProbeDisplaysBusy busy;
  if (!validArgument(index)) return;
  id object = voduva_drag_and_drop_object();
  // A drop with nothing dragged, or onto an argument that takes no object, rings the bell and
  // changes nothing.
  if (!object || !objWindows[index]) {
    voduva_ringBell();
    return;
  }
  // The object is set through its name, by the same conversion as typed text, and the inactive
  // entry shows its display name.
  msg::setArg_ToString(myProbe, index, msg::getObjectName(object));
  probeShowInInactiveEntry(argumentEntry(index), msg::getDisplayName(object));
}

const char* MessageProbeWidget::getId(const char*) {
  // An empty string is answered when the result is hidden or the entry has no text.
  const char* text = resultMessageProbeEntry ? probeEntryText(resultMessageProbeEntry) : nullptr;
  return text ? text : "";
}

const char* MessageProbeWidget::getId_arg(const char*, int index) {
  const char* text = validArgument(index) ? probeEntryText(argumentEntry(index)) : nullptr;
  return text ? text : "";
}

REGISTER_CLASS(MessageProbeWidget, BroodObject,
  ivar(&MessageProbeWidget::myObject, "myObject"),
  ivar(&MessageProbeWidget::argCount, "argCount"),
  ivar(&MessageProbeWidget::myProbe, "myProbe"),
  ivar(&MessageProbeWidget::myWidgets, "myWidgets"),
  ivar(&MessageProbeWidget::resultMessageProbeEntry, "resultMessageProbeEntry"),
  ivar(&MessageProbeWidget::maxReturnWidth, "maxReturnWidth"),
  ivar(&MessageProbeWidget::resultObject, "resultObject"),
  ivar(&MessageProbeWidget::objWindows, "objWindows"),
  ivar(&MessageProbeWidget::parent, "parent"),
  ivar(&MessageProbeWidget::widgetName, "widgetName"),
  phase(Phase::Creating),
  method<&MessageProbeWidget::setObject>(msg::setObject),
  method<&MessageProbeWidget::setProbe>(msg::setProbe),
  method<&MessageProbeWidget::setMaxReturnWidth>(msg::setMaxReturnWidth),
  method<&MessageProbeWidget::setParent>(msg::setParent),
  method<&MessageProbeWidget::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&MessageProbeWidget::getWidgetName>(msg::getWidgetName),
  method<&MessageProbeWidget::makeWidgetNameFor>(msg::makeWidgetNameFor),
  method<&MessageProbeWidget::getTopLevel>(msg::getTopLevel),
  method<&MessageProbeWidget::update>(msg::update),
  method<&MessageProbeWidget::pack>(msg::pack),
  method<&MessageProbeWidget::drop>(msg::drop),
  method<&MessageProbeWidget::dynamic>(msg::dynamic),
  method<&MessageProbeWidget::Spawn>(msg::Spawn),
  method<&MessageProbeWidget::argSpawn_arg>(msg::argSpawn_arg),
  method<&MessageProbeWidget::package>(msg::package),
  method<&MessageProbeWidget::package_arg>(msg::package_arg),
  method<&MessageProbeWidget::idReceive_arg>(msg::idReceive_arg),
  method<&MessageProbeWidget::getId>(msg::getId),
  method<&MessageProbeWidget::getId_arg>(msg::getId_arg))
