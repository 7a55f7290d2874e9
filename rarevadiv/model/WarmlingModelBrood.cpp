#include "model/WarmlingModelBrood.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "activity/activity.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "model/HeatSpace.h"
#include "model/Warmling.h"
#include "model/process_memory.h"
#include "objectbase/objectbase.h"

namespace {

int drawInteger(int min, int max) { return msg::getIntegerWithMin_withMax(uniformIntRand, min, max); }

const char* const BuildObjects = "-[WarmlingModelBrood buildObjects]";

// The parameters that only buildObjects reads.
constexpr std::string_view BuildParameters[] = {"numBugs",      "worldXSize",    "worldYSize",
                                                "minIdealTemp", "maxIdealTemp",  "minOutputHeat",
                                                "maxOutputHeat", "randomMoveProbability"};

// Adds count blocks of bytesEach to total and answers whether the total
// still fits in what the process can have. More would only end in the
// allocator or the OOM killer, without naming the parameter; a total that
// overflows (left at UINT64_MAX) does not fit either.
bool fitsInMemory(uint64_t* total, uint64_t count, uint64_t bytesEach, const MemoryBound& bound) {
  uint64_t bytes;
  if (__builtin_mul_overflow(count, bytesEach, &bytes) || __builtin_add_overflow(*total, bytes, total)) {
    *total = UINT64_MAX;
    return false;
  }
  return *total <= bound.bytes;
}

// The bytes a refusal names: an overflowed total is more than any number.
const char* bytesText(uint64_t total, char (&text)[40]) {
  std::snprintf(text, sizeof text, total == UINT64_MAX ? "more than %llu" : "%llu",
                static_cast<unsigned long long>(total));
  return text;
}

// Parameters come from probe displays and archives, so what the model
// cannot build is refused before anything is built: the refusal is
// written into the text and answered, nullptr when the model can be built.
const char* refusal(const WarmlingModelBrood* model, char (&text)[200]) {
  const auto refuse = [&](const char* format, auto... args) {
    std::snprintf(text, sizeof text, format, args...);
    return text;
  };
  if (model->worldXSize <= 0 || model->worldYSize <= 0)
    return refuse("The world must have a positive size, not %d by %d.\n", model->worldXSize, model->worldYSize);
  // The heat's two buffers and the world take a word per cell each, and a
  // word per row for their row offsets.
  uint64_t bytes = 0;
  char needed[40];
  const MemoryBound bound = processMemoryBound();
  const auto have = static_cast<unsigned long long>(bound.bytes);
  const uint64_t cells = uint64_t(model->worldXSize) * uint64_t(model->worldYSize);
  if (!fitsInMemory(&bytes, cells + uint64_t(model->worldYSize), 3 * sizeof(intptr_t), bound))
    return refuse("A world of %d by %d cells needs %s bytes of memory; this process can have %llu (%s).\n",
                  model->worldXSize, model->worldYSize, bytesText(bytes, needed), have, bound.what);
  // A warmling takes its object, its zone header, its link in the list and
  // the allocator's own words, on top of the world.
  if (model->numBugs > 0 &&
      !fitsInMemory(&bytes, uint64_t(model->numBugs), sizeof(Warmling) + 8 * sizeof(void*), bound))
    return refuse("A population of %d warmlings needs %s bytes of memory with its world; this process can have %llu "
                  "(%s).\n",
                  model->numBugs, bytesText(bytes, needed), have, bound.what);
  // A cell below 0 has no colour and no meaning; above the hottest,
  // addHeat:X:Y: caps it.
  if (std::min(model->minOutputHeat, model->maxOutputHeat) < 0)
    return refuse("The output heats must not be negative, not %d..%d.\n", model->minOutputHeat,
                  model->maxOutputHeat);
  return nullptr;
}

// What the model does define (no warmlings for a negative count, heat
// capped at the hottest cell) is built as it is, with a warning.
void warnAboutParameters(const WarmlingModelBrood* model) {
  if (model->numBugs < 0)
    raiseAt(WarningMessage, BuildObjects, "A negative number of warmlings, %d, builds none.\n", model->numBugs);
  const int highest = std::max(model->minOutputHeat, model->maxOutputHeat);
  if (highest > maxHeat)
    raiseAt(WarningMessage, BuildObjects, "Output heats up to %d leave at most %d in a cell.\n", highest, maxHeat);
  // No cell is ever hotter than the hottest or colder than 0.
  const int lowestIdeal = std::min(model->minIdealTemp, model->maxIdealTemp);
  const int highestIdeal = std::max(model->minIdealTemp, model->maxIdealTemp);
  if (lowestIdeal < 0 || highestIdeal > maxHeat)
    raiseAt(WarningMessage, BuildObjects,
            "Ideal temperatures %d..%d reach beyond the heats of the cells, 0..%d: warmlings that want more heat than "
            "a cell can hold, or less than none, are never content.\n",
            lowestIdeal, highestIdeal, maxHeat);
}

}  // namespace

id WarmlingModelBrood::createBegin(Class cls, id zone) {
  auto* model = static_cast<WarmlingModelBrood*>(CBroodProcess::createBegin(cls, zone));
  model->numBugs = 100;
  model->evaporationRate = 0.99;
  model->diffuseConstant = 1.0;
  model->worldXSize = 80;
  model->worldYSize = 80;
  model->minIdealTemp = 17000;
  model->maxIdealTemp = 31000;
  model->minOutputHeat = 3000;
  model->maxOutputHeat = 10000;
  model->randomMoveProbability = 0.0;
  model->randomizeWarmlingUpdateOrder = NO;

  // The parameters first, then (after ":") the messages a user may send.
  static Class customProbeMap = objc_get_class("CustomProbeMap");
  id probeMap = msg::create_forClass_withIdentifiers(
      customProbeMap, zone, cls, "numBugs", "diffuseConstant", "worldXSize", "worldYSize",
      "minIdealTemp", "maxIdealTemp", "minOutputHeat", "maxOutputHeat", "evaporationRate",
      "randomMoveProbability", ":", "toggleRandomizedOrder", "addWarmling:", static_cast<const char*>(nullptr));
  msg::setProbeMap_For(probeLibrary, probeMap, cls);
  return model;
}

id WarmlingModelBrood::buildObjects() {
  Brood::buildObjects();
  char text[200];
  if (const char* why = refusal(this, text)) raiseAt(InvalidArgument, BuildObjects, "%s", why);
  warnAboutParameters(this);
  static Class heatSpace = objc_get_class("HeatSpace"), grid = objc_get_class("Grid2d"),
               warmlingClass = objc_get_class("Warmling");
  const auto width = static_cast<unsigned>(worldXSize), height = static_cast<unsigned>(worldYSize);
  heat = static_cast<HeatSpace*>(msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(
      heatSpace, this, width, height, diffuseConstant, evaporationRate));
  world = msg::create_setSizeX_Y(grid, this, width, height);
  warmlingList = msg::create(List, this);

  // Warmlings may land on one cell: the later replaces the earlier in the
  // world, quietly, and both stay in the list.
  msg::setOverwriteWarnings(world, NO);
  for (int i = 0; i < numBugs; i++) {
    const int ideal = drawInteger(minIdealTemp, maxIdealTemp);
    const int output = drawInteger(minOutputHeat, maxOutputHeat);
    id warmling = msg::createBegin(warmlingClass, this);
    msg::setWorld_Heat(warmling, world, heat);
    warmling = msg::createEnd(warmling);
    msg::addLast(warmlingList, warmling);
    msg::setIdealTemperature(warmling, ideal);
    msg::setOutputHeat(warmling, output);
    msg::setRandomMoveProbability(warmling, static_cast<float>(randomMoveProbability));
    const int y = drawInteger(0, worldYSize - 1);
    const int x = drawInteger(0, worldXSize - 1);
    msg::setX_Y(warmling, x, y);
  }
  msg::setOverwriteWarnings(world, YES);
  return this;
}

// One step: the lattice diffuses, every warmling steps on the diffused
// heat, then the heat they left becomes current.
id WarmlingModelBrood::buildActions() {
  Brood::buildActions();
  modelActions = msg::create(ActionGroup, this);
  msg::createActionTo_message(modelActions, heat, msg::stepRule.sel);
  actionForEach = msg::createActionForEach_message(modelActions, warmlingList, msg::step.sel);
  // With many warmlings the walk fetches each one's neighbourhood a few
  // warmlings before it steps.
  setVisitHint(get_imp(objc_get_class("Warmling"), msg::step.sel), Warmling::prefetchStep);
  msg::_syncUpdateOrder_(this);
  msg::createActionTo_message(modelActions, heat, msg::updateLattice.sel);
  modelSchedule = msg::create_setRepeatInterval(Schedule, this, 1);
  msg::at_createAction(modelSchedule, 0, modelActions);
  return this;
}

id WarmlingModelBrood::activateIn(id context) {
  Brood::activateIn(context);
  msg::activateIn(modelSchedule, this);
  return msg::getActivity(this);
}

// A driver asks before buildObjects, to let a person correct the values.
const char* WarmlingModelBrood::getParameterRefusal() {
  static char text[200];
  return refusal(this, text);
}

id WarmlingModelBrood::getWarmlingList() { return warmlingList; }
id WarmlingModelBrood::getWorld() { return world; }
id WarmlingModelBrood::getHeat() { return heat; }

// The warmling joins the list only; placing it in the world is the caller's.
// Any object may be dropped on the argument in the probe display; one that
// cannot step would end the run at the next step of the walk.
id WarmlingModelBrood::addWarmling(id warmling) {
  if (!msg::respondsTo(warmling, msg::step.sel)) {
    raiseAt(WarningMessage, "-[WarmlingModelBrood addWarmling:]", "%s cannot step; it is not added.\n",
            warmling ? msg::getName(warmling) : "nil");
    return this;
  }
  msg::addLast(warmlingList, warmling);
  return this;
}

// What buildObjects reads takes effect only when the model is built; once
// it is, an edit made in a probe display is told so, or applied where the
// built objects take it.
void WarmlingModelBrood::variableEdited(const char* name) {
  if (!warmlingList) return;
  const std::string_view edited = name ? name : "";
  if (edited == "randomizeWarmlingUpdateOrder") {
    _syncUpdateOrder_();
  } else if (edited == "evaporationRate") {
    msg::setEvaporationRate(heat, evaporationRate);
  } else if (edited == "diffuseConstant") {
    msg::setDiffusionConstant(heat, diffuseConstant);
  } else if (std::ranges::find(BuildParameters, edited) != std::end(BuildParameters)) {
    raiseAt(WarningMessage, "-[WarmlingModelBrood variableEdited:]",
            "%s takes effect only when the model is built, and this model is built already.\n",
            name);
  }
}

BOOL WarmlingModelBrood::toggleRandomizedOrder() {
  randomizeWarmlingUpdateOrder = !randomizeWarmlingUpdateOrder;
  msg::_syncUpdateOrder_(this);
  return randomizeWarmlingUpdateOrder;
}

// Before buildActions there is no for-each action yet; it takes the flag
// when it is made.
void WarmlingModelBrood::_syncUpdateOrder_() {
  if (actionForEach) msg::setDefaultOrder(actionForEach, randomizeWarmlingUpdateOrder ? Randomized : Sequential);
}

REGISTER_CLASS(WarmlingModelBrood, Brood,
  ivar(&WarmlingModelBrood::numBugs, "numBugs"),
  ivar(&WarmlingModelBrood::evaporationRate, "evaporationRate"),
  ivar(&WarmlingModelBrood::diffuseConstant, "diffuseConstant"),
  ivar(&WarmlingModelBrood::worldXSize, "worldXSize"),
  ivar(&WarmlingModelBrood::worldYSize, "worldYSize"),
  ivar(&WarmlingModelBrood::minIdealTemp, "minIdealTemp"),
  ivar(&WarmlingModelBrood::maxIdealTemp, "maxIdealTemp"),
  ivar(&WarmlingModelBrood::minOutputHeat, "minOutputHeat"),
  ivar(&WarmlingModelBrood::maxOutputHeat, "maxOutputHeat"),
  ivar(&WarmlingModelBrood::randomMoveProbability, "randomMoveProbability"),
  ivar(&WarmlingModelBrood::randomizeWarmlingUpdateOrder, "randomizeWarmlingUpdateOrder"),
  ivar(&WarmlingModelBrood::modelActions, "modelActions"),
  ivar(&WarmlingModelBrood::modelSchedule, "modelSchedule"),
  ivar(&WarmlingModelBrood::actionForEach, "actionForEach"),
  ivar(&WarmlingModelBrood::warmlingList, "warmlingList"),
  ivar(&WarmlingModelBrood::world, "world"),
  ivar(&WarmlingModelBrood::heat, "heat"),
  phase(Phase::Creating),
  classMethod<&WarmlingModelBrood::createBegin>(msg::createBegin),
  phase(Phase::Using),
  method<&WarmlingModelBrood::buildObjects>(msg::buildObjects),
  method<&WarmlingModelBrood::buildActions>(msg::buildActions),
  method<&WarmlingModelBrood::activateIn>(msg::activateIn),
  method<&WarmlingModelBrood::getParameterRefusal>(msg::getParameterRefusal),
  method<&WarmlingModelBrood::getWarmlingList>(msg::getWarmlingList),
  method<&WarmlingModelBrood::getWorld>(msg::getWorld),
  method<&WarmlingModelBrood::getHeat>(msg::getHeat),
  method<&WarmlingModelBrood::addWarmling>(msg::addWarmling),
  method<&WarmlingModelBrood::variableEdited>(msg::variableEdited),
  method<&WarmlingModelBrood::toggleRandomizedOrder>(msg::toggleRandomizedOrder),
  method<&WarmlingModelBrood::_syncUpdateOrder_>(msg::_syncUpdateOrder_))
