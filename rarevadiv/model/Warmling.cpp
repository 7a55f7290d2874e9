#include "model/Warmling.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <string>
#include <string_view>

#include "defobj/phase.h"
#include "defobj/Zone.h"
#include "defobj/raise.h"
#include "model/HeatSpace.h"
#include "random/random.h"
#include "space/Discrete2d.h"
#include "voduva/raster_messages.h"  // header only: the model links no Tk

id Warmling::setWorld_Heat(id aWorld, id aHeat) {
  if (world || heat)
    raiseAt(InvalidArgument, "-[Warmling setWorld:Heat:]",
            "You can only set the world/heat of a warmling at creation time\n");
  world = aWorld;
  heat = static_cast<HeatSpace*>(aHeat);
  return this;
}

id Warmling::createEnd() {
  if (!world || !heat)
    raiseAt(InvalidCombination, "-[Warmling createEnd]",
            "Warmling was created without a world or heat.\n");
  worldXSize = static_cast<int>(msg::getSizeX(world));
  worldYSize = static_cast<int>(msg::getSizeY(world));
  return BroodObject::createEnd();
}

id Warmling::setIdealTemperature(int temperature) {
  idealTemperature = temperature;
  return this;
}

id Warmling::setOutputHeat(int heatOut) {
  outputHeat = heatOut;
  return this;
}

id Warmling::setRandomMoveProbability(float probability) {
  randomMoveProbability = probability;
  return this;
}

id Warmling::setBugColor(unsigned char color) {
  bugColor = color;
  return this;
}

// The world's cells are not bounds-checked, so a position from outside
// (a probe, an archive) is checked here.
id Warmling::setX_Y(int newX, int newY) {
  if (static_cast<unsigned>(newX) >= msg::getSizeX(world) ||
      static_cast<unsigned>(newY) >= msg::getSizeY(world))
    raiseAt(InvalidArgument, "-[Warmling setX:Y:]", "(%d,%d) is not a cell of the world\n", newX,
            newY);
  // A warmling moved this way (from a probe display) leaves its old cell,
  // unless another warmling took that cell since; one placed for the first
  // time holds no cell yet.
  if (static_cast<unsigned>(x) < msg::getSizeX(world) && static_cast<unsigned>(y) < msg::getSizeY(world) &&
      msg::getObjectAtX_Y(world, x, y) == this)
    msg::putObject_atX_Y(world, nil, x, y);
  x = newX;
  y = newY;
  msg::putObject_atX_Y(world, this, x, y);
  return this;
}

double Warmling::getUnhappiness() { return unhappiness; }

namespace {

int drawInteger(int min, int max) { return msg::getIntegerWithMin_withMax(uniformIntRand, min, max); }

// Neighbour n (1 to 8) of a cell, row by row with the centre skipped.
struct Offset {
  int dx, dy;
};
constexpr Offset neighbours[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
constexpr int maxRedraws = 10;

const char* const Step = "-[Warmling step]";

// The colormap warmlings were last drawn with, and the colours it lacks
// that a person was told about: a drawing tells each once, not at every
// step.
id drawnColormap = nil;
std::bitset<256> toldColors;

// The classes of the last world and heat found fit: with these the check
// before each step is a few compares of words already in the cache.
Class fitWorldClass = nil, fitHeatClass = nil;

bool isKindOf(id object, Class kind) { return object && msg::isSubclass(msg::getClass(object), kind); }
bool isGrid(id object) {
  static Class grid = objc_get_class("Grid2d");
  return isKindOf(object, grid);
}
bool isHeat(id object) {
  static Class heatSpace = objc_get_class("HeatSpace");
  return isKindOf(object, heatSpace);
}

// A grid world and a heat lattice of one size, as the step indexes both
// with the same coordinates.
bool fitPair(id world, id heat) {
  if (!isGrid(world) || !isHeat(heat)) return false;
  const auto *w = static_cast<const Discrete2d*>(world), *h = static_cast<const Discrete2d*>(heat);
  return w->xsize == h->xsize && w->ysize == h->ysize;
}

// Objects are named as their probe displays are titled.
std::string nameOf(id object) { return object ? msg::getDisplayName(object) : "nil"; }

// The lattices of the model that made the warmling: the one grid and the
// one heat lattice among the objects of its zone.
bool modelLattices(id zone, id* world, id* heat) {
  id population = zone ? msg::getPopulation(zone) : nil;
  if (!population) return false;
  int grids = 0, heats = 0;
  id index = msg::begin(population, _obj_scratchZone);
  for (id member = msg::next(index); member; member = msg::next(index)) {
    if (isGrid(member)) *world = member, grids++;
    if (isHeat(member)) *heat = member, heats++;
  }
  msg::drop(index);
  return grids == 1 && heats == 1 && fitPair(*world, *heat);
}

}  // namespace

inline bool Warmling::fitToStep() const {
  if (!world || !heat || world->isa != fitWorldClass || heat->isa != fitHeatClass) return false;
  const auto* cells = static_cast<const Discrete2d*>(world);
  return (cells->xsize == heat->xsize) & (cells->ysize == heat->ysize) &
         (static_cast<unsigned>(worldXSize) == cells->xsize) & (static_cast<unsigned>(worldYSize) == cells->ysize) &
         (static_cast<unsigned>(x) < cells->xsize) & (static_cast<unsigned>(y) < cells->ysize) & (outputHeat >= 0);
}

// A world or heat that is not a grid and a heat lattice of one size is set
// back to the model's. Without them the warmling cannot step.
bool Warmling::repairLattices() {
  if (fitPair(world, heat)) return true;
  id modelWorld = nil, modelHeat = nil;
  if (!modelLattices(msg::getZone(this), &modelWorld, &modelHeat)) {
    raiseAt(WarningMessage, Step, "%s: world %s and heat %s are not a grid and a heat lattice of one size; "
            "the warmling does not step.\n", nameOf(this).c_str(), nameOf(world).c_str(), nameOf(heat).c_str());
    return false;
  }
  const struct {
    const char* name;
    id* field;
    id model;
  } lattices[] = {{"world", &world, modelWorld}, {"heat", reinterpret_cast<id*>(&heat), modelHeat}};
  for (const auto& l : lattices)
    if (*l.field != l.model) {
      raiseAt(WarningMessage, Step, "%s: %s %s is not the model's; it is set back to %s.\n", nameOf(this).c_str(),
              l.name, nameOf(*l.field).c_str(), nameOf(l.model).c_str());
      *l.field = l.model;
    }
  return true;
}

// Corrects every variable the step relies on, with a warning for each,
// and answers whether the warmling can step.
bool Warmling::repair() {
  if (!repairLattices()) return false;
  const auto* cells = static_cast<const Discrete2d*>(world);
  const std::string name = nameOf(this);
  fitWorldClass = world->isa;
  fitHeatClass = heat->isa;

  // A position outside the world is set back to the cell that holds the
  // warmling; one that none holds is wrapped into the world.
  const int width = static_cast<int>(cells->xsize), height = static_cast<int>(cells->ysize);
  int cellX = wrapCoordinate(x, width), cellY = wrapCoordinate(y, height);
  const char* where = "wrapped into its world";
  if (x != cellX || y != cellY)
    for (size_t c = 0; c < cells->cellCount(); c++)
      if (cells->lattice[c] == reinterpret_cast<intptr_t>(this)) {
        cellX = static_cast<int>(c % cells->xsize);
        cellY = static_cast<int>(c / cells->xsize);
        where = "where its cell is";
        break;
      }
  const struct {
    const char* name;
    int* field;
    int fit;
    const char* what;
  } values[] = {
      {"worldXSize", &worldXSize, width, "the width of its world"},
      {"worldYSize", &worldYSize, height, "the height of its world"},
      {"x", &x, cellX, where},
      {"y", &y, cellY, where},
      {"outputHeat", &outputHeat, std::max(outputHeat, 0), "the nearest heat"},
  };
  for (const auto& v : values)
    if (*v.field != v.fit) {
      raiseAt(WarningMessage, Step, "%s: %s %d is out of range; it is set to %d, %s.\n", name.c_str(), v.name, *v.field,
              v.fit, v.what);
      *v.field = v.fit;
    }
  return true;
}

bool Warmling::readyToStep() { return fitToStep() || repair(); }

// The random draws come in a fixed order (the search's pick, the move
// chance, the random move, the re-draws) so that a seeded run repeats.
id Warmling::step() {
  if (!readyToStep()) return this;
  const auto heatHere = static_cast<HeatValue>(msg::getValueAtX_Y(heat, x, y));
  unhappiness = std::fabs(static_cast<double>(idealTemperature) - heatHere) / 32767.0;

  int targetX = x, targetY = y;
  msg::findExtremeType_X_Y(heat, heatHere < idealTemperature ? hot : cold, &targetX, &targetY);

  const auto chance = static_cast<float>(msg::getDoubleWithMin_withMax(uniformDblRand, 0.0, 1.0));
  if (chance < randomMoveProbability) {
    targetX = wrapCoordinate(x + drawInteger(-1, 1), worldXSize);
    targetY = wrapCoordinate(y + drawInteger(-1, 1), worldYSize);
  }

  if (unhappiness == 0.0) {
    msg::addHeat_X_Y(heat, outputHeat, x, y);
    return this;
  }

  if (targetX != x || targetY != y) {
    // The move is given up once ten re-draws have been made, even when the
    // last one found a free cell.
    int redraws = 0;
    while (msg::getObjectAtX_Y(world, targetX, targetY) && redraws < maxRedraws) {
      const Offset& n = neighbours[drawInteger(1, 8) - 1];
      targetX = wrapCoordinate(x + n.dx, worldXSize);
      targetY = wrapCoordinate(y + n.dy, worldYSize);
      redraws++;
    }
    if (redraws == maxRedraws) {
      targetX = x;
      targetY = y;
    }
  }

  msg::addHeat_X_Y(heat, outputHeat, x, y);
  msg::putObject_atX_Y(world, nil, x, y);
  x = targetX;
  y = targetY;
  msg::putObject_atX_Y(world, this, x, y);
  return this;
}

// The walk over a long list calls this a few warmlings ahead of their steps.
void Warmling::prefetchStep(id warmling) {
  const auto* w = static_cast<const Warmling*>(warmling);
  if (!w->fitToStep()) return;
  static_cast<const Discrete2d*>(w->world)->prefetchAround(w->x, w->y);
  w->heat->prefetchAround(w->x, w->y);
}

id Warmling::drawSelfOn(id raster) {
  id colormap = msg::getColormap(raster);
  drawnColormap = colormap;
  if (colormap && !toldColors[bugColor] && !msg::colorIsSet(colormap, bugColor)) {
    toldColors.set(bugColor);
    tellUnseenColor("-[Warmling drawSelfOn:]");
  }
  msg::drawPointX_Y_Color(raster, x, y, bugColor);
  return this;
}

void Warmling::tellUnseenColor(const char* function) {
  raiseAt(WarningMessage, function, "%s: bugColor %u is no colour of the raster's colormap; the warmling cannot be seen.\n",
          nameOf(this).c_str(), static_cast<unsigned>(bugColor));
}

// A position typed into x or y moves the warmling in its world at once,
// out of the cell that still holds it; a colour is checked against the
// colormap it is drawn with.
void Warmling::variableEdited(const char* name) {
  const std::string_view edited = name ? name : "";
  if (edited == "bugColor") {
    if (drawnColormap && _obj_isLiveObject(drawnColormap) && !msg::colorIsSet(drawnColormap, bugColor))
      tellUnseenColor("-[Warmling variableEdited:]");
    return;
  }
  if ((edited != "x" && edited != "y") || !isGrid(world)) return;
  auto* cells = static_cast<Discrete2d*>(world);
  if (static_cast<unsigned>(x) >= cells->xsize || static_cast<unsigned>(y) >= cells->ysize) return;
  for (size_t c = 0; c < cells->cellCount(); c++)
    if (cells->lattice[c] == reinterpret_cast<intptr_t>(this)) {
      msg::putObject_atX_Y(world, nil, static_cast<unsigned>(c % cells->xsize), static_cast<unsigned>(c / cells->xsize));
      msg::putObject_atX_Y(world, this, x, y);
      return;
    }
}

REGISTER_CLASS(Warmling, BroodObject,
  ivar(&Warmling::unhappiness, "unhappiness"),
  ivar(&Warmling::x, "x"),
  ivar(&Warmling::y, "y"),
  ivar(&Warmling::idealTemperature, "idealTemperature"),
  ivar(&Warmling::outputHeat, "outputHeat"),
  ivar(&Warmling::randomMoveProbability, "randomMoveProbability"),
  ivar(&Warmling::world, "world"),
  ivar(&Warmling::worldXSize, "worldXSize"),
  ivar(&Warmling::worldYSize, "worldYSize"),
  ivar(&Warmling::heat, "heat"),
  ivar(&Warmling::bugColor, "bugColor"),
  phase(Phase::Creating),
  method<&Warmling::setWorld_Heat>(msg::setWorld_Heat),
  method<&Warmling::createEnd>(msg::createEnd),
  phase(Phase::Setting),
  method<&Warmling::setIdealTemperature>(msg::setIdealTemperature),
  method<&Warmling::setOutputHeat>(msg::setOutputHeat),
  method<&Warmling::setRandomMoveProbability>(msg::setRandomMoveProbability),
  method<&Warmling::setBugColor>(msg::setBugColor),
  method<&Warmling::setX_Y>(msg::setX_Y),
  phase(Phase::Using),
  method<&Warmling::getUnhappiness>(msg::getUnhappiness),
  method<&Warmling::step>(msg::step),
  method<&Warmling::drawSelfOn>(msg::drawSelfOn),
  method<&Warmling::variableEdited>(msg::variableEdited))
