/*
 * Tests how a Warmling steps on a HeatSpace and a Grid2d, with the shared uniform distributions
 * replaced by ScriptedDraws, which answer queued values and log the range of each draw. The
 * WarmlingStep fixture builds a 5 by 5 heat lattice and world; place sets the heat, creates the
 * warmling and puts it on a cell, and stepAndExpectMove checks the logged draws, the new cell, the
 * occupancy and the 1000 units of heat left in the pending buffer only. Parameterised suites cover
 * the neighbourhood search, the random move and the re-draws of taken cells. Other tests cover
 * creation errors, relocation, colour warnings, addHeat's cap and repeatable seeded runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/HeatSpace.h"
#include "model/Warmling.h"
#include "model/warmling_model.h"
#include "objectbase/objectbase.h"
#include "random/random.h"
#include "space/report.h"
#include "voduva/raster_messages.h"

namespace {

// Scripted stand-ins for the shared distributions: each draw answers the
// next scripted value and is logged with its range, so a test states both
// what the warmling drew and in which order.
std::deque<double> script;
// Each draw's kind and range, in call order; compared whole against the expected list after a
// step.
std::vector<std::string> draws;

// An empty script fails the test and answers 0, so an unexpected extra draw is reported instead of
// reading past the queue.
double nextScripted() {
  if (script.empty()) {
    ADD_FAILURE() << "more draws than scripted";
    return 0;
  }
  const double value = script.front();
  script.pop_front();
  return value;
}

// Registered under the two distribution selectors so that sends to uniformIntRand and
// uniformDblRand land here.
struct ScriptedDraws : Object {
  int getIntegerWithMin_withMax(int min, int max) {
    draws.push_back("int " + std::to_string(min) + " " + std::to_string(max));
    return static_cast<int>(nextScripted());
  }
  double getDoubleWithMin_withMax(double min, double max) {
    // The bounds are logged as integers, so a draw over 0 to 1 is logged as "double 0 1", matching
    // chance.
    draws.push_back("double " + std::to_string(static_cast<int>(min)) + " " +
                    std::to_string(static_cast<int>(max)));
    return nextScripted();
  }
};

REGISTER_CLASS(ScriptedDraws, Object,
  method<&ScriptedDraws::getIntegerWithMin_withMax>(msg::getIntegerWithMin_withMax),
  method<&ScriptedDraws::getDoubleWithMin_withMax>(msg::getDoubleWithMin_withMax))

// A raster whose colormap holds colour 64 only, and the points drawn on it.
struct OneColourMap : BroodObject {
  // Only index 64 is reported as set, so bugColor 64 is seen and 200 is not.
  BOOL colorIsSet(unsigned char index) { return index == 64; }
};
// Counts every point drawn, whatever its colour, so the test can tell that drawing went on with an
// unseen colour.
struct PointRaster : BroodObject {
  id colormap;
  int points;
  id getColormap() { return colormap; }
  id drawPointX_Y_Color(int, int, unsigned char) {
    points++;
    return this;
  }
};

REGISTER_CLASS(OneColourMap, BroodObject, method<&OneColourMap::colorIsSet>(msg::colorIsSet))
REGISTER_CLASS(PointRaster, BroodObject,
  method<&PointRaster::getColormap>(msg::getColormap),
  method<&PointRaster::drawPointX_Y_Color>(msg::drawPointX_Y_Color))

const std::string pick(int last) { return "int 0 " + std::to_string(last); }
// The draw compared with the random-move probability.
const std::string chance = "double 0 1";
// One of the two offsets, dx then dy, drawn only when the random move happens.
const std::string offset = "int -1 1";
// A neighbour re-drawn because the chosen cell is taken.
const std::string redraw = "int 1 8";

typedef std::pair<int, int> Cell;
// Cells whose heat differs from the background, written before the lattice update.
typedef std::vector<std::pair<Cell, HeatValue>> HeatMap;

// A 5 by 5 world with one warmling; every cell's heat is `background`
// unless the case says otherwise.
class WarmlingStep : public testing::Test {
 protected:
  id heat = nil, world = nil, warmling = nil;
  std::vector<id> others;
  // The process-wide distributions, restored in TearDown so later tests draw from the real ones.
  id savedInt = nil, savedDbl = nil;

  void SetUp() override {
    // Registration happens once per process; later fixtures find the class already there.
    if (!objc_lookup_class("ScriptedDraws")) objc_register_ScriptedDraws();
    savedInt = uniformIntRand;
    savedDbl = uniformDblRand;
    // One scripted instance serves both distributions, so integer and double draws share a single
    // queue and a single log in true order.
    uniformIntRand = uniformDblRand = class_create_instance(objc_get_class("ScriptedDraws"));
    script.clear();
    draws.clear();
    // A 5 by 5 lattice with diffusion constant 1.0 and evaporation rate 1.0.
    heat = msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(
        objc_get_class("HeatSpace"), _obj_globalZone, 5, 5, 1.0, 1.0);
    world = msg::create_setSizeX_Y(objc_get_class("Grid2d"), _obj_globalZone, 5, 5);
  }

  void TearDown() override {
    // The scripted instance is disposed before the saved distributions are put back.
    object_dispose(uniformIntRand);
    uniformIntRand = savedInt;
    uniformDblRand = savedDbl;
    for (id o : others) msg::drop(o);
    for (id o : {warmling, world, heat}) msg::drop(o);
  }

  void place(Cell at, int ideal, float probability, HeatValue background, const HeatMap& map) {
    msg::fillWithValue(heat, background);
    for (auto& [cell, value] : map) msg::putValue_atX_Y(heat, value, cell.first, cell.second);
    msg::updateLattice(heat);  // both buffers hold the map, as after a step
    // The world and heat have to be set between createBegin and createEnd; CreationErrors shows
    // createEnd failing without them and setWorld:Heat: failing afterwards.
    warmling = msg::createBegin(objc_get_class("Warmling"), _obj_globalZone);
    msg::setWorld_Heat(warmling, world, heat);
    warmling = msg::createEnd(warmling);
    msg::setIdealTemperature(warmling, ideal);
    // This 1000 is what stepAndExpectMove expects to find added to the old cell's pending heat.
    msg::setOutputHeat(warmling, 1000);
    msg::setRandomMoveProbability(warmling, probability);
    // Also places the warmling on the world grid, so the warmling is its cell's occupant.
    msg::setX_Y(warmling, at.first, at.second);
  }

  // Plain BroodObjects fill the given cells, so the warmling finds them taken; they are dropped in
  // TearDown.
  void occupy(const std::vector<Cell>& cells) {
    for (auto [x, y] : cells) {
      others.push_back(msg::create(objc_get_class("BroodObject"), _obj_globalZone));
      msg::putObject_atX_Y(world, others.back(), x, y);
    }
  }

  Cell position() {
    auto* w = static_cast<Warmling*>(warmling);
    return {w->x, w->y};
  }
  intptr_t current(Cell c) { return msg::getValueAtX_Y(heat, c.first, c.second); }
  // Reads the pending buffer directly: the row offset of y plus x.
  intptr_t pending(Cell c) { return msg::getNewLattice(heat)[msg::getOffsets(heat)[c.second] + c.first]; }
  id occupant(Cell c) { return msg::getObjectAtX_Y(world, c.first, c.second); }

  // Steps and checks the move and the heat left behind on the old cell.
  void stepAndExpectMove(Cell from, Cell to, const std::vector<std::string>& expectedDraws) {
    const intptr_t before = current(from);
    EXPECT_EQ(msg::step(warmling), warmling);
    EXPECT_EQ(draws, expectedDraws);
    EXPECT_TRUE(script.empty()) << "fewer draws than scripted";
    EXPECT_EQ(position(), to);
    EXPECT_EQ(occupant(to), warmling);
    // The old cell is checked for emptiness only when the warmling moved, since otherwise it still
    // holds the warmling.
    if (from != to) {
      EXPECT_EQ(occupant(from), nil);
    }
    EXPECT_EQ(current(from), before) << "deposits wait for the next update";
    // The deposit lands on the cell the warmling left, not the one it reached.
    EXPECT_EQ(pending(from), before + 1000);
  }
};

TEST_F(WarmlingStep, ContentWarmlingHeatsItsCellAndStays) {
  // The centre already holds the ideal 20000 with probability 1.0, yet the step still draws a
  // neighbour, the chance and both offsets.
  place({2, 2}, 20000, 1.0f, 0, {{{2, 2}, 20000}});
  script = {0, 0.25, 1, 1};  // a cool neighbour and a random move are drawn, then ignored
  stepAndExpectMove({2, 2}, {2, 2}, {pick(7), chance, offset, offset});
  // The ideal equals the cell's heat, so |20000 - 20000| gives an unhappiness of 0.
  EXPECT_EQ(msg::getUnhappiness(warmling), 0.0);
}

struct Search {
  const char* name;
  Cell start;
  int ideal;
  HeatMap map;  // on a background of 100
  // The scripted pick, an index into the candidates in scan order.
  int index;    // the scripted pick
  // How many cells tie for best, so the expected pick range runs 0 to candidates - 1.
  int candidates;
  Cell target;
};

class NeighbourhoodSearch : public WarmlingStep, public testing::WithParamInterface<Search> {};

TEST_P(NeighbourhoodSearch, PicksAmongTheBestCellsInScanOrder) {
  const Search& c = GetParam();
  place(c.start, c.ideal, 0.0f, 100, c.map);
  // A chance of 0.0 with probability 0 never moves, since a move needs the draw below the
  // probability.
  script = {static_cast<double>(c.index), 0.0};
  stepAndExpectMove(c.start, c.target, {pick(c.candidates - 1), chance});
  const double heatHere = current(c.start);
  // Unhappiness is the gap between ideal and the start cell's current heat over 32767, e.g. (30000
  // - 100) / 32767 when the start sits on the background.
  EXPECT_EQ(msg::getUnhappiness(warmling), std::abs(c.ideal - heatHere) / 32767.0);
}

// Scanning from (x-1, y-1) row by row, index 0 is (1,1) and 4 the centre; (3,1) comes before
// (1,3), and from (0,0) the neighbour (4,4) is reached by wrapping.
const Search searches[] = {
    {"first of two hot ties", {2, 2}, 30000, {{{3, 1}, 5000}, {{1, 3}, 5000}}, 0, 2, {3, 1}},
    {"second of two hot ties", {2, 2}, 30000, {{{3, 1}, 5000}, {{1, 3}, 5000}}, 1, 2, {1, 3}},
    {"a better cell drops earlier ties", {2, 2}, 30000,
     {{{1, 1}, 5000}, {{3, 1}, 5000}, {{3, 3}, 6000}}, 0, 1, {3, 3}},
    {"the coolest cell", {2, 2}, 50, {{{2, 1}, 10}, {{3, 3}, 5000}}, 0, 1, {2, 1}},
    {"all equal: the centre is a candidate", {2, 2}, 30000, {}, 4, 9, {2, 2}},
    {"all equal: the first corner", {2, 2}, 30000, {}, 0, 9, {1, 1}},
    {"across the corner", {0, 0}, 30000, {{{4, 4}, 9000}}, 0, 1, {4, 4}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourhoodSearch, testing::ValuesIn(searches),
                         [](const testing::TestParamInfo<Search>& info) {
                           // Cases are named by their index alone, as the descriptions hold
                           // spaces.
                           return "case" + std::to_string(info.index);
                         });

struct RandomMove {
  const char* name;
  Cell start;
  float probability;
  double drawn;
  std::vector<double> offsets;  // dx, dy when the move happens
  Cell target;
};

class RandomMoves : public WarmlingStep, public testing::WithParamInterface<RandomMove> {};

// On an even lattice the search keeps the warmling's own cell (pick 4, the
// centre), so any move comes from the random branch.
TEST_P(RandomMoves, MoveOnlyWhenTheDrawIsBelowTheProbability) {
  const RandomMove& c = GetParam();
  place(c.start, 30000, c.probability, 100, {});
  // Pick 4 on nine equal cells keeps the centre; the drawn value then decides the random move.
  script = {4, c.drawn};
  script.insert(script.end(), c.offsets.begin(), c.offsets.end());
  std::vector<std::string> expected = {pick(8), chance};
  // Offsets are logged only when the draw falls below the probability.
  if (!c.offsets.empty()) expected.insert(expected.end(), {offset, offset});
  stepAndExpectMove(c.start, c.target, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomMoves,
                         testing::Values(RandomMove{"DrawBelow", {2, 2}, 0.5f, 0.25, {-1, 1}, {1, 3}},
                                         RandomMove{"WrapsAtTheCorner", {0, 0}, 1.0f, 0.99, {-1, -1}, {4, 4}},
                                         RandomMove{"DrawEqual", {2, 2}, 0.5f, 0.5, {}, {2, 2}},
                                         RandomMove{"NeverAtZero", {2, 2}, 0.0f, 0.0, {}, {2, 2}}),
                         [](const testing::TestParamInfo<RandomMove>& info) { return info.param.name; });

struct Redraw {
  const char* name;
  std::vector<double> neighbours;  // the scripted re-draws
  Cell target;
};

class Redraws : public WarmlingStep, public testing::WithParamInterface<Redraw> {};

// The hot cell (3,1) is taken, and so is every neighbour but 6, (1,3).
TEST_P(Redraws, ReDrawNeighboursAndGiveUpAfterTen) {
  const Redraw& c = GetParam();
  place({2, 2}, 30000, 0.0f, 100, {{{3, 1}, 5000}});
  occupy({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {2, 3}, {3, 3}});
  // Pick 0 chooses the one hot cell (3,1), which is taken; a chance of 0.5 against probability 0
  // makes no random move.
  script = {0, 0.5};
  script.insert(script.end(), c.neighbours.begin(), c.neighbours.end());
  std::vector<std::string> expected = {pick(0), chance};
  // Every scripted neighbour is logged as a re-draw in 1 to 8.
  expected.insert(expected.end(), c.neighbours.size(), redraw);
  stepAndExpectMove({2, 2}, c.target, expected);
}

// A free cell found by the ninth re-draw is taken, but one found only on the tenth is not, and the
// warmling stays at (2,2).
INSTANTIATE_TEST_SUITE_P(
    Cases, Redraws,
    testing::Values(Redraw{"FirstFree", {6}, {1, 3}}, Redraw{"ThirdFree", {1, 8, 6}, {1, 3}},
                    Redraw{"NinthFree", {1, 1, 1, 1, 1, 1, 1, 1, 6}, {1, 3}},
                    Redraw{"TenthFreeTooLate", {1, 1, 1, 1, 1, 1, 1, 1, 1, 6}, {2, 2}},
                    Redraw{"AllTaken", {1, 2, 3, 4, 5, 7, 8, 1, 2, 3}, {2, 2}}),
    [](const testing::TestParamInfo<Redraw>& info) { return info.param.name; });

TEST_F(WarmlingStep, CreationErrors) {
  // Each EXPECT_DEATH runs in a child process, so the fatal report does not end the test itself.
  EXPECT_DEATH(msg::createEnd(msg::createBegin(objc_get_class("Warmling"), _obj_globalZone)),
               report::error("InvalidCombination", "-[Warmling createEnd]", "Warmling.cpp",
                             "Warmling was created without a world or heat.\n"));
  place({2, 2}, 0, 0.0f, 0, {});
  EXPECT_DEATH(msg::setWorld_Heat(warmling, world, heat),
               report::error("InvalidArgument", "-[Warmling setWorld:Heat:]", "Warmling.cpp",
                             "You can only set the world/heat of a warmling at creation time\n"));
  // The world is 5 by 5, so an x or y of 5 or -1 is outside it.
  for (Cell outside : {Cell{5, 0}, Cell{0, 5}, Cell{-1, 2}})
    EXPECT_DEATH(msg::setX_Y(warmling, outside.first, outside.second),
                 report::error("InvalidArgument", "-[Warmling setX:Y:]", "Warmling.cpp",
                               ("(" + std::to_string(outside.first) + "," +
                                std::to_string(outside.second) + ") is not a cell of the world\n")
                                   .c_str()));
}

// A placed warmling moved by setX:Y: (or by x or y typed in its probe
// display) leaves its old cell; a cell another warmling took since stays
// that warmling's.
TEST_F(WarmlingStep, MovingAPlacedWarmlingLeavesNoGhost) {
  place({1, 1}, 0, 0.0f, 0, {});
  msg::setX_Y(warmling, 3, 4);
  EXPECT_EQ(occupant({1, 1}), nil);
  EXPECT_EQ(occupant({3, 4}), warmling);
  occupy({{3, 4}});  // another object took the cell, as at a build
  msg::setX_Y(warmling, 0, 0);
  // The cell taken by the other object keeps that object when the warmling leaves.
  EXPECT_EQ(occupant({3, 4}), others.back());
  EXPECT_EQ(occupant({0, 0}), warmling);

  for (const char* variable : {"x", "y"}) {
    id probe = msg::getProbeForVariable_inClass(probeLibrary, variable, warmling->isa);
    const Cell from = position();
    // The probe writes the field only; variableEdited must follow so the warmling moves on the
    // grid, first x then y, ending at (2,2).
    ASSERT_TRUE(msg::setData_ToString(probe, warmling, "2"));
    msg::variableEdited(warmling, variable);
    EXPECT_EQ(occupant(from), nil) << variable;
    EXPECT_EQ(occupant(position()), warmling) << variable;
  }
  EXPECT_EQ(position(), (Cell{2, 2}));
}

// A colour the colormap lacks would draw the warmling unseen: drawing tells
// it once, and setting it from a probe display tells it at once.
TEST_F(WarmlingStep, AColourOutsideTheColormapIsTold) {
  // Both classes are registered once, on the first run of this test.
  if (!objc_lookup_class("PointRaster")) {
    objc_register_OneColourMap();
    objc_register_PointRaster();
  }
  auto* raster = static_cast<PointRaster*>(msg::create(objc_get_class("PointRaster"), _obj_globalZone));
  raster->colormap = msg::create(objc_get_class("OneColourMap"), _obj_globalZone);
  place({1, 1}, 0, 0.0f, 0, {});
  const std::string unseen = "Warmling: bugColor 200 is no colour of the raster's colormap; the warmling cannot be seen.\n";
  msg::setBugColor(warmling, 64);
  // Colour 64 is set in the colormap, so drawing writes nothing to stderr.
  EXPECT_EQ(report::capturedStderr([&] { msg::drawSelfOn(warmling, raster); }), "");
  msg::setBugColor(warmling, 200);
  const std::string drawn = report::capturedStderr([&] {
    for (int i = 0; i < 3; i++) msg::drawSelfOn(warmling, raster);
  });
  // The first and last positions of the warning match only when it appears at most once across
  // three draws.
  EXPECT_EQ(drawn.find(unseen), drawn.rfind(unseen)) << "told once";
  EXPECT_NE(drawn.find(unseen), std::string::npos) << drawn;
  // One draw with colour 64 and three with 200 give four points: an unseen colour is still drawn.
  EXPECT_EQ(raster->points, 4);
  id probe = msg::getProbeForVariable_inClass(probeLibrary, "bugColor", warmling->isa);
  for (const char* text : {"200", "64"}) {
    ASSERT_TRUE(msg::setData_ToString(probe, warmling, text));
    const std::string told = report::capturedStderr([&] { msg::variableEdited(warmling, "bugColor"); });
    // Setting 200 from the probe warns at once; setting 64 says nothing.
    EXPECT_EQ(told.find(unseen) != std::string::npos, std::string(text) == "200") << told;
  }
  msg::drop(raster->colormap);
  msg::drop(raster);
}

TEST_F(WarmlingStep, AddHeatWritesThePendingBufferUpToTheMaximum) {
  struct {
    Cell cell;
    HeatValue before, added, expected;
  } const cases[] = {{{3, 3}, 100, 50, 150}, {{1, 1}, 32000, 767, 32767}, {{2, 2}, 32000, 768, 32767}};
  HeatMap map;
  for (auto& c : cases) map.push_back({c.cell, c.before});
  place({0, 0}, 0, 0.0f, 0, map);
  for (auto& c : cases) {
    EXPECT_EQ(msg::addHeat_X_Y(heat, c.added, c.cell.first, c.cell.second), heat);
    EXPECT_EQ(pending(c.cell), c.expected);
    // Current heat stays as placed until the next lattice update.
    EXPECT_EQ(current(c.cell), c.before);
  }
}

// A few warmlings on a small world, stepped as the model steps them (heat
// diffuses, every warmling steps, their heat becomes current), with the
// shared distributions drawing from a generator of the given seed.
struct Outcome {
  std::vector<Cell> positions;
  std::vector<intptr_t> heat;
  std::string warnings;
};

Outcome seededRun(unsigned seed) {
  id zone = _obj_globalZone;
  id savedInt = uniformIntRand, savedDbl = uniformDblRand;
  // Both distributions draw from this one generator, so a seed fixes the whole sequence of draws.
  id generator = msg::create_setStateFromSeed(objc_get_class("MT19937gen"), zone, seed);
  uniformIntRand = msg::create_setGenerator(objc_get_class("UniformIntegerDist"), zone, generator);
  uniformDblRand = msg::create_setGenerator(objc_get_class("UniformDoubleDist"), zone, generator);
  id heat = msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(
      objc_get_class("HeatSpace"), zone, 6, 6, 1.0, 0.99);
  id world = msg::create_setSizeX_Y(objc_get_class("Grid2d"), zone, 6, 6);
  std::vector<id> warmlings;
  for (int i = 0; i < 4; i++) {
    id w = msg::createBegin(objc_get_class("Warmling"), zone);
    msg::setWorld_Heat(w, world, heat);
    w = msg::createEnd(w);
    msg::setIdealTemperature(w, 15000 + 4000 * i);
    msg::setOutputHeat(w, 6000);
    msg::setRandomMoveProbability(w, 0.3f);
    // The four start cells are (0,0), (1,2), (2,4) and (3,0), with ideals 15000, 19000, 23000 and
    // 27000.
    msg::setX_Y(w, i, 2 * i % 6);
    warmlings.push_back(w);
  }
  Outcome run;
  // Anything written to stderr during the run is kept, so the test can require that no warmling
  // lands on another.
  run.warnings = report::capturedStderr([&] {
    for (int t = 0; t < 30; t++) {
      msg::stepRule(heat);
      for (id w : warmlings) msg::step(w);
      msg::updateLattice(heat);
    }
  });
  for (id w : warmlings) {
    run.positions.push_back({static_cast<Warmling*>(w)->x, static_cast<Warmling*>(w)->y});
    // Every warmling's recorded position must also hold that warmling on the grid.
    EXPECT_EQ(msg::getObjectAtX_Y(world, run.positions.back().first, run.positions.back().second), w);
  }
  // 36 is the 6 by 6 lattice, copied before the heat space is dropped.
  run.heat.assign(msg::getLattice(heat), msg::getLattice(heat) + 36);
  for (id o : warmlings) msg::drop(o);
  for (id o : {world, heat, uniformIntRand, uniformDblRand, generator}) msg::drop(o);
  // The run's distributions are dropped before the saved ones are put back.
  uniformIntRand = savedInt;
  uniformDblRand = savedDbl;
  return run;
}

TEST(WarmlingRun, SeededRunsRepeatAndKeepOneWarmlingPerCell) {
  // Seed 7 twice must give equal positions and heat; seed 8 must give other positions.
  const Outcome first = seededRun(7), again = seededRun(7), other = seededRun(8);
  EXPECT_EQ(first.positions, again.positions);
  EXPECT_EQ(first.heat, again.heat);
  EXPECT_NE(first.positions, other.positions);
  EXPECT_NE(first.positions, (std::vector<Cell>{{0, 0}, {1, 2}, {2, 4}, {3, 0}})) << "they moved";
  for (const Outcome* run : {&first, &other}) {
    EXPECT_EQ(run->warnings, "") << "no warmling lands on another";
    for (intptr_t h : run->heat) {
      // Every cell's heat stays within 0 and maxHeat.
      EXPECT_GE(h, 0);
      EXPECT_LE(h, maxHeat);
    }
  }
}

}  // namespace
