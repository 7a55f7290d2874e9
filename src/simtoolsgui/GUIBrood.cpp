/*
 * Extends Brood with run control by a person. buildObjects makes a ControlPanel and an ActionCache
 * that queues requests for it. activateIn puts the cache's delivery schedule on this brood's
 * activity, and go hands that activity to the panel's run loop. The component windows take
 * geometry record names built from one base name.
 */
#include "simtoolsgui/GUIBrood.h"

#include "activity/activity.h"
#include "defobj/phase.h"
#include "defobj/zstrdup.h"
#include "simtoolsgui/simtoolsgui.h"

id GUIBrood::setWindowGeometryRecordName(const char* name) {
  if (baseWindowGeometryRecordName) msg::free(getZone(), baseWindowGeometryRecordName);
  // The name is copied into the brood's zone, and any earlier copy is freed; a null name clears
  // it.
  baseWindowGeometryRecordName = name ? zstrdup(getZone(), name) : nullptr;
  return this;
}

id GUIBrood::setSaveSizeFlag(BOOL flag) {
  saveSizeFlag = flag;
  return this;
}

id GUIBrood::buildObjects() {
  Brood::buildObjects();
  // The panel is made first because the cache's creating phase needs it.
  controlPanel = msg::create(objc_get_class("ControlPanel"), this);
  id cache = msg::createBegin(objc_get_class("ActionCache"), this);
  // The record name and size flag must be given while the cache is still being created.
  setWindowGeometryRecordNameForComponent_widget("actionCache", cache);
  msg::setSaveSizeFlag(cache, saveSizeFlag);
  msg::setControlPanel(cache, controlPanel);
  actionCache = msg::createEnd(cache);
  return this;
}

// The cache's delivery schedule is merged first, so each step's requests
// reach the panel before the model's actions run.
id GUIBrood::activateIn(id context) {
  // Brood::activateIn runs first, so that the brood has an activity for the cache's schedule and
  // for the return value.
  Brood::activateIn(context);
  msg::setScheduleContext(actionCache, this);
  return msg::getActivity(this);
}

// A run that the model ended itself keeps its windows, with their last
// picture, until the person quits.
id GUIBrood::go() {
  id activity = msg::getActivity(this);
  id answer = msg::startInActivity(controlPanel, activity);
  // The loop answers Completed on Quit and when nothing is left to run.
  if (answer == Completed && msg::getState(controlPanel) != ControlStateQuit) {
    // The end time goes to the cache. The loop below then waits, stopped, after each request, so
    // any request other than Quit just brings the wait back.
    msg::setRunEndedAt(actionCache, msg::getCurrentTime(activity));
    while (msg::getState(controlPanel) != ControlStateQuit) msg::setStateStopped(controlPanel);
  }
  return answer;
}
id GUIBrood::getControlPanel() { return controlPanel; }
id GUIBrood::getActionCache() { return actionCache; }

id GUIBrood::setWindowGeometryRecordNameForComponent_widget(const char* name, id widget) {
  // The built name may be null. It is allocated in the scratch zone and freed there once it has
  // been handed to the widget.
  char* recordName = buildWindowGeometryRecordName(baseWindowGeometryRecordName, name);
  msg::setWindowGeometryRecordName(widget, recordName);
  if (recordName) msg::free(_obj_scratchZone, recordName);
  return this;
}

void GUIBrood::drop() {
  if (baseWindowGeometryRecordName) msg::free(getZone(), baseWindowGeometryRecordName);
  // The cache is dropped before the panel that it delivers to.
  msg::drop(actionCache);
  msg::drop(controlPanel);
  Brood::drop();
}

REGISTER_CLASS(GUIBrood, Brood,
  ivar(&GUIBrood::controlPanel, "controlPanel"),
  ivar(&GUIBrood::actionCache, "actionCache"),
  ivar(&GUIBrood::baseWindowGeometryRecordName, "baseWindowGeometryRecordName"),
  ivar(&GUIBrood::saveSizeFlag, "saveSizeFlag"),
  phase(Phase::Creating),
  method<&GUIBrood::setWindowGeometryRecordName>(msg::setWindowGeometryRecordName),
  method<&GUIBrood::setSaveSizeFlag>(msg::setSaveSizeFlag),
  phase(Phase::Using),
  method<&GUIBrood::buildObjects>(msg::buildObjects),
  method<&GUIBrood::activateIn>(msg::activateIn),
  method<&GUIBrood::go>(msg::go),
  method<&GUIBrood::getControlPanel>(msg::getControlPanel),
  method<&GUIBrood::getActionCache>(msg::getActionCache),
  method<&GUIBrood::setWindowGeometryRecordNameForComponent_widget>(
      msg::setWindowGeometryRecordNameForComponent_widget),
  method<&GUIBrood::drop>(msg::drop))
