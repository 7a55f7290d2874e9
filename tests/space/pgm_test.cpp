// Loading lattices from plain-text PGM files, good and bad.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "space/Discrete2d.h"
#include "space/report.h"

namespace {

// The warning that the loader raises, with any line number.
std::string pgmWarning(const std::string& message) {
  // Line numbers appear as N because withoutLines rewrites every "line: <digits>" before the
  // comparison.
  return "*** event raised for warning: WarningMessage\n*** function: -[Discrete2d setDiscrete2d:toFile:](), "
         "file: Discrete2d.cpp, line: N\n" +
         message + "*** execution continuing...\n";
}

// The reports with any source line, and the file named "F".
std::string withoutLines(const std::string& text, const std::string& path) {
  // The path serves as the pattern. Its dot matches any character, the dot itself included, so the
  // literal path is still replaced by F.
  const std::string sourceLines = std::regex_replace(text, std::regex("line: [0-9]+"), "line: N");
  return std::regex_replace(sourceLines, std::regex(path), "F");
}

// What one load leaves: the loader's answer, all six cells afterward, and stderr with lines and
// path normalized.
struct Loaded {
  int result;
  std::vector<intptr_t> cells;
  std::string reports;
};

// Loads the text into a 3 by 2 lattice whose cells all start at 9.
Loaded load(const std::string& text) {
  // mkstemp turns the XXXXXX into a unique name inside path and opens the file; the changed path
  // is used for the load and the unlink.
  char path[] = "/tmp/pgm_testXXXXXX";
  const int fd = mkstemp(path);
  FILE* file = fdopen(fd, "w");
  std::fputs(text.c_str(), file);
  std::fclose(file);
  id lattice = msg::create_setSizeX_Y(objc_get_class("Discrete2d"), _obj_globalZone, 3, 2);
  // A 9 in every cell tells a cell that was never loaded from one the file set to 0.
  msg::fastFillWithValue(lattice, 9);
  Loaded loaded{};
  loaded.reports = withoutLines(
      report::capturedStderr([&] { loaded.result = msg::setDiscrete2d_toFile(lattice, lattice, path); }), path);
  const intptr_t* cells = msg::getLattice(lattice);
  loaded.cells.assign(cells, cells + 6);
  msg::drop(lattice);
  unlink(path);
  return loaded;
}

// What every refused load leaves: all six cells still at 9.
const std::vector<intptr_t> untouched(6, 9);
const std::string notPGM = pgmWarning("File F is not in PGM ascii format. Faking it.\n");

// Why a file is refused, as its report says it.
std::string refused(const std::string& why) { return pgmWarning("PGM file F " + why + ". Nothing read.\n"); }

// The maximum grey value is 255, and the answer is one more, 256.
TEST(PGM, LoadsRowsInOrderAndAnswersTheMaximumPlusOne) {
  const Loaded loaded = load("P2\n3 2\n255\n1 2 3\n4 5 6\n");
  EXPECT_EQ(loaded.result, 256);
  EXPECT_EQ(loaded.cells, (std::vector<intptr_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(loaded.reports, "");
}

// Another magic is read as text all the same; every other fault refuses
// the whole file, naming it and what is wrong, and answers 0.
TEST(PGM, BadFilesAreReported) {
  const struct {
    const char* what;
    const char* text;
    int result;
    std::vector<intptr_t> cells;
    std::string reports;
  } cases[] = {
      {"binary magic", "P5 3 2 255 1 2 3 4 5 6", 256, {1, 2, 3, 4, 5, 6}, notPGM},
      {"other magic", "X2 3 2 255 1 2 3 4 5 6", 256, {1, 2, 3, 4, 5, 6}, notPGM},
      {"empty file", "", 0, untouched, notPGM + refused("ends before its width")},
      {"too few values", "P2 3 2 255 1 2 3 4", 0, untouched, refused("ends after 4 of its 6 values")},
      {"too few values with a last newline", "P2\n3 2\n255\n1 2 3\n\n", 0, untouched,
       refused("ends after 3 of its 6 values")},
      {"truncated header", "P2 3 2", 0, untouched, refused("ends before its maximum grey value")},
      {"text among the values", "P2 3 2 255\n1 x 3", 0, untouched,
       refused("has `x' on line 2 where a value should be")},
      {"digits glued to text", "P2 3 2 255\n\n1 2 3 4 5 6ab", 0, untouched,
       refused("has `6ab' on line 3 where a value should be")},
      {"a long word cut short", "P2 3 2 255 1 2 3 4 5 abcdefghijklmnopqrstuvwxyz", 0, untouched,
       refused("has `abcdefghijklmnopqrst...' on line 1 where a value should be")},
      {"comment line", "P2\n# made by hand\n3 2 255 1 2 3 4 5 6", 0, untouched,
       refused("has `#' on line 2 where its width should be")},
      {"rows and columns swapped", "P2 2 3 255 1 2 3 4 5 6", 0, untouched,
       refused("is 2 by 3, the lattice 3 by 2")},
      {"a width that wraps to 3 in 32 bits", "P2 4294967299 2 255 1 2 3 4 5 6", 0, untouched,
       refused("is 4294967299 by 2, the lattice 3 by 2")},
      {"a width beyond every integer", "P2 99999999999999999999999 2 255 1 2 3 4 5 6", 0, untouched,
       refused("is 9223372036854775807 by 2, the lattice 3 by 2")},
      {"values above the maximum", "P2 3 2 4\n1 2 3\n4 5 60", 0, untouched,
       refused("has the value 5 on line 3, not between 0 and 4")},
      {"a negative value", "P2 3 2 4 1 -2 3 4 0 1", 0, untouched,
       refused("has the value -2 on line 1, not between 0 and 4")},
      {"a zero maximum", "P2 3 2 0 0 0 0 0 0 0", 0, untouched,
       refused("has the maximum grey value 0, not between 1 and 65535")},
      {"a maximum that overflows its successor", "P2 3 2 2147483647 1 2 3 4 5 6", 0, untouched,
       refused("has the maximum grey value 2147483647, not between 1 and 65535")},
      {"more values than cells", "P2 3 2 255 1 2 3 4 5 6 7", 0, untouched,
       refused("has `7' on line 1 after its 6 values")},
      {"text after the values", "P2 3 2 255\n1 2 3\n4 5 6\nend\n", 0, untouched,
       refused("has `end' on line 4 after its 6 values")},
  };
  // Each case loads into a fresh lattice, so no case sees another's cells.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded loaded = load(c.text);
    EXPECT_EQ(loaded.result, c.result);
    EXPECT_EQ(loaded.cells, c.cells);
    EXPECT_EQ(loaded.reports, c.reports);
  }
}

// An unopenable file answers 0 and leaves the cell at 4.
TEST(PGM, AMissingFileLeavesTheLatticeAlone) {
  id lattice = msg::create_setSizeX_Y(objc_get_class("Discrete2d"), _obj_globalZone, 1, 1);
  msg::putValue_atX_Y(lattice, 4, 0, 0);
  int result = -1;
  const std::string reports = withoutLines(report::capturedStderr([&] {
    result = msg::setDiscrete2d_toFile(lattice, lattice, "/nonexistent/dir/image.pgm");
  }), "/nonexistent/dir/image.pgm");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(msg::getValueAtX_Y(lattice, 0, 0), 4);
  EXPECT_EQ(reports, pgmWarning("Cannot open PGM file F. Nothing read.\n"));
  msg::drop(lattice);
}

// A 1 by 1 loader fills a separate 2 by 1 DblBuffer2d target. The maximum 7 makes the answer 8.
// The values 3 and 4 sit in the pending buffer and read as 0 until an update.
TEST(PGM, ADoubleBufferedTargetReceivesTheValuesInItsPendingBuffer) {
  char path[] = "/tmp/pgm_testXXXXXX";
  FILE* file = fdopen(mkstemp(path), "w");
  std::fputs("P2 2 1 7 3 4\n", file);
  std::fclose(file);
  id buffered = msg::create_setSizeX_Y(objc_get_class("DblBuffer2d"), _obj_globalZone, 2, 1);
  id loader = msg::create_setSizeX_Y(objc_get_class("Discrete2d"), _obj_globalZone, 1, 1);
  EXPECT_EQ(msg::setDiscrete2d_toFile(loader, buffered, path), 8);
  EXPECT_EQ(msg::getValueAtX_Y(buffered, 0, 0), 0);
  msg::updateLattice(buffered);
  EXPECT_EQ(msg::getValueAtX_Y(buffered, 0, 0), 3);
  EXPECT_EQ(msg::getValueAtX_Y(buffered, 1, 0), 4);
  msg::drop(buffered);
  msg::drop(loader);
  unlink(path);
}

}  // namespace
