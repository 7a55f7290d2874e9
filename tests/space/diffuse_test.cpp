#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "defobj/phase.h"
#include "space/Diffuse2d.h"
#include "space/diffuse_kernels.h"
#include "space/report.h"
#include "space/space.h"

namespace {

typedef std::vector<std::vector<intptr_t>> Rows;  // rows[y][x]

// The rule written out for one cell: weight 4 for the orthogonal
// neighbours, 1 for the diagonal ones, -20 for the cell itself, over a
// wrapping lattice; the sum taken modulo 2^32 as the 32-bit rule does.
intptr_t ruleCell(const Rows& in, int x, int y, double diffusion, double evaporation) {
  const int h = static_cast<int>(in.size()), w = static_cast<int>(in[0].size());
  int64_t sum = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      const int weight = dx == 0 && dy == 0 ? -20 : dx == 0 || dy == 0 ? 4 : 1;
      sum += weight * static_cast<int64_t>(static_cast<int32_t>(in[(y + dy + h) % h][(x + dx + w) % w]));
    }
  const auto s = static_cast<int32_t>(static_cast<uint32_t>(sum));
  const double v = (s / 20.0 * diffusion + static_cast<int32_t>(in[y][x])) * evaporation;
  return v < 0 ? 0 : v + 0.5 >= 32767.0 ? 32767 : static_cast<intptr_t>(std::floor(v + 0.5));
}

// Every cell from the cells as they were.
Rows expectedStep(const Rows& in, double diffusion, double evaporation) {
  Rows out = in;
  for (size_t y = 0; y < in.size(); y++)
    for (size_t x = 0; x < in[y].size(); x++) out[y][x] = ruleCell(in, x, y, diffusion, evaporation);
  return out;
}

// The rule on one array, as the rule runs: columns outer, rows inner, each
// cell from the cells as the stores before it left them.
Rows inPlaceStep(Rows cells, double diffusion, double evaporation) {
  for (size_t x = 0; x < cells[0].size(); x++)
    for (size_t y = 0; y < cells.size(); y++) cells[y][x] = ruleCell(cells, x, y, diffusion, evaporation);
  return cells;
}

id diffuser(const Rows& rows, double diffusion, double evaporation) {
  id ca = msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(
      objc_get_class("Diffuse2d"), _obj_globalZone, rows[0].size(), rows.size(), diffusion,
      evaporation);
  intptr_t* cells = msg::getLattice(ca);
  const intptr_t* offsets = msg::getOffsets(ca);
  for (size_t y = 0; y < rows.size(); y++)
    for (size_t x = 0; x < rows[y].size(); x++) cells[offsets[y] + x] = rows[y][x];
  return ca;
}

Rows contents(id ca, const intptr_t* cells) {
  Rows rows(msg::getSizeY(ca), std::vector<intptr_t>(msg::getSizeX(ca)));
  for (unsigned y = 0; y < rows.size(); y++)
    for (unsigned x = 0; x < rows[y].size(); x++) rows[y][x] = cells[msg::getOffsets(ca)[y] + x];
  return rows;
}

struct Step {
  const char* name;
  Rows cells;
  double diffusion, evaporation;
  Rows expected;  // written out where the case is about the numbers
};

const Rows spike = {{0, 0, 0}, {0, 1000, 0}, {0, 0, 0}};

const Step steps[] = {
    {"all zero stays zero", Rows(3, std::vector<intptr_t>(4, 0)), 1.0, 1.0,
     Rows(3, std::vector<intptr_t>(4, 0))},
    {"a spike spreads a fifth and a twentieth", spike, 1.0, 1.0,
     {{50, 200, 50}, {200, 0, 200}, {50, 200, 50}}},
    {"halves round up", {{0, 0, 0}, {0, 10, 0}, {0, 0, 0}}, 1.0, 1.0,
     {{1, 2, 1}, {2, 0, 2}, {1, 2, 1}}},
    {"a corner takes its neighbours across the edges",
     {{900, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 1.0, 1.0,
     {{0, 180, 0, 180}, {180, 45, 0, 45}, {0, 0, 0, 0}, {0, 0, 0, 0}, {180, 45, 0, 45}}},
    {"full stays full", Rows(3, std::vector<intptr_t>(3, 32767)), 1.0, 1.0,
     Rows(3, std::vector<intptr_t>(3, 32767))},
    {"evaporation scales and rounds", Rows(3, std::vector<intptr_t>(3, 32767)), 1.0, 0.99,
     Rows(3, std::vector<intptr_t>(3, 32439))},
    {"rounds up onto the maximum", {{32767, 32767, 32767}, {32767, 32766, 32767}, {32767, 32767, 32767}},
     0.5, 1.0, Rows(3, std::vector<intptr_t>(3, 32767))},
    {"clamps above the maximum", Rows(2, std::vector<intptr_t>(3, 32000)), 1.0, 1.1,
     Rows(2, std::vector<intptr_t>(3, 32767))},
    {"a strong constant goes below zero and clamps", spike, 2.0, 1.0,
     {{100, 400, 100}, {400, 0, 400}, {100, 400, 100}}},
    {"a row is its own neighbour across the edge", {{0, 300, 0, 0, 60}}, 1.0, 1.0, {}},
    {"a single column", {{7000}, {0}, {13}}, 0.7, 0.95, {}},
    // Taller lattices, whose rows are kept while later rows are computed.
    {"a tall column", {{7000}, {0}, {13}, {0}, {500}, {0}}, 0.7, 0.95, {}},
    {"seven rows",
     {{9, 0, 3000, 0}, {0, 20000, 0, 1}, {5, 0, 0, 0}, {0, 0, 777, 0}, {0, 32767, 0, 0}, {4000, 0, 0, 2}, {0, 0, 0, 31000}},
     1.0, 0.99, {}},
    {"sums beyond 32 bits wrap", {{1 << 30, 0, 0}, {0, 0, 0}, {0, 5, int64_t(1) << 33}}, 1.0,
     1.0, {}},
};

class Diffuse2dStep : public testing::TestWithParam<Step> {};

TEST_P(Diffuse2dStep, MatchesTheRuleAndLeavesBothBuffersEqual) {
  const Step& c = GetParam();
  id ca = diffuser(c.cells, c.diffusion, c.evaporation);
  const Rows expected = expectedStep(c.cells, c.diffusion, c.evaporation);
  if (!c.expected.empty()) {
    EXPECT_EQ(expected, c.expected) << "the written-out rule";
  }
  EXPECT_EQ(msg::stepRule(ca), ca);
  EXPECT_EQ(contents(ca, msg::getLattice(ca)), expected);
  EXPECT_EQ(contents(ca, msg::getNewLattice(ca)), expected);
  msg::drop(ca);
}

// Once the pending buffer has been reached between steps, a step writes its
// rows into both buffers, so the update owes no copy: the pending array
// itself (read here without asking for it) already holds the new values,
// and the buffers still alternate.
TEST_P(Diffuse2dStep, WithThePendingBufferInUseBothBuffersGetTheStep) {
  const Step& c = GetParam();
  id ca = diffuser(c.cells, c.diffusion, c.evaporation);
  auto* d = static_cast<DblBuffer2d*>(ca);
  intptr_t* first = msg::getLattice(ca);
  msg::getNewLattice(ca);
  msg::stepRule(ca);
  const Rows expected = expectedStep(c.cells, c.diffusion, c.evaporation);
  EXPECT_EQ(contents(ca, d->newLattice), expected);
  EXPECT_EQ(contents(ca, msg::getLattice(ca)), expected);
  EXPECT_EQ(d->newLattice, first);
  msg::drop(ca);
}

INSTANTIATE_TEST_SUITE_P(Cases, Diffuse2dStep, testing::ValuesIn(steps),
                         [](const testing::TestParamInfo<Step>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; c++)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(Diffuse2d, CreationDefaultsAndEmptyCells) {
  id ca = msg::createBegin(objc_get_class("Diffuse2d"), _obj_globalZone);
  msg::setSizeX_Y(ca, 2, 3);
  ca = msg::createEnd(ca);
  auto* d = static_cast<Diffuse2d*>(ca);
  EXPECT_EQ(d->diffusionConstant, 1.0);
  EXPECT_EQ(d->evaporationRate, 1.0);
  EXPECT_EQ(d->numStates, 32767u);
  EXPECT_EQ(contents(ca, msg::getLattice(ca)), Rows(3, std::vector<intptr_t>(2, 0)));
  EXPECT_EQ(contents(ca, msg::getNewLattice(ca)), Rows(3, std::vector<intptr_t>(2, 0)));
  msg::drop(ca);
}

TEST(Diffuse2d, NewRatesApplyAtTheNextStep) {
  id ca = diffuser(spike, 1.0, 1.0);
  msg::stepRule(ca);
  const Rows once = contents(ca, msg::getLattice(ca));
  msg::setDiffusionConstant(ca, 0.5);
  msg::setEvaporationRate(ca, 0.5);
  msg::stepRule(ca);
  EXPECT_EQ(contents(ca, msg::getLattice(ca)), expectedStep(once, 0.5, 0.5));
  msg::drop(ca);
}

// Deposits made into the pending buffer between steps are not read by the
// step: it computes from the current buffer and overwrites the pending one.
TEST(Diffuse2d, StepReadsOnlyTheCurrentBuffer) {
  id ca = diffuser(spike, 1.0, 1.0);
  msg::putValue_atX_Y(ca, 5000, 0, 0);
  msg::stepRule(ca);
  EXPECT_EQ(contents(ca, msg::getLattice(ca)), expectedStep(spike, 1.0, 1.0));
  msg::drop(ca);
}

// Automata that reach the pending buffer each by another path; none has an
// initial state of its own, and each step ends by sending updateLattice.
template <void (*rule)(Ca2d*)>
struct Rule2d : Ca2d {
  id initializeLattice() { return this; }
  id stepRule() {
    rule(this);
    msg::updateLattice(this);
    return this;
  }
};

// Adds 1 to one cell through the put message, as the model's deposits do.
void bumpThroughPut(Ca2d* ca) { msg::putValue_atX_Y(ca, msg::getValueAtX_Y(ca, 0, 0) + 1, 0, 0); }
// Stores every new cell straight into newLattice.
void countIntoNewLattice(Ca2d* ca) {
  for (size_t i = 0; i < ca->cellCount(); i++) ca->newLattice[i] = ca->lattice[i] + 1;
}
// Adds to one cell of newLattice in place: every other cell is the copy.
void addIntoNewLattice(Ca2d* ca) { ca->newLattice[ca->offsets[1] + 1] += ca->lattice[0] + 1; }

using Bump2d = Rule2d<bumpThroughPut>;
using Count2d = Rule2d<countIntoNewLattice>;
using Sparse2d = Rule2d<addIntoNewLattice>;

REGISTER_CLASS(Bump2d, Ca2d, method<&Bump2d::initializeLattice>(msg::initializeLattice),
               method<&Bump2d::stepRule>(msg::stepRule))
REGISTER_CLASS(Count2d, Ca2d, method<&Count2d::initializeLattice>(msg::initializeLattice),
               method<&Count2d::stepRule>(msg::stepRule))
REGISTER_CLASS(Sparse2d, Ca2d, method<&Sparse2d::initializeLattice>(msg::initializeLattice),
               method<&Sparse2d::stepRule>(msg::stepRule))

id ruleAutomaton(const char* className, void (*registration)(), const Rows& start) {
  if (!objc_lookup_class(className)) registration();
  id ca = msg::createBegin(objc_get_class(className), _obj_globalZone);
  msg::setSizeX_Y(ca, start[0].size(), start.size());
  msg::setNumStates(ca, 2);
  ca = msg::createEnd(ca);
  auto* d = static_cast<DblBuffer2d*>(ca);
  for (size_t y = 0; y < start.size(); y++)
    for (size_t x = 0; x < start[y].size(); x++) d->lattice[d->offsets[y] + x] = start[y][x];
  return ca;
}

// The lattice as the rule has it, buffer by buffer: each update swaps the
// buffers and copies the new current one into the pending one.
struct EagerLattice {
  Rows buffers[2];  // the first is the buffer current at the start
  int current = 0;

  Rows& now() { return buffers[current]; }
  Rows& pending() { return buffers[1 - current]; }
  void update() {
    current = 1 - current;
    pending() = now();
  }
};

struct Automaton {
  const char* name;
  id (*make)(const Rows& start);
  void (*step)(EagerLattice& reference);  // the step on the reference
};

const Automaton automata[] = {
    {"Diffuse2d", [](const Rows& start) { return diffuser(start, 1.0, 0.9); },
     [](EagerLattice& r) {
       r.pending() = expectedStep(r.now(), 1.0, 0.9);
       r.update();
     }},
    {"Bump2d", [](const Rows& start) { return ruleAutomaton("Bump2d", objc_register_Bump2d, start); },
     [](EagerLattice& r) {
       r.pending()[0][0] = r.now()[0][0] + 1;
       r.update();
     }},
    {"Count2d", [](const Rows& start) { return ruleAutomaton("Count2d", objc_register_Count2d, start); },
     [](EagerLattice& r) {
       for (size_t y = 0; y < r.now().size(); y++)
         for (size_t x = 0; x < r.now()[y].size(); x++) r.pending()[y][x] = r.now()[y][x] + 1;
       r.update();
     }},
    {"Sparse2d", [](const Rows& start) { return ruleAutomaton("Sparse2d", objc_register_Sparse2d, start); },
     [](EagerLattice& r) {
       r.pending()[1][1] += r.now()[0][0] + 1;
       r.update();
     }},
};

// Scripts of steps (S), bare updates (U), puts (P), stores into the members
// newLattice (N) and lattice (L), and stores through the pointers kept from
// the start to the then current (C) and pending (K) buffers. Read through
// the members and the kept pointers alone, and again through the messages,
// every buffer holds what a lattice that copies at every update holds.
// The 5 by 5 lattice is odd in width and tall enough for a step to keep
// the pending copy row by row as it goes.
TEST(DoubleBufferedAutomata, EveryPathMatchesALatticeThatCopiesEagerly) {
  const Rows starts[] = {{{0, 0, 0, 0}, {0, 1000, 0, 0}, {0, 0, 0, 40}},
                         {{0, 0, 0, 0, 9}, {0, 1000, 0, 0, 0}, {0, 0, 0, 40, 0}, {7, 0, 0, 0, 0}, {0, 0, 300, 0, 0}}};
  const char* const scripts[] = {"SU", "SUU", "SUUU", "SSUU", "PSUU", "SPUU", "SPU", "UUSUU", "PSPSPS",
                                 "SSSS", "SSNU", "SNSNU", "NNUSNU", "USCU", "SKSK", "CKSUCK", "SULU",
                                 "LUSU", "SSLSU", "SLSL"};
  for (const bool messages : {false, true})
    for (const Rows& start : starts)
      for (const Automaton& automaton : automata)
        for (const char* script : scripts) {
          SCOPED_TRACE(std::string(automaton.name) + " " + script + " width " + std::to_string(start[0].size()) +
                       (messages ? " read through messages" : " read through members"));
          id ca = automaton.make(start);
          auto* d = static_cast<DblBuffer2d*>(ca);
          intptr_t* const keptCurrent = messages ? msg::getLattice(ca) : d->lattice;
          intptr_t* const keptPending = messages ? msg::getNewLattice(ca) : d->newLattice;
          EagerLattice reference{{start, Rows(start.size(), std::vector<intptr_t>(start[0].size(), 0))}};
          for (const char* op = script; *op; op++) {
            switch (*op) {
              case 'S':
                msg::stepRule(ca);
                automaton.step(reference);
                break;
              case 'U':
                msg::updateLattice(ca);
                reference.update();
                break;
              case 'P':
                msg::putValue_atX_Y(ca, 700, 2, 1);
                reference.pending()[1][2] = 700;
                break;
              case 'N':
                d->newLattice[d->offsets[2] + 3] += 7;
                reference.pending()[2][3] += 7;
                break;
              case 'L':
                d->lattice[d->offsets[2] + 2] = 3;
                reference.now()[2][2] = 3;
                break;
              case 'C':
                keptCurrent[d->offsets[0] + 1] += 5;
                reference.buffers[0][0][1] += 5;
                break;
              case 'K':
                keptPending[d->offsets[1]] = 9;
                reference.buffers[1][1][0] = 9;
                break;
            }
            SCOPED_TRACE(std::string("after ") + std::string(script, op + 1));
            EXPECT_EQ(contents(ca, d->lattice), reference.now());
            EXPECT_EQ(contents(ca, d->newLattice), reference.pending());
            EXPECT_EQ(contents(ca, keptCurrent), reference.buffers[0]);
            EXPECT_EQ(contents(ca, keptPending), reference.buffers[1]);
            EXPECT_EQ(d->lattice, reference.current == 0 ? keptCurrent : keptPending);
            EXPECT_TRUE((d->wBuf1 == keptCurrent && d->wBuf2 == keptPending) ||
                        (d->wBuf1 == keptPending && d->wBuf2 == keptCurrent));
            if (messages) {
              EXPECT_EQ(contents(ca, msg::getLattice(ca)), reference.now());
              EXPECT_EQ(contents(ca, msg::getNewLattice(ca)), reference.pending());
            }
          }
          msg::drop(ca);
        }
}

// A subclass's own updateLattice is sent by the diffusion step and finds
// the buffers as the plain rule leaves them: the old cells current, the
// new ones pending.
Rows seenCurrent, seenPending;

struct Watched2d : Diffuse2d {
  id updateLattice() {
    seenCurrent = contents(this, lattice);
    seenPending = contents(this, newLattice);
    return DblBuffer2d::updateLattice();
  }
};

REGISTER_CLASS(Watched2d, Diffuse2d, method<&Watched2d::updateLattice>(msg::updateLattice))

TEST(Diffuse2d, SendsUpdateLatticeToASubclassThatHasItsOwn) {
  if (!objc_lookup_class("Watched2d")) objc_register_Watched2d();
  const Rows start = {{0, 0, 0, 0}, {0, 1000, 0, 0}, {0, 0, 0, 40}, {5, 0, 0, 0}};
  id ca = msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(objc_get_class("Watched2d"),
                                                                         _obj_globalZone, 4, 4, 1.0, 0.9);
  auto* d = static_cast<DblBuffer2d*>(ca);
  for (size_t y = 0; y < start.size(); y++)
    for (size_t x = 0; x < start[y].size(); x++) d->lattice[d->offsets[y] + x] = start[y][x];
  msg::getNewLattice(ca)[0] = 1;
  msg::stepRule(ca);
  const Rows expected = expectedStep(start, 1.0, 0.9);
  EXPECT_EQ(seenCurrent, start);
  EXPECT_EQ(seenPending, expected);
  EXPECT_EQ(contents(ca, d->lattice), expected);
  EXPECT_EQ(contents(ca, d->newLattice), expected);
  msg::drop(ca);
}

// A model's own updateLattice, put into the class tables at run time as a
// category puts a method, in place of the library's: it counts its sends
// and sees the buffers as the plain rule leaves them.
int modelUpdates;

id modelUpdateLattice(id self, SEL) {
  auto* d = static_cast<DblBuffer2d*>(self);
  modelUpdates++;
  seenCurrent = contents(self, d->lattice);
  seenPending = contents(self, d->newLattice);
  return d->DblBuffer2d::updateLattice();
}

// Puts the model's method in, steps twice and exits with 0 when each step
// sent it once, with the buffers and the cells of the plain rule.
[[noreturn]] void stepWithTheModelsUpdate() {
  for (const char* name : {"DblBuffer2d", "Ca2d", "Diffuse2d"})
    sarray_at_put_safe(objc_get_class(name)->dtable, msg::updateLattice.sel->uid, to_imp(modelUpdateLattice));
  Rows cells = {{0, 0, 0, 0}, {0, 1000, 0, 0}, {0, 0, 0, 40}, {5, 0, 0, 0}};
  id ca = diffuser(cells, 1.0, 0.9);
  modelUpdates = 0;
  for (int step = 0; step < 2; step++) {
    const Rows expected = expectedStep(cells, 1.0, 0.9);
    msg::stepRule(ca);
    if (modelUpdates != step + 1 || seenCurrent != cells || seenPending != expected ||
        contents(ca, msg::getLattice(ca)) != expected || contents(ca, msg::getNewLattice(ca)) != expected) {
      std::fprintf(stderr, "step %d: %d sends of the model's updateLattice\n", step, modelUpdates);
      std::exit(1);
    }
    cells = expected;
  }
  std::exit(0);
}

// Put in before any step of the process (a fresh one: threadsafe death
// tests run the program again), the method is sent by every step.
TEST(Diffuse2d, SendsAnUpdateLatticePutIntoTheClassTablesAtRunTime) {
  EXPECT_EXIT(stepWithTheModelsUpdate(), testing::ExitedWithCode(0), "");
}

// Lattices of model cells as rows, and the same cells row after row.
Rows randomRows(std::mt19937_64& bits, unsigned w, unsigned h) {
  Rows rows(h, std::vector<intptr_t>(w));
  for (auto& row : rows)
    for (intptr_t& cell : row) cell = static_cast<intptr_t>(bits() % 32768);
  return rows;
}

// One array given as both the cells and the new cells: every kernel this
// CPU runs gives the rule run in place, on lattices on and off the vector
// widths.
TEST(DiffuseKernels, OneArrayAsBothGetsTheRuleRunInPlace) {
  std::mt19937_64 bits(37);
  for (size_t k = 0; k < diffuseKernelCount; k++) {
    const DiffuseKernel& kernel = diffuseKernels[k];
    if (!kernel.runsHere()) continue;
    for (unsigned w : {1u, 2u, 3u, 5u, 9u, 17u, 41u, 83u})
      for (unsigned h : {1u, 2u, 3u, 6u}) {
        SCOPED_TRACE(std::string(kernel.name) + " " + std::to_string(w) + " by " + std::to_string(h));
        const Rows start = randomRows(bits, w, h);
        std::vector<intptr_t> cells, offsets;
        for (const auto& row : start) {
          offsets.push_back(static_cast<intptr_t>(cells.size()));
          cells.insert(cells.end(), row.begin(), row.end());
        }
        diffuseStep(kernel, false, cells.data(), cells.data(), offsets.data(), w, h, 1.0, 0.9);
        Rows stepped;
        for (unsigned y = 0; y < h; y++) stepped.emplace_back(cells.begin() + y * w, cells.begin() + (y + 1) * w);
        ASSERT_EQ(stepped, inPlaceStep(start, 1.0, 0.9));
      }
  }
}

// Under the kernel named, in a fresh process (threadsafe death tests run
// the program again): a lattice given its pending buffer as its current
// one, and one whose pending buffer was set to its current one, step in
// place, warn that the buffers are no pair, and leave the other buffer as
// it was. Exits with 0 when all holds.
[[noreturn]] void stepOneBufferUnder(const char* kernel) {
  setenv("BROOD_DIFFUSE_KERNEL", kernel, 1);
  bool held = std::strcmp(diffuseKernel().name, kernel) == 0;
  std::mt19937_64 bits(7);
  const Rows start = randomRows(bits, 41, 5);
  for (bool givenPending : {true, false}) {
    id ca = diffuser(start, 1.0, 0.9);
    auto* d = static_cast<DblBuffer2d*>(ca);
    if (givenPending) {
      std::copy_n(d->lattice, d->cellCount(), d->newLattice);
      msg::setLattice(ca, msg::getNewLattice(ca));
    } else {
      d->newLattice = d->lattice;
    }
    const intptr_t* other = d->lattice == d->wBuf1 ? d->wBuf2 : d->wBuf1;
    const Rows otherBefore = contents(ca, other);
    const std::string warned = report::capturedStderr([&] { msg::stepRule(ca); });
    if (warned != report::warning("DblBuffer2d: Sanity check failed when swapping lattice pointers!\n") ||
        d->newLattice != d->lattice || contents(ca, d->lattice) != inPlaceStep(start, 1.0, 0.9) ||
        contents(ca, other) != otherBefore) {
      std::fprintf(stderr, "%s: %s\n", givenPending ? "given the pending buffer" : "pending set to current",
                   warned.c_str());
      held = false;
    }
    msg::drop(ca);
  }
  std::exit(held ? 0 : 1);
}

TEST(Diffuse2d, OneBufferAsBothStepsInPlaceUnderEveryKernel) {
  for (size_t k = 0; k < diffuseKernelCount; k++)
    if (diffuseKernels[k].runsHere()) {
      SCOPED_TRACE(diffuseKernels[k].name);
      EXPECT_EXIT(stepOneBufferUnder(diffuseKernels[k].name), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
