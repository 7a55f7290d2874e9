/*
 * Builds a list of walkers and a windowless graph of their average distance, steps every walker
 * and then the graph once per time step, and stops at experimentDuration; main calls buildObjects,
 * buildActions, activateIn and go in that order, each using what the one before made.
 */
#include "WalkBrood.h"

#include <cstdio>

#include "activity/activity.h"
#include "collections/collections.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "messages.h"

id WalkBrood::createBegin(Class cls, id zone) {
  auto* self = static_cast<WalkBrood*>(Brood::createBegin(cls, zone));
  // Defaults that an archive entry's values replace: 10 walkers for 100 steps.
  self->numWalkers = 10;
  self->experimentDuration = 100;
  return self;
}

id WalkBrood::buildObjects() {
  Brood::buildObjects();
  if (numWalkers < 0 || experimentDuration < 0)
    raiseAt(InvalidArgument, "-[WalkBrood buildObjects]",
            "numWalkers (%d) and experimentDuration (%d) must not be negative\n", numWalkers, experimentDuration);
  walkers = msg::create(List, this);
  // Looked up on the first call only and kept for later ones.
  static Class walker = objc_get_class("Walker");
  for (int i = 0; i < numWalkers; i++) msg::addLast(walkers, msg::create(walker, this));
  distanceGraph = msg::createBegin(objc_get_class("EZGraph"), this);
  msg::setGraphics(distanceGraph, 0);
  // No window: the average goes only to a file, named by the sequence below.
  msg::setFileOutput(distanceGraph, YES);
  distanceGraph = msg::createEnd(distanceGraph);
  msg::createAverageSequence_withFeedFrom_andSelector(distanceGraph, "distance.output", walkers, msg::getDistance.sel);
  return this;
}

id WalkBrood::buildActions() {
  Brood::buildActions();
  // Each step every walker moves, then the graph writes their average.
  stepActions = msg::create(ActionGroup, this);
  msg::createActionForEach_message(stepActions, walkers, msg::step.sel);
  msg::createActionTo_message(stepActions, distanceGraph, msg::step.sel);
  stepSchedule = msg::create_setRepeatInterval(Schedule, this, 1);
  msg::at_createAction(stepSchedule, 0, stepActions);
  stopSchedule = msg::create(Schedule, this);
  // With experimentDuration 100, the steps at times 0 through 99 run and the stop comes first at
  // time 100, so each walker steps 100 times; with 0 no step runs.
  msg::at_createActionTo_message(stopSchedule, experimentDuration, this, msg::stopRunning.sel);
  return this;
}

id WalkBrood::activateIn(id context) {
  Brood::activateIn(context);
  // First the stop: at the stop time it ends the run before another step.
  msg::activateIn(stopSchedule, this);
  msg::activateIn(stepSchedule, this);
  return msg::getActivity(this);
}

id WalkBrood::go() {
  std::printf("%d walkers walk for %d steps.\n", numWalkers, experimentDuration);
  id activity = msg::getActivity(this);
  msg::run(activity);
  // run returns once stopRunning has terminated the top-level activity; its status is go's result.
  return msg::getStatus(activity);
}

id WalkBrood::stopRunning() {
  // The top-level activity, not just this brood's, so that run in go returns.
  msg::terminate(msg::getTopLevelActivity(_activity_current));
  return this;
}

REGISTER_CLASS(WalkBrood, Brood,
  ivar(&WalkBrood::numWalkers, "numWalkers"),
  ivar(&WalkBrood::experimentDuration, "experimentDuration"),
  ivar(&WalkBrood::walkers, "walkers"),
  ivar(&WalkBrood::distanceGraph, "distanceGraph"),
  ivar(&WalkBrood::stepActions, "stepActions"),
  ivar(&WalkBrood::stepSchedule, "stepSchedule"),
  ivar(&WalkBrood::stopSchedule, "stopSchedule"),
  phase(Phase::Creating),
  classMethod<&WalkBrood::createBegin>(msg::createBegin),
  phase(Phase::Using),
  method<&WalkBrood::buildObjects>(msg::buildObjects),
  method<&WalkBrood::buildActions>(msg::buildActions),
  method<&WalkBrood::activateIn>(msg::activateIn),
  method<&WalkBrood::go>(msg::go),
  method<&WalkBrood::stopRunning>(msg::stopRunning))
