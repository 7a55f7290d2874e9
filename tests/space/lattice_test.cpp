/*
 * Exercises the two-dimensional lattices through their messages. A Discrete2d keeps one word per
 * cell, row after row, behind a table of row offsets. A Grid2d stores objects in cells and can
 * warn when one replaces another. A DblBuffer2d writes into a pending buffer that updateLattice
 * makes current. A Ca2d needs a subclass to fill its lattice when it is created. Each test creates
 * its lattices in the global zone, checks the raw cell arrays beside the messages, and drops what
 * it made; death tests match the text that report::error formats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "defobj/address.h"
#include "space/Ca2d.h"
#include "space/Grid2d.h"
#include "space/space.h"
#include "space/report.h"
#include "support/address_limit.h"

namespace {

// x counts columns and y counts rows: a 3 by 4 lattice has row offsets 0, 3, 6, 9, so each row is
// x words long.
id lattice(const char* className, unsigned x, unsigned y) {
  return msg::create_setSizeX_Y(objc_get_class(className), _obj_globalZone, x, y);
}

// A plain object to put into cells; a cell holding it stores its address.
id anObject() { return msg::create(objc_get_class("BroodObject"), _obj_globalZone); }

// Copies n words from array so that whole arrays compare in one EXPECT_EQ; the array must hold at
// least n words.
std::vector<intptr_t> cells(const intptr_t* array, size_t n) { return {array, array + n}; }

// Cell (x,y) is word offsets[y]+x: (2,1) of a 3-wide lattice is 3+2 = 5, which is where -7 shows
// up. An object put into a cell reads back as its address through getValueAtX_Y.
TEST(Discrete2d, CellsAreWordsRowAfterRowBehindTheOffsetTable) {
  id l = lattice("Discrete2d", 3, 4);
  EXPECT_EQ(msg::getSizeX(l), 3u);
  EXPECT_EQ(msg::getSizeY(l), 4u);
  // A new lattice starts with every cell zero.
  EXPECT_EQ(cells(msg::getLattice(l), 12), std::vector<intptr_t>(12, 0));
  EXPECT_EQ(cells(msg::getOffsets(l), 4), (std::vector<intptr_t>{0, 3, 6, 9}));
  msg::putValue_atX_Y(l, -7, 2, 1);
  EXPECT_EQ(msg::getLattice(l)[5], -7);
  id object = anObject();
  msg::putObject_atX_Y(l, object, 0, 3);
  EXPECT_EQ(msg::getObjectAtX_Y(l, 0, 3), object);
  EXPECT_EQ(msg::getValueAtX_Y(l, 0, 3), reinterpret_cast<intptr_t>(object));
  msg::drop(l);
  msg::drop(object);
}

// Both fills cover the smallest lattice and one with several rows and columns, so no cell is
// skipped at either edge.
TEST(Discrete2d, FillsReachEveryCell) {
  id l = lattice("Discrete2d", 1, 1);
  msg::fillWithValue(l, 5);
  EXPECT_EQ(msg::getValueAtX_Y(l, 0, 0), 5);
  msg::drop(l);
  l = lattice("Discrete2d", 2, 3);
  msg::fastFillWithValue(l, 9);
  EXPECT_EQ(cells(msg::getLattice(l), 6), std::vector<intptr_t>(6, 9));
  msg::drop(l);
}

TEST(Discrete2d, SizeErrors) {
  // A zero in either dimension is refused at createEnd, and a created lattice refuses a new size.
  const std::string zeroSize = report::error(
      "InvalidArgument", "-[Discrete2d createEnd]", "Discrete2d.cpp",
      "invalid size in creation of Discrete2d\n");
  EXPECT_DEATH(lattice("Discrete2d", 0, 3), zeroSize);
  EXPECT_DEATH(lattice("Discrete2d", 3, 0), zeroSize);
  id l = lattice("Discrete2d", 2, 2);
  EXPECT_DEATH(msg::setSizeX_Y(l, 4, 4),
               report::error("InvalidArgument", "-[Discrete2d setSizeX:Y:]", "Discrete2d.cpp",
                             "You cannot reset the grid size after creation.\n"));
  msg::drop(l);
}

// A lattice the process cannot have is refused with its size and bytes,
// not ended in the allocator without a word.
TEST(Discrete2dDeathTest, ALatticeBeyondTheProcessNamesItsSize) {
  if (addressSanitizer) GTEST_SKIP() << "the address sanitizer runs under no address-space limit";
  // 20000 × 20000 is 400,000,000 cells; at 8 bytes a word that is the 3,200,000,000 bytes the
  // report names, well above the 1 GiB limit below.
  const std::string refused =
      report::error("OutOfMemory", "-[Discrete2d allocLattice]", "Discrete2d.cpp",
                    "a lattice of 20000 by 20000 cells needs 3200000000 bytes, more memory than this process can have\n");
  for (const char* className : {"Discrete2d", "DblBuffer2d"}) {
    SCOPED_TRACE(className);
    // EXPECT_DEATH runs its statement in a child process, so the address-space limit binds only
    // that child and later tests keep the whole space.
    EXPECT_DEATH(
        {
          limitAddressSpace(uint64_t(1) << 30);
          lattice(className, 20000, 20000);
        },
        refused);
  }
}

// The copy writes each value through the target's own put, so a DblBuffer2d target receives the
// values in its pending buffer and its current buffer stays zero. The answer is source.
TEST(Discrete2d, CopyGoesThroughTheTargetsPut) {
  id source = lattice("Discrete2d", 2, 3);
  // Cells hold 10 to 15, so each copied value shows which cell it came from.
  for (intptr_t i = 0; i < 6; i++) msg::getLattice(source)[i] = 10 + i;
  id target = lattice("DblBuffer2d", 2, 3);
  EXPECT_EQ(msg::copyDiscrete2d_toDiscrete2d(source, source, target), source);
  EXPECT_EQ(cells(msg::getNewLattice(target), 6), cells(msg::getLattice(source), 6));
  EXPECT_EQ(cells(msg::getLattice(target), 6), std::vector<intptr_t>(6, 0));
  // Also 6 cells, but 3 by 2 rather than 2 by 3: the sizes must match dimension by dimension, not
  // only in count.
  id turned = lattice("Discrete2d", 3, 2);
  EXPECT_DEATH(msg::copyDiscrete2d_toDiscrete2d(source, source, turned),
               report::error("InvalidArgument", "-[Discrete2d copyDiscrete2d:toDiscrete2d:]",
                             "Discrete2d.cpp", "Two Discrete2ds aren't the same size."));
  for (id l : {source, target, turned}) msg::drop(l);
}

// An installed array belongs to whoever installed it: dropping the lattice
// frees only the arrays the lattice allocated (freeing this static array
// would end the process).
TEST(Discrete2d, DropLeavesAnInstalledArrayAlone) {
  static intptr_t foreign[4] = {1, 2, 3, 4};
  for (const char* className : {"Discrete2d", "Grid2d", "DblBuffer2d"}) {
    id l = lattice(className, 2, 2);
    // In a 2 by 2 lattice, (1,1) is word 1·2+1 = 3 of the installed array, which holds 4.
    msg::setLattice(l, foreign);
    EXPECT_EQ(msg::getValueAtX_Y(l, 1, 1), 4);
    msg::drop(l);
  }
  // All three classes have been dropped and the array is still whole.
  EXPECT_EQ(cells(foreign, 4), (std::vector<intptr_t>{1, 2, 3, 4}));
}

// One put into cell (2,1): whether the cell already holds an object, whether nil is put, the
// overwrite-warning setting, and whether a warning is expected from those three.
struct Overwrite {
  bool occupied;
  bool putNil;
  BOOL warnings;
  bool warns;
};

class Grid2dOverwrite : public testing::TestWithParam<Overwrite> {};

// Only an object put over another with warnings on produces a warning. Putting nil over an object,
// putting into an empty cell, or putting with warnings off all stay silent.
TEST_P(Grid2dOverwrite, WarnsOnlyWhenAnObjectReplacesAnother) {
  const Overwrite c = GetParam();
  id grid = lattice("Grid2d", 3, 2);
  id first = anObject(), second = anObject();
  if (c.occupied) msg::putObject_atX_Y(grid, first, 2, 1);
  msg::setOverwriteWarnings(grid, c.warnings);
  id put = c.putNil ? nil : second;
  const std::string text = report::capturedStderr([&] { msg::putObject_atX_Y(grid, put, 2, 1); });
  // formatAddress writes an address into one of these buffers; the two buffers keep both addresses
  // alive while the expected text is built.
  char firstText[AddressTextSize], secondText[AddressTextSize];
  // The warning names the old object, the cell, the new object and the new object's name.
  const std::string expected =
      c.warns ? report::warning(std::string("Grid2d: you're overwriting object ") +
                                formatAddress(firstText, first) + " at (2,1) with object " +
                                formatAddress(secondText, second) + " (" + msg::getName(second) +
                                ").\nGrid2d does not support two objects in one place.\n")
              : "";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(msg::getObjectAtX_Y(grid, 2, 1), put);  // the put happens in every case
  for (id o : {grid, first, second}) msg::drop(o);
}

// The name drops the expected outcome, which follows from the other three fields; for example
// {true, false, YES, true} is named OccupiedPutObjectWarning.
INSTANTIATE_TEST_SUITE_P(Cases, Grid2dOverwrite,
                         testing::Values(Overwrite{false, false, YES, false},
                                         Overwrite{true, true, YES, false},
                                         Overwrite{true, false, YES, true},
                                         Overwrite{true, false, NO, false}),
                         [](const testing::TestParamInfo<Overwrite>& info) {
                           const Overwrite& c = info.param;
                           return std::string(c.occupied ? "Occupied" : "Empty") + (c.putNil ? "PutNil" : "PutObject") +
                                  (c.warnings ? "Warning" : "Quiet");
                         });

// a fills two of the four cells, so filling with b warns twice, once per occupied cell. The fast
// fill then puts a over every cell, b included, without a word.
TEST(Grid2d, FillWarnsPerOccupiedCellFastFillNever) {
  id grid = lattice("Grid2d", 2, 2);
  id a = anObject(), b = anObject();
  msg::putObject_atX_Y(grid, a, 0, 0);
  msg::putObject_atX_Y(grid, a, 1, 1);
  const std::string filled = report::capturedStderr([&] { msg::fillWithObject(grid, b); });
  size_t warnings = 0;
  // Each search starts one past the last match, so every warning is counted once.
  for (size_t at = filled.find("Grid2d: you're overwriting"); at != std::string::npos;
       at = filled.find("Grid2d: you're overwriting", at + 1))
    warnings++;
  EXPECT_EQ(warnings, 2u);
  EXPECT_EQ(report::capturedStderr([&] { msg::fastFillWithObject(grid, a); }), "");
  EXPECT_EQ(msg::getObjectAtX_Y(grid, 1, 0), a);
  for (id o : {grid, a, b}) msg::drop(o);
}

// Word 1 of the pending buffer is cell (1,0). After the first update, the buffers swap and the
// pending one is refilled from the new current one. A second update swaps them back.
TEST(DblBuffer2d, PutsShowOnlyAfterUpdate) {
  id l = lattice("DblBuffer2d", 2, 2);
  EXPECT_EQ(cells(msg::getNewLattice(l), 4), std::vector<intptr_t>(4, 0));
  intptr_t* first = msg::getLattice(l);
  msg::putValue_atX_Y(l, 8, 1, 0);
  // The put has not reached the current buffer yet.
  EXPECT_EQ(msg::getValueAtX_Y(l, 1, 0), 0);
  EXPECT_EQ(msg::getNewLattice(l)[1], 8);
  EXPECT_EQ(msg::updateLattice(l), l);
  EXPECT_EQ(msg::getValueAtX_Y(l, 1, 0), 8);
  EXPECT_NE(msg::getLattice(l), first);
  EXPECT_EQ(cells(msg::getNewLattice(l), 4), cells(msg::getLattice(l), 4));
  msg::updateLattice(l);
  EXPECT_EQ(msg::getLattice(l), first);
  EXPECT_EQ(cells(msg::getNewLattice(l), 4), (std::vector<intptr_t>{0, 8, 0, 0}));
  msg::drop(l);
}

// Each update copies the new current buffer into the pending one, so bare
// updates in a row alternate the buffers and keep both whole.
TEST(DblBuffer2d, BareUpdatesInARowKeepBothBuffersWhole) {
  // One and three updates leave wBuf2 current and two leave wBuf1 current, so wBuf1 is the current
  // buffer at creation. After every count, both buffers hold the single put.
  for (int updates = 1; updates <= 3; updates++) {
    SCOPED_TRACE(updates);
    id l = lattice("DblBuffer2d", 2, 2);
    // The cast reaches the two buffer fields to compare with getLattice.
    auto* d = static_cast<DblBuffer2d*>(l);
    msg::putValue_atX_Y(l, 8, 1, 0);
    for (int i = 0; i < updates; i++) EXPECT_EQ(msg::updateLattice(l), l);
    EXPECT_EQ(msg::getLattice(l), updates % 2 ? d->wBuf2 : d->wBuf1);
    EXPECT_EQ(msg::getValueAtX_Y(l, 1, 0), 8);
    for (const intptr_t* buffer : {msg::getLattice(l), msg::getNewLattice(l)})
      EXPECT_EQ(cells(buffer, 4), (std::vector<intptr_t>{0, 8, 0, 0}));
    msg::drop(l);
  }
}

// The pending buffer holds what the update made current: later writes into
// the current buffer, by a fast fill or through the cell array, stay there.
TEST(DblBuffer2d, WritesToTheCurrentBufferAfterAnUpdateDoNotReachThePendingOne) {
  // Both writers change only the current buffer, setting all four cells to 6.
  const std::pair<const char*, void (*)(id)> writers[] = {
      {"fast fill", [](id l) { msg::fastFillWithValue(l, 6); }},
      {"cell array", [](id l) { std::fill_n(msg::getLattice(l), 4, 6); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    id l = lattice("DblBuffer2d", 2, 2);
    msg::putValue_atX_Y(l, 8, 1, 0);
    msg::updateLattice(l);
    write(l);
    EXPECT_EQ(cells(msg::getLattice(l), 4), std::vector<intptr_t>(4, 6));
    EXPECT_EQ(cells(msg::getNewLattice(l), 4), (std::vector<intptr_t>{0, 8, 0, 0}));
    // The next update makes the pending copy (0,8,0,0) current again, so the 6s are gone.
    msg::updateLattice(l);
    EXPECT_EQ(cells(msg::getLattice(l), 4), (std::vector<intptr_t>{0, 8, 0, 0}));
    msg::drop(l);
  }
}

// The fill lands in the pending buffer and shows only after an update. The fast fill writes the
// current buffer at once and leaves the pending one as the fill left it.
TEST(DblBuffer2d, FillGoesToThePendingBufferFastFillToTheCurrent) {
  id l = lattice("DblBuffer2d", 3, 1);
  msg::fillWithValue(l, 4);
  EXPECT_EQ(cells(msg::getNewLattice(l), 3), std::vector<intptr_t>(3, 4));
  EXPECT_EQ(cells(msg::getLattice(l), 3), std::vector<intptr_t>(3, 0));
  msg::fastFillWithValue(l, 6);
  EXPECT_EQ(cells(msg::getLattice(l), 3), std::vector<intptr_t>(3, 6));
  EXPECT_EQ(cells(msg::getNewLattice(l), 3), std::vector<intptr_t>(3, 4));
  msg::drop(l);
}

// An installed array is neither of the lattice's own buffers, so the update refuses to swap.
// pending[0] is set to 1 so that any copy into or out of the pending buffer would show.
TEST(DblBuffer2d, UpdateWithAForeignArrayWarnsAndChangesNothing) {
  intptr_t foreign[2] = {3, 5};
  id l = lattice("DblBuffer2d", 2, 1);
  intptr_t* pending = msg::getNewLattice(l);
  pending[0] = 1;
  msg::setLattice(l, foreign);
  // answer starts as l, so nil can only come from the update itself.
  id answer = l;
  EXPECT_EQ(report::capturedStderr([&] { answer = msg::updateLattice(l); }),
            report::warning("DblBuffer2d: Sanity check failed when swapping lattice pointers!\n"));
  EXPECT_EQ(answer, nil);
  EXPECT_EQ(msg::getLattice(l), foreign);
  EXPECT_EQ(msg::getNewLattice(l), pending);
  EXPECT_EQ(cells(foreign, 2), (std::vector<intptr_t>{3, 5}));
  EXPECT_EQ(cells(pending, 2), (std::vector<intptr_t>{1, 0}));
  msg::drop(l);
}

// This report carries no function or file, unlike the Discrete2d size error.
TEST(DblBuffer2d, ZeroSize) {
  EXPECT_DEATH(lattice("DblBuffer2d", 0, 2),
               report::error("InvalidCombination", "DblBuffer2d not initialized correctly.\n"));
}

// An automaton that only sets itself up, to reach the abstract step.
struct Fill2d : Ca2d {
  // Ca2d's creation calls this, which is why the cells read 1 right after createEnd. The fast fill
  // writes the current buffer, so no update is needed.
  id initializeLattice() {
    msg::fastFillWithValue(this, 1);
    return this;
  }
};

// Binds initializeLattice to this method, overriding the one Ca2d reports as missing.
REGISTER_CLASS(Fill2d, Ca2d, method<&Fill2d::initializeLattice>(msg::initializeLattice))

id automaton(const char* className, unsigned states) {
  // Built in phases because the number of states can only be set between createBegin and
  // createEnd.
  id ca = msg::createBegin(objc_get_class(className), _obj_globalZone);
  msg::setSizeX_Y(ca, 2, 2);
  msg::setNumStates(ca, states);
  return msg::createEnd(ca);
}

TEST(Ca2d, CreationInitializesAndTheBaseHasNoRules) {
  // The class is registered only when absent, so the test can run more than once in a process.
  if (!objc_lookup_class("Fill2d")) objc_register_Fill2d();
  id ca = automaton("Fill2d", 2);
  EXPECT_EQ(cells(msg::getLattice(ca), 4), std::vector<intptr_t>(4, 1));
  EXPECT_DEATH(msg::stepRule(ca), report::error("SubclassMustImplement", "-[Ca2d stepRule]",
                                                "Ca2d.cpp", "Ca2d: no default step.\n"));
  msg::drop(ca);
  // Zero states is refused by createEnd. Creating Ca2d itself fails because nothing fills its
  // lattice.
  EXPECT_DEATH(automaton("Fill2d", 0),
               report::error("InvalidCombination", "-[Ca2d createEnd]", "Ca2d.cpp",
                             "CA not initialized correctly.\n"));
  EXPECT_DEATH(automaton("Ca2d", 2),
               report::error("SubclassMustImplement", "-[Ca2d initializeLattice]", "Ca2d.cpp",
                             "initializeLattice must be implemented by Ca2d subclass"));
}

}  // namespace
