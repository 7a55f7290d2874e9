#include "TrailObserverBrood.h"

#include "TrailBrood.h"
#include "Wanderer.h"
#include "activity/activity.h"
#include "defobj/phase.h"
#include "messages.h"
#include "simtoolsgui/simtoolsgui.h"

id TrailObserverBrood::buildObjects() {
  GUIBrood::buildObjects();
  trailBrood = archivedTrailBrood(this);
  createArchivedProbeDisplayNamed(trailBrood, "trailBrood");
  // Values edited in the probe display before Start or Next take effect:
  // the model builds its objects after this wait.
  msg::setStateStopped(controlPanel);
  if (msg::getState(controlPanel) == ControlStateQuit) return this;
  msg::buildObjects(trailBrood);

  // A blue ramp for the trail, yellow for the wanderers.
  colormap = msg::create(objc_get_class("Colormap"), this);
  for (unsigned i = 0; i < 64; i++)
    msg::setColor_ToRed_Green_Blue(colormap, static_cast<unsigned char>(i), 0.0, 0.0, i / 63.0);
  msg::setColor_ToName(colormap, wandererColor, "yellow");

  id world = msg::getWorld(trailBrood);
  raster = msg::createBegin(objc_get_class("ZoomRaster"), this);
  msg::setWindowGeometryRecordName(raster, "raster");
  raster = msg::createEnd(raster);
  msg::enableDestroyNotification_notificationMethod(raster, this, msg::_windowClosed_.sel);
  msg::setColormap(raster, colormap);
  msg::setWidth_Height(raster, msg::getSizeX(world), msg::getSizeY(world));
  msg::fitZoomUpTo(raster, 4);
  msg::setWindowTitle(raster, "Wanderers and trails");
  msg::pack(raster);
  // The trail's marks, 0..32767, as the ramp's 64 colours.
  trailDisplay = msg::create_setDisplayWidget_colormap_setDiscrete2dToDisplay(
      objc_get_class("Value2dDisplay"), this, raster, colormap, msg::getTrail(trailBrood));
  msg::setDisplayMappingM_C(trailDisplay, 512, 0);
  wandererDisplay = msg::create_setDisplayWidget_setDiscrete2dToDisplay_setDisplayMessage(
      objc_get_class("Object2dDisplay"), this, raster, world, msg::drawSelfOn.sel);
  // The right button opens a probe display on the wanderer under the pointer.
  msg::setButton_Client_Message(raster, 3, wandererDisplay, msg::makeProbeAtX_Y.sel);

  // Two lines: the wanderers' average distance, and how many of them moved
  // at the last step, the total of an answer of 1 or 0. The graph keeps the
  // table of their colours, so it lives as long as the program.
  static const char* lineColors[] = {"blue", "red"};
  distanceGraph = msg::createBegin(objc_get_class("EZGraph"), this);
  msg::setTitle(distanceGraph, "Distance from the start");
  msg::setAxisLabelsX_Y(distanceGraph, "time", "distance, wanderers");
  msg::setWindowGeometryRecordName(distanceGraph, "distanceGraph");
  msg::setColors_count(distanceGraph, lineColors, 2);
  distanceGraph = msg::createEnd(distanceGraph);
  msg::enableDestroyNotification_notificationMethod(distanceGraph, this, msg::_windowClosed_.sel);
  id wanderers = msg::getWanderers(trailBrood);
  msg::createAverageSequence_withFeedFrom_andSelector(distanceGraph, "average", wanderers, msg::getDistance.sel);
  msg::createTotalSequence_withFeedFrom_andSelector(distanceGraph, "moved", wanderers, msg::getMoved.sel);
  return this;
}

// A display tick after every step: the model's windows, then the probe
// displays, then the events that came in meanwhile (button presses too).
id TrailObserverBrood::buildActions() {
  GUIBrood::buildActions();
  if (!raster) return this;  // Quit before the model was built
  msg::buildActions(trailBrood);
  displayActions = msg::create(ActionGroup, this);
  msg::createActionTo_message(displayActions, this, msg::_update_.sel);
  msg::createActionTo_message(displayActions, probeDisplayManager, msg::update.sel);
  msg::createActionTo_message(displayActions, actionCache, msg::doTkEvents.sel);
  displaySchedule = msg::create_setRepeatInterval(Schedule, this, 1);
  msg::at_createAction(displaySchedule, 0, displayActions);
  return this;
}

id TrailObserverBrood::activateIn(id context) {
  GUIBrood::activateIn(context);
  if (displaySchedule) {
    msg::activateIn(trailBrood, this);
    msg::activateIn(displaySchedule, this);
  }
  return msg::getActivity(this);
}

id TrailObserverBrood::_update_() {
  if (raster) {
    msg::display(trailDisplay);
    msg::display(wandererDisplay);
    msg::drawSelf(raster);
  }
  if (distanceGraph) msg::step(distanceGraph);
  return this;
}

// A person closed the raster's or the graph's window: the display ticks
// leave it alone from then on. It stays in the brood's zone, as a callback
// may not drop the object it came from.
id TrailObserverBrood::_windowClosed_(id widget) {
  if (widget == raster) raster = nil;
  else distanceGraph = nil;
  return this;
}

REGISTER_CLASS(TrailObserverBrood, GUIBrood,
  ivar(&TrailObserverBrood::trailBrood, "trailBrood"),
  ivar(&TrailObserverBrood::colormap, "colormap"),
  ivar(&TrailObserverBrood::raster, "raster"),
  ivar(&TrailObserverBrood::trailDisplay, "trailDisplay"),
  ivar(&TrailObserverBrood::wandererDisplay, "wandererDisplay"),
  ivar(&TrailObserverBrood::distanceGraph, "distanceGraph"),
  ivar(&TrailObserverBrood::displayActions, "displayActions"),
  ivar(&TrailObserverBrood::displaySchedule, "displaySchedule"),
  phase(Phase::Using),
  method<&TrailObserverBrood::buildObjects>(msg::buildObjects),
  method<&TrailObserverBrood::buildActions>(msg::buildActions),
  method<&TrailObserverBrood::activateIn>(msg::activateIn),
  method<&TrailObserverBrood::_update_>(msg::_update_),
  method<&TrailObserverBrood::_windowClosed_>(msg::_windowClosed_))
