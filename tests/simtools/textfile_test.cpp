/*
 * Tests the text-file objects: OutFile writes strings, numbers and characters in fixed forms, and
 * InFile reads words, lines, numbers and characters back. Each test writes a scratch file through
 * the fixture, opens it by class name with create:setName:, sends its messages and drops the
 * object, which closes the file. A reader answers 1 when it has read and 0 at end of file. Text a
 * reader cannot take, or a write that fails, ends the process with a report that the death tests
 * match against report::error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

#include "simtools/scratch.h"
#include "simtools/simtools.h"
#include "space/report.h"

namespace {

// The class is looked up by name at run time; the answer is nil when the file cannot be opened.
id outFile(const std::string& path) {
  return msg::create_setName(objc_get_class("OutFile"), _obj_globalZone, path.c_str());
}

id inFile(const std::string& path) {
  return msg::create_setName(objc_get_class("InFile"), _obj_globalZone, path.c_str());
}

// Builds a regular expression, not plain text: report::literal guards the fixed parts, and the
// line number varies, so it is matched by [0-9]+.
std::string obsoleteWarning(const char* className) {
  return report::literal(std::string("*** event raised for warning: ObsoleteMessage\n"
                                     "*** function: +[") +
                         className + " create:withName:](), file: " + className +
                         ".cpp, line: ") +
         "[0-9]+\n" +
         report::literal("please use +create:setName: instead\n*** execution continuing...\n");
}

// One writer case: what names the generated test, put sends the messages to the open file, and
// text is the file's exact expected contents.
struct Written {
  const char* what;
  std::function<void(id)> put;
  const char* text;
};

class OutFileFormats : public ScratchDirTest, public testing::WithParamInterface<Written> {};

// The file is dropped before its contents are read, because buffered text reaches the file only at
// the close.
TEST_P(OutFileFormats, WritesExactlyItsForm) {
  id file = outFile(path("out"));
  GetParam().put(file);
  msg::drop(file);
  EXPECT_EQ(contents("out"), GetParam().text);
}

// Doubles are written with a sign and 17 significant digits, so -0.1 shows its nearest double as
// 1.0000000000000001e-01; floats get 8 digits. Each put answers the file, which is what lets
// Chained nest the sends.
INSTANTIATE_TEST_SUITE_P(
    Writers, OutFileFormats,
    testing::Values(
        Written{"String", [](id f) { msg::putString(f, "a b\n"); }, "a b\n"},
        Written{"Int", [](id f) { msg::putInt(f, -42); }, "-42"},
        Written{"Unsigned", [](id f) { msg::putUnsigned(f, 4294967295u); }, "4294967295"},
        Written{"Long", [](id f) { msg::putLong(f, -9000000000L); }, "-9000000000"},
        Written{"UnsignedLong", [](id f) { msg::putUnsignedLong(f, 18446744073709551615ul); },
                "18446744073709551615"},
        Written{"Double", [](id f) { msg::putDouble(f, 2.0); }, " +2.0000000000000000e+00"},
        Written{"NegativeDouble", [](id f) { msg::putDouble(f, -0.1); },
                " -1.0000000000000001e-01"},
        Written{"Float", [](id f) { msg::putFloat(f, 0.5f); }, " +5.0000000e-01"},
        Written{"Char", [](id f) { msg::putChar(f, 'x'); }, "x"},
        Written{"NewLine", [](id f) { msg::putNewLine(f); }, "\n"},
        Written{"Tab", [](id f) { msg::putTab(f); }, "\t"},
        Written{"Chained",
                [](id f) { msg::putTab(msg::putInt(msg::putString(f, "n="), 3)); }, "n=3\t"}),
    [](const testing::TestParamInfo<Written>& info) { return info.param.what; });

using TextFiles = ScratchDirTest;

// Opening replaces the old contents instead of appending to them.
TEST_F(TextFiles, OpeningTruncatesAndDropCloses) {
  write("out", "old contents");
  id file = outFile(path("out"));
  msg::putInt(file, 7);
  msg::drop(file);  // the buffered text reaches the file only when it is closed
  EXPECT_EQ(contents("out"), "7");
}

// /dev/full takes the open and refuses every write: the failure shows
// either at the write that hands whole lines to the file or at the close.
TEST(OutFileDeathTest, WriteFailuresEndTheProcessNamingTheFile) {
  // 65536 characters and a newline, so putString itself hands text to the file and reports the
  // failure, rather than leaving it all to the close.
  const std::string bufferful = std::string(1 << 16, 'x') + "\n";
  const auto full = [](const char* function) {
    return report::error("SaveError", function, "OutFile.cpp",
                         "cannot write the output file /dev/full: No space left on device\n");
  };
  EXPECT_DEATH(msg::putString(outFile("/dev/full"), bufferful.c_str()), full("-[OutFile putString:]"));
  // Each line is 25 characters (24 for the double and 1 for the newline), so the 10000 lines make
  // 250000 characters, and the failure shows inside putDouble before the close.
  EXPECT_DEATH(
      {
        id file = outFile("/dev/full");
        for (int i = 0; i < 10000; i++) msg::putNewLine(msg::putDouble(file, 1.0));
      },
      full("-[OutFile putDouble:]"));
  // A single 7 stays buffered, so only the close made by drop meets the full device.
  EXPECT_DEATH(msg::drop(msg::putInt(outFile("/dev/full"), 7)), full("-[OutFile drop]"));
}

// A path below a directory that does not exist: both classes answer nil and print nothing on
// stderr.
TEST_F(TextFiles, FilesThatCannotBeOpenedAnswerNilSilently) {
  const std::string missing = path("no/such/dir");
  EXPECT_EQ(report::capturedStderr([&] {
              EXPECT_EQ(outFile(missing), nil);
              EXPECT_EQ(inFile(missing), nil);
            }),
            "");
}

// Each open is captured on its own, so each warning can be checked for naming its own class.
TEST_F(TextFiles, CreateWithNameWarnsAndStillOpens) {
  write("in", "5");
  id out = nil, in = nil;
  const std::string outText = report::capturedStderr([&] {
    out = msg::create_withName(objc_get_class("OutFile"), _obj_globalZone, path("out").c_str());
  });
  const std::string inText = report::capturedStderr([&] {
    in = msg::create_withName(objc_get_class("InFile"), _obj_globalZone, path("in").c_str());
  });
  EXPECT_TRUE(std::regex_match(outText, std::regex(obsoleteWarning("OutFile")))) << outText;
  EXPECT_TRUE(std::regex_match(inText, std::regex(obsoleteWarning("InFile")))) << inText;
  ASSERT_NE(out, nil);
  ASSERT_NE(in, nil);
  int value = 0;
  EXPECT_EQ(msg::getInt(in, &value), 1);
  EXPECT_EQ(value, 5);
  msg::putChar(out, 'k');
  msg::drop(out);
  msg::drop(in);
  EXPECT_EQ(contents("out"), "k");
}

// Blanks, including \r and \n, are skipped before a word; the delimiter after it stays unread, as
// the getCharInto of ' ' shows. At end of file the answer is 0 and the word is left empty.
TEST_F(TextFiles, WordsSkipBlanksAndLeaveTheDelimiter) {
  write("in", " \t\r\nalpha beta\ngamma");
  id file = inFile(path("in"));
  char word[32];
  char c;
  EXPECT_EQ(msg::getWord(file, word), 1);
  EXPECT_STREQ(word, "alpha");
  EXPECT_EQ(msg::getCharInto(file, &c), 1);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(msg::getWord(file, word), 1);
  EXPECT_STREQ(word, "beta");
  EXPECT_EQ(msg::getWord(file, word), 1);  // the end of the file ends a word too
  EXPECT_STREQ(word, "gamma");
  EXPECT_EQ(msg::getWord(file, word), 0);
  EXPECT_STREQ(word, "");
  msg::drop(file);
}

// Leading blanks are skipped and trailing ones kept. getLine stops before the newline, so it
// answers an empty line until skipLine consumes that newline.
TEST_F(TextFiles, LinesLeaveTheirNewlineForSkipLine) {
  write("in", "  first line \n\n\tlast");
  id file = inFile(path("in"));
  char line[32];
  EXPECT_EQ(msg::getLine(file, line), 1);
  EXPECT_STREQ(line, "first line ");
  EXPECT_EQ(msg::getLine(file, line), 1);  // still before the same newline
  EXPECT_STREQ(line, "");
  EXPECT_EQ(msg::skipLine(file), 1);
  EXPECT_EQ(msg::getLine(file, line), 1);  // an empty line
  EXPECT_STREQ(line, "");
  EXPECT_EQ(msg::skipLine(file), 1);
  EXPECT_EQ(msg::getLine(file, line), 0);  // the last line has no newline
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(msg::getLine(file, line), 0);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(msg::skipLine(file), 0);
  msg::drop(file);
}

// Each value is read with its own type's conversion, so 4000000000 fits the unsigned and
// -9000000000 the long. At end of file getInt answers 0 and leaves i at -12.
TEST_F(TextFiles, NumbersReadWithTheirConversions) {
  write("in", "-12 4000000000 -9000000000 18446744073709551615 2.5e-3 0.25");
  id file = inFile(path("in"));
  int i = 0;
  unsigned u = 0;
  long l = 0;
  unsigned long ul = 0;
  double d = 0;
  float f = 0;
  EXPECT_EQ(msg::getInt(file, &i), 1);
  EXPECT_EQ(msg::getUnsignedInto(file, &u), 1);
  EXPECT_EQ(msg::getLong(file, &l), 1);
  EXPECT_EQ(msg::getUnsignedLong(file, &ul), 1);
  EXPECT_EQ(msg::getDoubleInto(file, &d), 1);
  EXPECT_EQ(msg::getFloatInto(file, &f), 1);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(l, -9000000000L);
  EXPECT_EQ(ul, 18446744073709551615ul);
  EXPECT_EQ(d, 2.5e-3);
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(msg::getInt(file, &i), 0);  // end of file
  EXPECT_EQ(i, -12);
  msg::drop(file);
}

// What a reader cannot take as read ends the run, naming the file, the
// line it is on and the text; the numbers before it are read.
struct Refused {
  const char* what;
  std::function<int(id)> read;
  std::string text;  // follows a number 7 and a blank line
  const char* function;
  std::string message;  // after the file's name and the line
};

// The message for text refused as a number, quoting the text and naming the C type.
std::string refusedNumber(const std::string& text, const char* type) {
  return "`" + text + "' is not a number of type " + type + "\n";
}

// 300 characters overflow a 256-byte word array; 200 digits exceed the 127-character limit on
// numbers.
const std::string longWord(300, 'w');
const std::string longNumber(200, '1');

using TextFilesDeathTest = TextFiles;

TEST_F(TextFilesDeathTest, TextThatCannotBeReadEndsTheRunNamingFileLineAndText) {
  // Each reader discards its value; only its answer and whether it ends the process matter.
  const auto getInt = [](id f) { int v; return msg::getInt(f, &v); };
  const auto getUnsigned = [](id f) { unsigned v; return msg::getUnsignedInto(f, &v); };
  const auto getLong = [](id f) { long v; return msg::getLong(f, &v); };
  const auto getUnsignedLong = [](id f) { unsigned long v; return msg::getUnsignedLong(f, &v); };
  const auto getDouble = [](id f) { double v; return msg::getDoubleInto(f, &v); };
  const auto getFloat = [](id f) { float v; return msg::getFloatInto(f, &v); };
  // 4294967300 is 2^32 + 4, which is why its case name says it wraps to 4. Overlong text is quoted
  // by its first characters followed by "...". A size of 4 leaves room for 3 characters and the
  // NUL, so "four" is refused and quoted as "fou".
  const Refused cases[] = {
      {"int beyond 32 bits", getInt, "99999999999", "getInt:", refusedNumber("99999999999", "int")},
      {"int that wraps to 4", getInt, "4294967300", "getInt:", refusedNumber("4294967300", "int")},
      {"int one above the largest", getInt, "2147483648", "getInt:", refusedNumber("2147483648", "int")},
      {"int one below the smallest", getInt, "-2147483649", "getInt:", refusedNumber("-2147483649", "int")},
      {"a word for an int", getInt, "abc", "getInt:", refusedNumber("abc", "int")},
      {"digits glued to a word", getInt, "12ab\n", "getInt:", refusedNumber("12ab", "int")},
      {"a real for an int", getInt, "2.5", "getInt:", refusedNumber("2.5", "int")},
      {"a negative unsigned", getUnsigned, "-1", "getUnsigned:", refusedNumber("-1", "unsigned int")},
      {"unsigned beyond 32 bits", getUnsigned, "4294967296", "getUnsigned:",
       refusedNumber("4294967296", "unsigned int")},
      {"long beyond 64 bits", getLong, "9223372036854775808", "getLong:",
       refusedNumber("9223372036854775808", "long")},
      {"unsigned long beyond 64 bits", getUnsignedLong, "18446744073709551616", "getUnsignedLong:",
       refusedNumber("18446744073709551616", "unsigned long")},
      {"a negative unsigned long", getUnsignedLong, "-5", "getUnsignedLong:", refusedNumber("-5", "unsigned long")},
      {"double beyond its range", getDouble, "1e999", "getDouble:", refusedNumber("1e999", "double")},
      {"double beyond its range below", getDouble, "-1e999", "getDouble:", refusedNumber("-1e999", "double")},
      {"a word for a double", getDouble, "thirty", "getDouble:", refusedNumber("thirty", "double")},
      {"float beyond its range", getFloat, "1e39", "getFloat:", refusedNumber("1e39", "float")},
      {"a number longer than any", getInt, longNumber, "getInt:",
       "a number of more than 127 characters does not fit: `" + longNumber.substr(0, 40) + "...'\n"},
      {"a word longer than its array", [](id f) { char name[256]; return msg::getWord(f, name); }, longWord,
       "getWord:", "a word of more than 255 characters does not fit: `" + longWord.substr(0, 40) + "...'\n"},
      {"a word one longer than its buffer", [](id f) { char name[8]; return msg::getWord(f, name, 4); }, "four",
       "getWord:", "a word of more than 3 characters does not fit: `fou...'\n"},
      {"a line longer than its array",
       [](id f) {
         char line[8];
         msg::skipLine(f);  // the rest of the number's line and the blank one
         msg::skipLine(f);
         // The line's two leading blanks are skipped, so "a b c d e" is what is measured against
         // the 7-character limit.
         return msg::getLine(f, line);
       },
       "  a b c d e\nmore", "getLine:", "a line of more than 7 characters does not fit: `a b c d...'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("in", "7\n\n" + c.text);
    const std::string function = "-[InFile " + std::string(c.function) + "]";
    const std::string message = "the input file " + path("in") + ", line 3: " + c.message;
    const std::string expected = report::error("LoadError", function.c_str(), "InFile.cpp", message.c_str());
    // Should the 7 fail to read, the abort prints no matching report and the case fails instead of
    // passing on the wrong error.
    EXPECT_DEATH(
        {
          id file = inFile(path("in"));
          int seven = 0;
          if (msg::getInt(file, &seven) != 1 || seven != 7) std::abort();
          c.read(file);
        },
        expected);
  }
}

// What fits is read whole: the last character of a buffer is its NUL.
TEST_F(TextFiles, TextThatJustFitsIsRead) {
  // Each value sits at its limit: "abc" needs all 4 bytes of word, "defghij" all 8 of line, then
  // the smallest int, the largest unsigned, a float underflow, a hexadecimal real (1 × 2^4 = 16)
  // and infinity.
  write("in", "abc  defghij\n-2147483648 4294967295 1e-50 0x1p4 inf");
  id file = inFile(path("in"));
  char word[4], line[8];
  EXPECT_EQ(msg::getWord(file, word), 1);
  EXPECT_STREQ(word, "abc");
  EXPECT_EQ(msg::getLine(file, line), 1);
  EXPECT_STREQ(line, "defghij");
  EXPECT_EQ(msg::skipLine(file), 1);
  int smallest = 0;
  unsigned largest = 0;
  float tiny = 1;
  double hex = 0, infinite = 0;
  EXPECT_EQ(msg::getInt(file, &smallest), 1);
  EXPECT_EQ(msg::getUnsignedInto(file, &largest), 1);
  EXPECT_EQ(msg::getFloatInto(file, &tiny), 1);
  EXPECT_EQ(msg::getDoubleInto(file, &hex), 1);
  EXPECT_EQ(msg::getDoubleInto(file, &infinite), 1);
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_EQ(smallest, -2147483647 - 1);
  EXPECT_EQ(largest, 4294967295u);
  EXPECT_EQ(tiny, 0.0f);  // too small for a float: read as the nearest one
  EXPECT_EQ(hex, 16.0);
  EXPECT_EQ(infinite, HUGE_VAL);
  msg::drop(file);
}

// A pointer of unknown size still reads, at most InFileUnsizedBufferSize
// bytes; the compiler warns of each such send.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(TextFilesDeathTest, ABarePointerIsFilledUpToTheDocumentedSize) {
  // The first word fills the buffer up to its NUL; the second is one character longer.
  const std::string fits(InFileUnsizedBufferSize - 1, 'f');
  write("in", fits + " " + fits + "g\n");
  id file = inFile(path("in"));
  std::string buffer(InFileUnsizedBufferSize, '\0');
  char* bare = buffer.data();
  EXPECT_EQ(msg::getWord(file, bare), 1);
  EXPECT_EQ(std::string(bare), fits);
  // Death tests run in a child process, so the parent's file still stands before the long second
  // word when getLine is tried; getLine skips the blank and meets the same overlong text.
  EXPECT_DEATH(msg::getWord(file, bare), "a word of more than 255 characters does not fit");
  EXPECT_DEATH(msg::getLine(file, bare), "a line of more than 255 characters does not fit");
  msg::drop(file);
}
#pragma GCC diagnostic pop

// unGetChar pushes 'z' back, so the next read answers it before the 'b' still in the file. At end
// of file the answer is 0 and the character receives EOF converted to char.
TEST_F(TextFiles, CharactersGoBackOntoTheStream) {
  write("in", "ab");
  id file = inFile(path("in"));
  char c = 0;
  EXPECT_EQ(msg::getCharInto(file, &c), 1);
  EXPECT_EQ(c, 'a');
  EXPECT_EQ(msg::unGetChar(file, 'z'), 1);
  EXPECT_EQ(msg::getCharInto(file, &c), 1);
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(msg::getCharInto(file, &c), 1);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(msg::getCharInto(file, &c), 0);
  EXPECT_EQ(c, static_cast<char>(EOF));
  msg::drop(file);
}

}  // namespace
