/*
 * Tests for the archive-text reader, the InputStream, and the node kinds it yields. The helpers
 * from stream_support.h drive every case: readOne and readAll parse text, shape renders a tree as
 * a short string, printed and written give text back, and errorReport builds the report a fatal
 * error prints. Most tests are tables of text paired with an expected shape or error, so a new
 * case is one more row. Death tests must match the failing method's name, its source file and its
 * message exactly. Round-trip tests read, print and read again, or write with the stream's cat
 * methods and then read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "collections/archive_depth.h"
#include "stream_support.h"

namespace {

// The reader method named in every report that the reader raises; the warning test and the death
// tests both match against it.
const char* const GetExpr = "-[InputStream(c) _getExpr]";

TEST(InputStream, ReadsEachForm) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"(a . b)", "pair(a b)"},
      {"(cons a b)", "cons(a b)"},
      {"(quote x)", "'x"},
      {"'x", "'x"},
      {"'(3 . 4)", "'pair(ll:3 ll:4)"},
      {"(a . b c)", "(a DOT b c)"},
      {"()", "()"},
      {"(a nil b)", "(a nil b)"},
      {"(make-instance 'Foo #:x 1)", "(make-instance 'Foo #:x ll:1)"},
      {"12", "ll:12"},
      {"-3", "ll:-3"},
      {"1.5", "d:1.5"},
      {"1.500000D0", "d:1.5"},
      {".5", "d:0.5"},
      {"2.0F0", "f:2"},
      {"12F0", "f:12"},
      {"2.0L0", "ld:2"},
      // The type's letter stands where an exponent marker would.
      {"1.5D1", "d:15"},
      {"1D-7", "d:1e-07"},
      {"-2.5F+2", "f:-250"},
      {"12L012", "ld:1.2e+13"},
      {"9223372036854775807", "ll:9223372036854775807"},
      // Unsigned 64-bit values keep their bit pattern.
      {"9223372036854775808", "ll:-9223372036854775808"},
      {"18446744073709551615", "ll:-1"},
      {"1e5", "1e5"},
      {"+3", "+3"},
      {"1.5X0", "1.5X0"},
      {"F0", "F0"},
      {"D1", "D1"},
      {"1.5D", "1.5D"},
      {"1D-", "1D-"},
      {"1D+-1", "1D+-1"},
      {"1D1.5", "1D1.5"},
      {"1D1F0", "1D1F0"},
      {"1.5d1", "1.5d1"},
      {"1.2.3", "1.2.3"},
      {"-", "-"},
      {"-x", "-x"},
      {"name:", "#:name"},
      {"#:name", "#:name"},
      {":name", "#:name"},
      {"#\\A", "char:65"},
      {"#\\101", "char:65"},
      {"#\\060", "char:48"},
      {"#\\4", "char:52"},
      {"#\\ ", "char:32"},
      {"#\\(", "char:40"},
      {"#\\37777777777", "char:-1"},
      {"#t", "#t"},
      {"#f", "#f"},
      {"nil", "nil"},
      {"\"a b\"", "\"a b\""},
      {"\"line\nbreak (x)\"", "\"line\nbreak (x)\""},
      {"<String_c>", "<String_c>"},
      {"<NoSuchClass>", "<nil>"},
      {"#2((1 2) (3 4))", "array[2x2 type 11: 1 2 3 4]"},
      {"#((1 2)(3 4))", "array[2x2 type 11: 1 2 3 4]"},
      {"#1(1.5 2)", "array[2 type 13: 1.5 2]"},
      {"#1(#t #f)", "array[2 type 1: #t #f]"},
      {"#1(#\\a)", "array[1 type 3: 97]"},
      {"; a comment\n(x)", "(x)"},
      {"(a ; within\n b)", "(a b)"},
      {"abc", "abc"},
      {"(x)\n", "(x)"},
  };
  // Each text must read as one expression; the text is streamed into the failure so the failing
  // row can be found.
  for (const auto& c : cases) EXPECT_EQ(shape(readOne(c.text)), c.shape) << c.text;
}

// Blank text and text that is only a trailing comment yield no expressions rather than an error.
TEST(InputStream, ReadsExpressionsInTurnUntilTheEnd) {
  EXPECT_EQ(readAll("").size(), 0u);
  EXPECT_EQ(readAll("  \n\t").size(), 0u);
  EXPECT_EQ(readAll("(x)\n; the last line is a comment").size(), 1u);
  const std::vector<id> exprs = readAll("a (b) \"c\" 4");
  ASSERT_EQ(exprs.size(), 4u);
  EXPECT_EQ(shape(exprs[3]), "ll:4");
}

// A stream built over a node hands back that same node on every call and has no file behind it.
TEST(InputStream, OverANodeAnswersItEveryTime) {
  id node = readOne("(x)");
  id stream = msg::create_setExpr(InputStream, _obj_globalZone, node);
  EXPECT_EQ(msg::getExpr(stream), node);
  EXPECT_EQ(msg::getExpr(stream), node);
  EXPECT_EQ(msg::getFileStream(stream), nullptr);
}

// A number keeps the line of its text, counted from the line the text
// begins on, and an integer how its text stood to the signed 64 bits.
TEST(InputStream, NumbersKeepTheirLineAndRange) {
  const struct {
    const char* text;
    unsigned firstLine;  // 0: not set
    unsigned line;
    int range;
  } cases[] = {
      {"9223372036854775807", 0, 1, IntegerSigned},   {"-9223372036854775808", 0, 1, IntegerSigned},
      {"\n9223372036854775808", 0, 2, IntegerUnsigned}, {"\n\n18446744073709551615", 0, 3, IntegerUnsigned},
      {"; a comment\n7", 0, 2, IntegerSigned},        {"\n 7", 10, 11, IntegerSigned},
      {"(\"a\nb\" 2.5)", 4, 5, -1},                    {"(x\n(y\n'1.5F0))", 0, 3, -1},
  };
  for (const auto& c : cases) {
    // The length comes from strlen, so the terminating NUL is not part of the stream.
    FILE* file = fmemopen(const_cast<char*>(c.text), std::strlen(c.text), "r");
    id stream = msg::create_setFileStream(InputStream, _obj_globalZone, file);
    if (c.firstLine) msg::setFirstLine(stream, c.firstLine);
    // The number is the last of the expression, however deep.
    id number = msg::getExpr(stream);
    while (archiver_list_p(number) || quotedp(number))
      number = quotedp(number) ? msg::getQuotedObject(number) : msg::getLast(number);
    // The file is closed before the checks, so the line and range must already be stored in the
    // node.
    std::fclose(file);
    ASSERT_TRUE(valuep(number)) << c.text;
    EXPECT_EQ(msg::getTextLine(number), c.line) << c.text;
    if (c.range >= 0) {
      EXPECT_EQ(msg::getIntegerRange(number), c.range) << c.text;
    }
  }
}

// Integers out of range warn and go on instead of dying; stderr is captured so the warning text
// can be checked.
TEST(InputStream, WarnsOfIntegersOutOfRange) {
  testing::internal::CaptureStderr();
  // One past the signed range in either direction clamps: twenty nines become LLONG_MAX, and one
  // below LLONG_MIN stays LLONG_MIN.
  EXPECT_EQ(shape(readOne("99999999999999999999")), "ll:" + std::to_string(LLONG_MAX));
  EXPECT_EQ(shape(readOne("-9223372036854775809")), "ll:" + std::to_string(LLONG_MIN));
  // A negative value too large even for the unsigned range is marked IntegerBeyond.
  EXPECT_EQ(msg::getIntegerRange(readOne("-99999999999999999999")), IntegerBeyond);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("*** event raised for warning: WarningMessage\n*** function: " + std::string(GetExpr) +
                        "(), file: InputStream.cpp, line: "),
            std::string::npos);
  EXPECT_NE(report.find("\nCould not convert to long\n*** execution continuing...\n"), std::string::npos) << report;
}

TEST(InputStreamDeath, ReportsMalformedText) {
  // 1001 open parentheses with no closers: the nesting limit is reported, not an unexpected end of
  // file, so the depth check must fire while the reader descends.
  const std::string deep(1001, '(');
  const struct {
    std::string text;
    const char* symbol;
    const char* message;
  } cases[] = {
      {"(cons a)", "InvalidArgument", "cons accepts only two arguments\n"},
      {"(quote)", "InvalidArgument", "quote accepts only one argument\n"},
      {"(quote a b)", "InvalidArgument", "quote accepts only one argument\n"},
      // These two end without a newline; within an archive the reader's note
      // starts a line of its own after them.
      {"(a b", "InvalidArgument", "unexpected EOF"},
      {"'", "InvalidArgument", "unexpected EOF"},
      {"<String_c", "InvalidArgument", "unexpected EOF"},
      {"#", "InvalidArgument", "unexpected EOF"},
      {"#\\", "InvalidArgument", "unexpected EOF"},
      {"#2", "InvalidArgument", "unexpected EOF"},
      {"\"abc", "InvalidArgument", "wrong type\n"},
      {"#x", "InvalidArgument", "Unknown `#' form"},
      {"#true", "InvalidArgument", "Unknown `#' form"},
      {")", "LoadError", "Unexpected character `)'\n"},
      {" . ", "LoadError", "Unexpected character `.'\n"},
      {"')", "LoadError", "Unexpected character `)'\n"},
      {"#2 .", "LoadError", "Unexpected character `.'\n"},
      {deep, "LoadError", "Expression nested deeper than 1000 levels\n"},
      {std::string(1001, '\'') + "x", "LoadError", "Expression nested deeper than 1000 levels\n"},
      {"1" + std::string(400, '0') + ".0", "InvalidArgument", "Could not convert to double\n"},
      {"1" + std::string(40, '0') + "F0", "InvalidArgument", "Could not convert to float\n"},
      {"1F39", "InvalidArgument", "Could not convert to float\n"},
      {"-1D309", "InvalidArgument", "Could not convert to double\n"},
      {"1L4933", "InvalidArgument", "Could not convert to long double\n"},
      {std::string("(list ab\0c)", 11), "LoadError", "> archive text holds a NUL byte\n"},
      {std::string("\"a\0b\"", 5), "LoadError", "> archive text holds a NUL byte\n"},
      {std::string("\0", 1), "LoadError", "> archive text holds a NUL byte\n"},
      {std::string(1 << 20, 'a') + "b", "LoadError", "> token longer than 1048576 bytes\n"},
      {"\"" + std::string(1 << 20, 'a') + "b\"", "LoadError", "> token longer than 1048576 bytes\n"},
  };
  // Each text must kill the process with the report errorReport builds from the symbol, GetExpr,
  // the source file and the message. The number rows rely on the usual limits: 10^39 is beyond
  // float, 10^309 beyond double, and 10^4933 beyond long double. In the token rows, 1<<20 is
  // 1048576 bytes, so the added byte is one past the limit.
  for (const auto& c : cases)
    EXPECT_DEATH(readAll(c.text), errorReport(c.symbol, GetExpr, "InputStream.cpp", c.message)) << c.text;
}

// Text nested the levels deep, one level a line, through each form that
// opens one in turn: a list, a quote and a quote form.
std::string nested(unsigned levels) {
  // List and quote forms each need a closing parenthesis, and the bare quote needs none, hence the
  // i % 3 != 1 test. nested(3) gives "(a\n'\n(quote\nx))".
  const char* const opening[] = {"(a\n", "'\n", "(quote\n"};
  std::string text, closing;
  for (unsigned i = 0; i < levels; i++) {
    text += opening[i % 3];
    if (i % 3 != 1) closing += ')';
  }
  return text + "x" + closing;
}

// As deep as the reader takes, text reads; deeper is refused before the
// reader goes on into it, and a file with a name is named with the line.
TEST(InputStreamDeath, ReadsTextNestedUpToTheLimit) {
  // Text exactly at ArchiveMaxDepth must still read.
  for (unsigned levels : {30u, ArchiveMaxDepth}) EXPECT_NE(readOne(nested(levels)), nil) << levels;
  // A name that a death test's child, run anew, finds too.
  const std::string path = "/tmp/brood-nested-text-" + std::to_string(getuid());
  for (unsigned levels : {ArchiveMaxDepth + 1, 100000u}) {
    // "w+" lets the same handle be written, rewound and then read by the stream.
    FILE* file = std::fopen(path.c_str(), "w+");
    std::fputs(nested(levels).c_str(), file);
    std::rewind(file);
    EXPECT_DEATH(msg::getExpr(msg::create_setFileStream(InputStream, _obj_globalZone, file)),
                 errorReport("LoadError", GetExpr, "InputStream.cpp",
                             "Expression nested deeper than 1000 levels in " + path + ", line 1001\n"))
        << levels;
    std::fclose(file);
  }
  // The scratch file is removed once both depths have been checked.
  unlink(path.c_str());
}

// The type numbers are those the ReadsEachForm shapes show. The first element fixes the array's
// type: #1(1.5 2) reads as type 13, yet in #(1 2.5) the 2.5 is refused in an array of type 11.
TEST(InputStreamDeath, ReportsArraysThatAreNotDenseNumbers) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"#2((1 2) (3))", "Array is not rectangular\n"},
      {"#2((1 2) 3)", "Array is not rectangular\n"},
      {"#2((1 2) (3 (4)))", "Array is not rectangular\n"},
      {"#()", "Array has no elements\n"},
      {"#(a)", "Array element not numeric\n"},
      {"#(1 a)", "Array element not a number\n"},
      {"#(1 2.5)", "Array element of type 13 in an array of type 11\n"},
      {"#(#t 1)", "Array element of type 11 in an array of type 1\n"},
      {"#3 x", "Array elements are not in a list\n"},
  };
  for (const auto& c : cases)
    EXPECT_DEATH(readAll(c.text),
                 errorReport("InvalidArgument", "-[ArchiverArray(c) _setArray:]", "ArchiverArray.cpp", c.message))
        << c.text;
}

// Each target has one more slot than the array has elements, holding 99, and that slot must stay
// 99. Values narrow as in a C conversion: 70000 into 16 bits gives 70000 - 65536 = 4464, and -2 as
// an unsigned gives 4294967294.
TEST(ArchiverArray, ConvertsIntoExactlyItsElementCount) {
  id integers = readOne("#(1 -2 70000)");
  int16_t shorts[4] = {0, 0, 0, 99};
  msg::convertToType_dest(integers, fcall_type_sshort, shorts);
  EXPECT_EQ((std::vector<int16_t>(shorts, shorts + 4)), (std::vector<int16_t>{1, -2, 4464, 99}));
  unsigned words[4] = {0, 0, 0, 99};
  msg::convertToType_dest(integers, fcall_type_uint, words);
  EXPECT_EQ((std::vector<unsigned>(words, words + 4)), (std::vector<unsigned>{1, 4294967294u, 70000, 99}));
  long longs[4] = {0, 0, 0, 99};
  msg::convertToType_dest(integers, fcall_type_slong, longs);
  EXPECT_EQ((std::vector<long>(longs, longs + 4)), (std::vector<long>{1, -2, 70000, 99}));
  double doubles[4] = {0, 0, 0, 99};
  msg::convertToType_dest(integers, fcall_type_double, doubles);
  EXPECT_EQ((std::vector<double>(doubles, doubles + 4)), (std::vector<double>{1, -2, 70000, 99}));
  float floats[3] = {0, 0, 99};
  msg::convertToType_dest(readOne("#(0.5D0 0.25D0)"), fcall_type_float, floats);
  EXPECT_EQ((std::vector<float>(floats, floats + 3)), (std::vector<float>{0.5f, 0.25f, 99}));
  unsigned char bytes[3] = {0, 0, 99};
  msg::convertToType_dest(readOne("#(#\\a #\\b)"), fcall_type_uchar, bytes);
  EXPECT_EQ((std::vector<unsigned char>(bytes, bytes + 3)), (std::vector<unsigned char>{'a', 'b', 99}));
}

// An array of reals is refused for an int target instead of being converted.
TEST(ArchiverArrayDeath, RefusesATargetOfAnotherKind) {
  id reals = readOne("#(1.5 2.5)");
  int ints[2];
  EXPECT_DEATH(msg::convertToType_dest(reals, fcall_type_sint, ints),
               errorReport("InvalidArgument", "-[ArchiverArray(c) _convertToType:dest:]", "ArchiverArray.cpp",
                           "Array of type 13 does not convert to type 7\n"));
}

// 4294967301 is 2^32 + 5, so the 32-bit getters see only the low word, 5, and getLongLong sees the
// whole value.
TEST(ArchiverValue, IntegerGettersTakeTheLowWord) {
  id big = readOne("4294967301");
  EXPECT_EQ(msg::getInteger(big), 5);
  EXPECT_EQ(msg::getUnsigned(big), 5u);
  EXPECT_EQ(msg::getLongLong(big), 4294967301LL);
  EXPECT_EQ(msg::getInteger(readOne("-1")), -1);
}

// A real is refused by the integer getters, not truncated.
TEST(ArchiverValueDeath, IntegerGettersDemandAnInteger) {
  id real = readOne("1.5");
  EXPECT_DEATH(msg::getInteger(real), errorReport("InvalidArgument", "-[ArchiverValue(c) _getInteger]",
                                                  "ArchiverNodes.cpp", "expecting an integer\n"));
  EXPECT_DEATH(msg::getUnsigned(real), errorReport("InvalidArgument", "-[ArchiverValue(c) _getUnsigned]",
                                                   "ArchiverNodes.cpp", "expecting an integer\n"));
}

// Each element's letters come from the predicates that accept it, and the letter strings are
// joined with spaces. The string "cons" answers to both literal_string_p and cons_literal_p, and
// none of these elements answers to symbolp.
TEST(Predicates, ClassifyNodes) {
  id list = readOne("(list cons quote \"cons\" nil 0 #f #:k '(1 . 2) #(1) (x))");
  id index = msg::begin(list, _obj_globalZone);
  std::string kinds;
  // next is called before getLoc is checked, so the loop stops right after the last element and
  // never handles a node past the end.
  for (id node = msg::next(index); msg::getLoc(index) == Member; node = msg::next(index)) {
    std::string k;
    const struct {
      BOOL (*test)(id);
      const char* letter;
    } tests[] = {{stringp, "s"},   {literal_string_p, "L"}, {symbolp, "y"},         {archiver_list_p, "l"},
                 {keywordp, "k"},  {valuep, "v"},           {nil_value_p, "n"},      {arrayp, "a"},
                 {pairp, "p"},     {quotedp, "q"},          {cons_literal_p, "C"},   {list_literal_p, "I"},
                 {quote_literal_p, "Q"}};
    for (const auto& t : tests)
      if (t.test(node)) k += t.letter;
    kinds += (kinds.empty() ? "" : " ") + k;
  }
  msg::drop(index);
  // The nil value is the only value that nil_value_p accepts.
  EXPECT_EQ(kinds, "sI sC sQ sLC vn v v k q a l");
  // Neither nil nor the dot marker counts as a string or a value, but the dot marker is still a
  // symbol.
  for (id nothing : {id(nil), ArchiverDot}) EXPECT_FALSE(stringp(nothing) || valuep(nothing));
  EXPECT_TRUE(symbolp(ArchiverDot));
}

// Text read and printed back is the text that was read, up to blanks.
TEST(InputStream, PrintsBackWhatItRead) {
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"(make-instance 'Point  #:x 1 #:y 2)", "(make-instance 'Point #:x 1 #:y 2)"},
      {"(make-instance 'Foo #:d 2.500000D0 #:f 0.500000F0 #:l 1.000000L0 #:s \"a b\" #:c #\\060 #:b #t #:n nil)",
       nullptr},
      {"(make-instance 'Foo #:k <String_c>)", nullptr},
      {"(list foo (cons 'a 1) (a . b) '(3 . 4) '(5 6))", nullptr},
      {"(make-class 'Foo #:v (array 'double 2 3) #:w 'int)", nullptr},
      {"(parse 1 2)", nullptr},
      {"(list 18446744073709551615)", "(list -1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(readOne(c.text)), c.printed ? c.printed : c.text);
}

// What is read, printed and read again is the same tree, string
// constants and symbols told apart.
TEST(InputStream, ReadsBackWhatItPrinted) {
  // A quoted string constant such as '"two words" must come back as a constant, not as a plain
  // string or a symbol; shape is what tells them apart.
  for (const char* text : {"'\"two words\"", "'\"\"", "'\"a;b\"", "'\"nil\"", "'\"12\"", "'sym", "'a\"b",
                           "\"\"", "\"(x)\"", "\"'q\"", "(list \"two words\" 'x '\"y z\" (cons '\"\" \"\"))",
                           "(make-instance 'Foo #:s '\"two words\" #:t \"#:k\" #:c #\\0 #:d #\\3 #:q #\\\")",
                           "'(\"a b\" . c)", "'(a \"b c\" (d e))", "(list '(x y) '())"}) {
    id first = readOne(text);
    ASSERT_NE(first, nil) << text;
    const std::string again = printed(first);
    EXPECT_EQ(shape(readOne(again)), shape(first)) << text << " printed as " << again;
  }
}

// A class name that no class has reads as the nil class, yet is written
// back as it was read, by the node itself and by a tree the writer built.
TEST(InputStream, WritesBackAClassNameItDoesNotKnow) {
  // Each name must read as a value whose class is Nil, yet both printing paths must write the
  // original text.
  for (const char* text : {"<Frobnitz>", "<nil>", "<>"}) {
    id value = readOne(text);
    ASSERT_TRUE(valuep(value)) << text;
    EXPECT_EQ(msg::getClass(value), Nil) << text;
    EXPECT_EQ(printed(value), text);
    // The same check runs on a tree built by writing the value with lispOutDeep, not only on the
    // node as read.
    EXPECT_EQ(printed(built([value](id s) { msg::lispOutDeep(value, s); })), text);
    msg::drop(value);
  }
}

TEST(InputStreamDeath, PrintingRefusesUnknownForms) {
  // Printing accepts only make-instance, make-class and parse as list heads, and a dot right after
  // a list head is refused.
  const char* const list = "-[ArchiverList(c) _lispOutDeep:]";
  EXPECT_DEATH(printed(readOne("(foo 1)")),
               errorReport("InvalidArgument", list, "ArchiverNodes.cpp",
                           "function not one of make-instance or make-class or parse\n"));
  EXPECT_DEATH(printed(readOne("(list . b c)")),
               errorReport("InvalidArgument", list, "ArchiverNodes.cpp", "expression type not supported\n"));
}

// Every character the writer writes reads back as itself.
TEST(InputStream, ReadsBackEveryCharacter) {
  // All 256 byte values, NUL included, must survive catChar followed by a read.
  for (int code = 0; code < 256; code++) {
    const char c = static_cast<char>(code);
    id value = readOne(written([c](id s) { msg::catChar(s, c); }));
    ASSERT_TRUE(valuep(value)) << code;
    EXPECT_EQ(msg::getChar(value), c) << code;
  }
}

// Strings have no escapes: a backslash is a character like any other, so
// every string the writer can write (one that ends in a backslash too)
// reads back as itself, and a backslash before a double quote does not
// keep the string going (the rest of the words read as symbols).
TEST(InputStream, StringsReadBackWithTheirBackslashes) {
  for (const char* text : {"a\\", "C:\\dir\\", "\\n", "\\\\"}) {
    id string = readOne(written([text](id s) { msg::catString(s, text); }));
    ASSERT_TRUE(literal_string_p(string)) << text;
    EXPECT_STREQ(msg::getC(string), text);
  }
  EXPECT_EQ(shape(readOne("(list \"say \\\"hi\\\" now\")")), "(list \"say \\\" hi\\\" now\")");
}

// The comma expressions write a separator before each value. ULLONG_MAX must read as -1 and 1 <<
// 63 as LLONG_MIN, their signed bit patterns, while catNil and catClass with Nil read back as nil
// and <nil>.
TEST(InputStream, ReadsBackTheWrittenNumbers) {
  const std::string text = written([](id s) {
    msg::catStartList(s);
    msg::catSeparator(s), msg::catLongLong(s, LLONG_MIN);
    msg::catSeparator(s), msg::catUnsignedLongLong(s, ULLONG_MAX);
    msg::catSeparator(s), msg::catUnsignedLong(s, 1UL << 63);
    msg::catSeparator(s), msg::catNil(s);
    msg::catSeparator(s), msg::catClass(s, Nil);
    msg::catEndList(s);
  });
  EXPECT_EQ(shape(readOne(text)), "(list ll:-9223372036854775808 ll:-1 ll:-9223372036854775808 nil <nil>)");
}

}  // namespace
