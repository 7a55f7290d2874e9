/*
 * Runs the model without graphics: reads the model brood from the archive under modelBrood, logs
 * the warmlings' average unhappiness to unhappiness.output every loggingFrequency steps, and ends
 * the run at experimentDuration. The model's activity, the stop schedule and the logging schedule
 * are all activated in this brood. A loggingFrequency of 0 leaves the graph, its actions and its
 * schedule unbuilt, and every later method checks it before touching them.
 */
#include "driver/WarmlingBatchBrood.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "activity/activity.h"
#include "analysis/messages.h"
#include "defobj/Archiver.h"
#include "defobj/archiving_messages.h"
#include "defobj/Arguments.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "driver/messages.h"
#include "model/messages.h"

// Reads key from the application's archive into zone and checks that the object's class is
// className or a subclass of it; function names the caller in the raised error, and a missing
// entry is reported with appEntryReport's text.
id archivedBrood(id zone, const char* key, const char* className, const char* function) {
  id brood = msg::getWithZone_key(lispAppArchiver, zone, key);
  if (!brood) raiseAt(InvalidOperation, function, "Can't find the parameters to create %s\n%s", key, appEntryReport(key));
  if (!Object_s::isSubclass(brood->isa, objc_get_class(className)))
    raiseAt(InvalidOperation, function, "The parameters to create %s are a %s, not a %s\n", key, brood->isa->name,
            className);
  return brood;
}

id WarmlingBatchBrood::createBegin(Class cls, id zone) {
  auto* self = static_cast<WarmlingBatchBrood*>(Brood::createBegin(cls, zone));
  // Defaults that the archive's values replace: log every step, stop after 250.
  self->loggingFrequency = 1;
  self->experimentDuration = 250;
  return self;
}

id WarmlingBatchBrood::buildObjects() {
  Brood::buildObjects();
  // Negative values read from the archive would turn into huge unsigned
  // times; refuse them here.
  if (loggingFrequency < 0 || experimentDuration < 0)
    raiseAt(InvalidArgument, "-[WarmlingBatchBrood buildObjects]",
            "loggingFrequency (%d) and experimentDuration (%d) must not be negative\n", loggingFrequency,
            experimentDuration);
  // The model brood lives in this brood's zone; a wrong class fails here rather than at the first
  // message it cannot answer.
  warmlingModelBrood = archivedBrood(this, "modelBrood", "WarmlingModelBrood", "-[WarmlingBatchBrood buildObjects]");
  msg::buildObjects(warmlingModelBrood);
  if (loggingFrequency) {
    unhappyGraph = msg::createBegin(objc_get_class("EZGraph"), this);
    msg::setGraphics(unhappyGraph, 0);
    msg::setFileOutput(unhappyGraph, YES);
    unhappyGraph = msg::createEnd(unhappyGraph);
    msg::createAverageSequence_withFeedFrom_andSelector(unhappyGraph, "unhappiness.output",
                                                       msg::getWarmlingList(warmlingModelBrood),
                                                       msg::getUnhappiness.sel);
  }
  return this;
}

id WarmlingBatchBrood::buildActions() {
  Brood::buildActions();
  msg::buildActions(warmlingModelBrood);
  if (loggingFrequency) {
    displayActions = msg::create(ActionGroup, this);
    msg::createActionTo_message(displayActions, unhappyGraph, msg::step.sel);
    displaySchedule = msg::createBegin(Schedule, this);
    // The interval is set between createBegin and createEnd; with loggingFrequency 10 the graph
    // steps at times 0, 10, 20 and so on.
    msg::setRepeatInterval(displaySchedule, loggingFrequency);
    displaySchedule = msg::createEnd(displaySchedule);
    msg::at_createAction(displaySchedule, 0, displayActions);
  }
  stopSchedule = msg::create(Schedule, this);
  msg::at_createActionTo_message(stopSchedule, experimentDuration, this, msg::stopRunning.sel);
  return this;
}

id WarmlingBatchBrood::activateIn(id context) {
  Brood::activateIn(context);
  msg::activateIn(warmlingModelBrood, this);
  // The stop schedule is activated before the display schedule, so at a time both hold,
  // stopRunning runs first, and stopRunning relies on that order.
  msg::activateIn(stopSchedule, this);
  if (loggingFrequency) msg::activateIn(displaySchedule, this);
  return msg::getActivity(this);
}

id WarmlingBatchBrood::go() {
  // Past a file-size limit, or into a pipe that nobody reads any more, a
  // write should fail and be reported with the file's name, not kill the
  // run unexplained.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  std::printf("You typed `rarevadiv -b' or `rarevadiv --batch', so we're running without graphics.\n");
  std::printf("Rarevadiv is running for %d timesteps.\n", experimentDuration);
  // Which archive gave the parameters: the working directory's, or an
  // installation's, whichever way the program was started.
  if (char* archive = appArchivePath()) {
    std::printf("It read its parameters from: %s.\n", archive);
    // The path is freed in the scratch zone once printed.
    msg::free(_obj_scratchZone, archive);
  }
  if (loggingFrequency)
    std::printf("It is logging data every %d timesteps to: unhappiness.output.\n", loggingFrequency);
  // A banner lost to a full disk or a closed pipe is a failed run.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    raiseAt(SaveError, "-[WarmlingBatchBrood go]", "cannot write the standard output: %s\n", std::strerror(errno));
  id activity = msg::getActivity(this);
  msg::run(activity);
  // run returns once stopRunning has terminated the top-level activity; its status is go's result.
  return msg::getStatus(activity);
}

id WarmlingBatchBrood::stopRunning() {
  // Terminating the top-level activity is what makes run in go return.
  msg::terminate(msg::getTopLevelActivity(_activity_current));
  if (loggingFrequency) {
    // The display schedule runs after this action at the stop time: take
    // the graph's step out of it before the graph goes.
    msg::drop(unhappyGraph);
    // With the field nil and the action group emptied, nothing left in this brood points at the
    // dropped graph.
    unhappyGraph = nil;
    msg::deleteAll(displayActions);
  }
  return this;
}

REGISTER_CLASS(WarmlingBatchBrood, Brood,
  ivar(&WarmlingBatchBrood::loggingFrequency, "loggingFrequency"),
  ivar(&WarmlingBatchBrood::experimentDuration, "experimentDuration"),
  ivar(&WarmlingBatchBrood::displayActions, "displayActions"),
  ivar(&WarmlingBatchBrood::displaySchedule, "displaySchedule"),
  ivar(&WarmlingBatchBrood::stopSchedule, "stopSchedule"),
  ivar(&WarmlingBatchBrood::warmlingModelBrood, "warmlingModelBrood"),
  ivar(&WarmlingBatchBrood::unhappyGraph, "unhappyGraph"),
  phase(Phase::Creating),
  classMethod<&WarmlingBatchBrood::createBegin>(msg::createBegin),
  phase(Phase::Using),
  method<&WarmlingBatchBrood::buildObjects>(msg::buildObjects),
  method<&WarmlingBatchBrood::buildActions>(msg::buildActions),
  method<&WarmlingBatchBrood::activateIn>(msg::activateIn),
  method<&WarmlingBatchBrood::go>(msg::go),
  method<&WarmlingBatchBrood::stopRunning>(msg::stopRunning))
