#include "TrailBrood.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "Wanderer.h"
#include "activity/activity.h"
#include "collections/collections.h"
#include "defobj/Archiver.h"
#include "defobj/Arguments.h"
#include "defobj/archiving_messages.h"
#include "defobj/phase.h"
#include "defobj/symbols.h"
#include "messages.h"
#include "objectbase/objectbase.h"

namespace {

// Values come from the archive and from the probe display: one the model
// cannot use is set back to its default, with a warning the person sees.
template <class T>
void keepWithin(T& value, T low, T high, T fallback, const char* name) {
  if (value >= low && value <= high) return;
  msg::raiseEvent(WarningMessage, "%s %g is outside %g..%g; using %g.\n", name, double(value), double(low),
                  double(high), double(fallback));
  value = fallback;
}

void keepRateWithin(double& evaporationRate) { keepWithin(evaporationRate, 0.0, 1.0, 0.9, "evaporationRate"); }

}  // namespace

id archivedTrailBrood(id zone) {
  if (id model = msg::getWithZone_key(lispAppArchiver, zone, "trailBrood")) return model;
  char* archive = appArchivePath();
  msg::raiseEvent(WarningMessage, "%s gives no trailBrood: the model runs on its defaults.\n",
                  archive ? archive : "trails.scm");
  if (archive) msg::free(_obj_scratchZone, archive);
  return msg::create(objc_get_class("TrailBrood"), zone);
}

id TrailBrood::createBegin(Class cls, id zone) {
  auto* self = static_cast<TrailBrood*>(Brood::createBegin(cls, zone));
  self->numWanderers = 20;
  self->worldSize = 40;
  self->evaporationRate = 0.9;
  self->experimentDuration = 100;
  // The model's probe display shows its parameters. A wanderer's shows how
  // far it has gone: its cell and its lattices are the model's to set, as
  // the step indexes the lattices with them.
  static Class customProbeMap = objc_get_class("CustomProbeMap"), wanderer = objc_get_class("Wanderer");
  const auto end = static_cast<const char*>(nullptr);
  msg::setProbeMap_For(probeLibrary,
                       msg::create_forClass_withIdentifiers(customProbeMap, zone, cls, "numWanderers", "worldSize",
                                                            "evaporationRate", "experimentDuration", end),
                       cls);
  msg::setProbeMap_For(probeLibrary,
                       msg::create_forClass_withIdentifiers(customProbeMap, zone, wanderer, "dx", "dy", ":",
                                                            "getDistance", end),
                       wanderer);
  return self;
}

id TrailBrood::buildObjects() {
  Brood::buildObjects();
  keepWithin(worldSize, 1, 200, 40, "worldSize");
  keepWithin(numWanderers, 0, worldSize * worldSize, worldSize, "numWanderers");
  keepRateWithin(evaporationRate);
  keepWithin(experimentDuration, 1, INT_MAX, 100, "experimentDuration");
  const auto size = static_cast<unsigned>(worldSize);
  world = msg::create_setSizeX_Y(objc_get_class("Grid2d"), this, size, size);
  trail = msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(objc_get_class("Diffuse2d"), this, size,
                                                                          size, 0.0, evaporationRate);
  wanderers = msg::create(List, this);
  // They start side by side in a square at the middle of the field.
  const int side = static_cast<int>(std::ceil(std::sqrt(numWanderers)));
  const int corner = (worldSize - side) / 2;
  static Class wandererClass = objc_get_class("Wanderer");
  for (int i = 0; i < numWanderers; i++) {
    auto* wanderer = static_cast<Wanderer*>(msg::create(wandererClass, this));
    wanderer->world = world;
    wanderer->trail = trail;
    wanderer->x = corner + i % side;
    wanderer->y = corner + i / side;
    msg::putObject_atX_Y(world, wanderer, wanderer->x, wanderer->y);
    msg::addLast(wanderers, wanderer);
  }
  return this;
}

// One step: the trail fades, every wanderer marks its cell and moves, then
// the marks become the trail's current values.
id TrailBrood::buildActions() {
  Brood::buildActions();
  stepActions = msg::create(ActionGroup, this);
  msg::createActionTo_message(stepActions, trail, msg::stepRule.sel);
  msg::createActionForEach_message(stepActions, wanderers, msg::step.sel);
  msg::createActionTo_message(stepActions, trail, msg::updateLattice.sel);
  stepSchedule = msg::create_setRepeatInterval(Schedule, this, 1);
  msg::at_createAction(stepSchedule, 0, stepActions);
  // The steps run at times 0 to experimentDuration - 1, and the driver
  // records or draws each of them; the stop comes at experimentDuration.
  stopSchedule = msg::create(Schedule, this);
  msg::at_createActionTo_message(stopSchedule, experimentDuration, this, msg::stopRunning.sel);
  return this;
}

id TrailBrood::activateIn(id context) {
  Brood::activateIn(context);
  // The stop first: at its time it ends the run before another step, and
  // before the driver's own actions of that time.
  msg::activateIn(stopSchedule, this);
  msg::activateIn(stepSchedule, this);
  return msg::getActivity(this);
}

id TrailBrood::getWanderers() { return wanderers; }
id TrailBrood::getWorld() { return world; }
id TrailBrood::getTrail() { return trail; }

// Ends the run of the driver the model runs in: a batch one's go returns;
// an interactive one's windows stay, saying that the run has ended, until
// Quit.
id TrailBrood::stopRunning() {
  msg::terminate(msg::getTopLevelActivity(_activity_current));
  return this;
}

// What buildObjects and buildActions read takes effect when the model is
// built. Once it is, an edit made in the probe display is applied where
// the built objects take it, or the person is told.
void TrailBrood::variableEdited(const char* name) {
  if (!world) return;
  if (std::strcmp(name, "evaporationRate") == 0) {
    keepRateWithin(evaporationRate);
    msg::setEvaporationRate(trail, evaporationRate);
  } else {
    msg::raiseEvent(WarningMessage, "%s takes effect only when the model is built, and this model is built already.\n",
                    name);
  }
}

REGISTER_CLASS(TrailBrood, Brood,
  ivar(&TrailBrood::numWanderers, "numWanderers"),
  ivar(&TrailBrood::worldSize, "worldSize"),
  ivar(&TrailBrood::evaporationRate, "evaporationRate"),
  ivar(&TrailBrood::experimentDuration, "experimentDuration"),
  ivar(&TrailBrood::world, "world"),
  ivar(&TrailBrood::trail, "trail"),
  ivar(&TrailBrood::wanderers, "wanderers"),
  ivar(&TrailBrood::stepActions, "stepActions"),
  ivar(&TrailBrood::stepSchedule, "stepSchedule"),
  ivar(&TrailBrood::stopSchedule, "stopSchedule"),
  phase(Phase::Creating),
  classMethod<&TrailBrood::createBegin>(msg::createBegin),
  phase(Phase::Using),
  method<&TrailBrood::buildObjects>(msg::buildObjects),
  method<&TrailBrood::buildActions>(msg::buildActions),
  method<&TrailBrood::activateIn>(msg::activateIn),
  method<&TrailBrood::getWanderers>(msg::getWanderers),
  method<&TrailBrood::getWorld>(msg::getWorld),
  method<&TrailBrood::getTrail>(msg::getTrail),
  method<&TrailBrood::stopRunning>(msg::stopRunning),
  method<&TrailBrood::variableEdited>(msg::variableEdited))
