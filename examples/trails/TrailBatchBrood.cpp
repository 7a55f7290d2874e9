#include "TrailBatchBrood.h"

#include <cstdio>

#include "TrailBrood.h"
#include "activity/activity.h"
#include "defobj/phase.h"
#include "messages.h"

id TrailBatchBrood::buildObjects() {
  Brood::buildObjects();
  trailBrood = archivedTrailBrood(this);
  msg::buildObjects(trailBrood);
  // A graph without graphics writes each value of its sequence to a file.
  distanceGraph = msg::createBegin(objc_get_class("EZGraph"), this);
  msg::setGraphics(distanceGraph, 0);
  msg::setFileOutput(distanceGraph, YES);
  distanceGraph = msg::createEnd(distanceGraph);
  msg::createAverageSequence_withFeedFrom_andSelector(distanceGraph, "distance.output", msg::getWanderers(trailBrood),
                                                     msg::getDistance.sel);
  return this;
}

id TrailBatchBrood::buildActions() {
  Brood::buildActions();
  msg::buildActions(trailBrood);
  graphSchedule = msg::create_setRepeatInterval(Schedule, this, 1);
  msg::at_createActionTo_message(graphSchedule, 0, distanceGraph, msg::step.sel);
  return this;
}

// The model first: at each time its step runs and then the graph writes
// that step's line; at the model's stop time the stop ends the run before
// another step or line.
id TrailBatchBrood::activateIn(id context) {
  Brood::activateIn(context);
  msg::activateIn(trailBrood, this);
  msg::activateIn(graphSchedule, this);
  return msg::getActivity(this);
}

id TrailBatchBrood::go() {
  std::printf("%d wanderers wander for %d steps; their average distance goes to distance.output.\n",
              static_cast<TrailBrood*>(trailBrood)->numWanderers,
              static_cast<TrailBrood*>(trailBrood)->experimentDuration);
  id activity = msg::getActivity(this);
  msg::run(activity);
  return msg::getStatus(activity);
}

REGISTER_CLASS(TrailBatchBrood, Brood,
  ivar(&TrailBatchBrood::trailBrood, "trailBrood"),
  ivar(&TrailBatchBrood::distanceGraph, "distanceGraph"),
  ivar(&TrailBatchBrood::graphSchedule, "graphSchedule"),
  phase(Phase::Using),
  method<&TrailBatchBrood::buildObjects>(msg::buildObjects),
  method<&TrailBatchBrood::buildActions>(msg::buildActions),
  method<&TrailBatchBrood::activateIn>(msg::activateIn),
  method<&TrailBatchBrood::go>(msg::go))
