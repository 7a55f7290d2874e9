// The archive forms of objects: array text, the default make-instance form
// of every object read back by variable name, setting one variable from an
// expression, and making objects and classes from expressions.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "collections/ArchiverNodes.h"
#include "collections/stream_support.h"
#include "defobj/CreateDrop.h"
#include "defobj/archiving_messages.h"
#include "defobj/lispIn.h"
#include "defobj/lisp_array.h"
#include "defobj/module.h"
#include "defobj/setVariableFromExpr.h"
#include "defobj/var_access.h"

namespace {

// A point with two int variables, registered under the names "x" and "y", which are the keywords
// its archive form uses (#:x 1 #:y 2); tests use it as the small object that is written and read
// back, and as the object another variable holds.
struct ArchPoint : CreateDrop {
  int x;
  int y;
};

// Has no variables of its own, so its form has nothing between the type name and the closing
// parenthesis; it also serves as a class of another kind when a test tries to replace a held
// ArchPoint.
struct ArchEmpty : CreateDrop {};

// One variable of every type the archive text carries, and a pointer,
// which archives skip.
struct ArchSample : CreateDrop {
  BOOL flag;
  char letter;
  char digit;
  unsigned short us;
  short ss;
  unsigned ui;
  int si;
  unsigned long ul;
  long sl;
  unsigned long long uq;
  long long sq;
  float f;
  double d;
  long double ld;
  // Set to an ArchPoint by makeSample, so a deep form writes a nested make-instance for it and a
  // shallow form writes nil.
  id child;
  // Left as creation gave it, so it round-trips as nil and shows that an empty object variable may
  // be filled or cleared from an archive.
  id none;
  Class cls;
  const char* text;
  // Left null; like a null string element in an array, it is written as nil and read back as
  // nullptr.
  const char* noText;
  // Two rows of three, six elements in all: an expression for it must be a rank-2 array of exactly
  // six values, in row order.
  int grid[2][3];
  double row[3];
  // Three chars with no terminator, so tests compare it with memcmp, never as a C string.
  char word[3];
  short shorts[3];
  // Written forms leave this pointer out, so a copy keeps nullptr; setting it from an array
  // expression gives it storage holding the elements.
  int* values;
};

// Its only variable is a SEL, which the writer refuses with NotImplemented.
struct ArchSelector : CreateDrop {
  SEL sel;
};

// Makes the object it works with at creation, as a brood makes its zone.
struct ArchMaker : CreateDrop {
  int n;
  id part;

  // Makes part in this object's own zone before finishing creation, so every ArchMaker, including
  // one read from a form, already holds a part before any archived variable is set.
  id createEnd() {
    part = msg::create(objc_get_class("ArchPoint"), getZone());
    return CreateDrop::createEnd();
  }
};

// Stands for a class whose objects need what a run may lack.
struct ArchNeedy : CreateDrop {};

}  // namespace

// Each ivar name given here is the keyword that forms and object_setVariableFromExpr use for that
// variable; ArchMaker also binds its createEnd to the createEnd message.
REGISTER_CLASS(ArchPoint, CreateDrop, ivar(&ArchPoint::x, "x"), ivar(&ArchPoint::y, "y"))
REGISTER_CLASS(ArchEmpty, CreateDrop)
REGISTER_CLASS(ArchSample, CreateDrop,
  ivar(&ArchSample::flag, "flag"), ivar(&ArchSample::letter, "letter"), ivar(&ArchSample::digit, "digit"),
  ivar(&ArchSample::us, "us"), ivar(&ArchSample::ss, "ss"), ivar(&ArchSample::ui, "ui"),
  ivar(&ArchSample::si, "si"), ivar(&ArchSample::ul, "ul"), ivar(&ArchSample::sl, "sl"),
  ivar(&ArchSample::uq, "uq"), ivar(&ArchSample::sq, "sq"), ivar(&ArchSample::f, "f"),
  ivar(&ArchSample::d, "d"), ivar(&ArchSample::ld, "ld"), ivar(&ArchSample::child, "child"),
  ivar(&ArchSample::none, "none"), ivar(&ArchSample::cls, "cls"), ivar(&ArchSample::text, "text"),
  ivar(&ArchSample::noText, "noText"), ivar(&ArchSample::grid, "grid"), ivar(&ArchSample::row, "row"),
  ivar(&ArchSample::word, "word"), ivar(&ArchSample::shorts, "shorts"), ivar(&ArchSample::values, "values"))
REGISTER_CLASS(ArchSelector, CreateDrop, ivar(&ArchSelector::sel, "sel"))
REGISTER_CLASS(ArchMaker, CreateDrop, ivar(&ArchMaker::n, "n"), ivar(&ArchMaker::part, "part"),
               method<&ArchMaker::createEnd>(msg::createEnd))
REGISTER_CLASS(ArchNeedy, CreateDrop)

namespace {

// Registers all six test classes on the first call and then only looks the name up. Tests that
// read a class name from text call this first, so the class is known before lispIn searches for
// it.
Class archClass(const char* name) {
  static bool registered = false;
  if (!registered) {
    objc_register_ArchPoint();
    objc_register_ArchEmpty();
    objc_register_ArchSample();
    objc_register_ArchSelector();
    objc_register_ArchMaker();
    objc_register_ArchNeedy();
    registered = true;
  }
  return objc_get_class(name);
}

// Creates an object of the named class in the global zone and casts it to T; the caller must pass
// the name that matches T.
template <class T>
T* make(const char* name) {
  return static_cast<T*>(msg::create(archClass(name), _obj_globalZone));
}

ArchPoint* makePoint(int x, int y) {
  auto* p = make<ArchPoint>("ArchPoint");
  p->x = x;
  p->y = y;
  return p;
}

// Fills each variable with a value at or near the edge of its type (65535, LONG_MIN, ULLONG_MAX
// and the like), so a round trip that drops or sign-extends bits fails. none, noText and values
// stay as creation left them.
ArchSample* makeSample() {
  auto* s = make<ArchSample>("ArchSample");
  s->flag = YES;
  s->letter = 'A';
  s->digit = '2';
  s->us = 65535;
  s->ss = -300;
  s->ui = 4000000000u;
  s->si = -7;
  s->ul = ULONG_MAX;
  s->sl = LONG_MIN;
  s->uq = ULLONG_MAX;
  s->sq = LLONG_MIN;
  s->f = -2.25f;
  s->d = 0.5;
  s->ld = 1.75L;
  s->child = makePoint(3, 4);
  s->cls = archClass("ArchPoint");
  s->text = "two words";
  const int grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
  std::memcpy(s->grid, grid, sizeof grid);
  s->row[0] = 0.25, s->row[1] = -1.5, s->row[2] = 8;
  s->word[0] = 'o', s->word[1] = 'k', s->word[2] = '!';
  s->shorts[0] = -1, s->shorts[1] = 0, s->shorts[2] = 32767;
  return s;
}

// A deep form writes each object a variable holds as its own nested form; a shallow form writes it
// as nil.
void writeObject(id object, id stream, bool deep) {
  if (deep) msg::lispOutDeep(object, stream);
  else msg::lispOutShallow(object, stream);
}

// Objects are written deep (or shallow) and made again from what was
// written: once through text, once through a node-mode stream.
using Through = std::function<id(id object, bool deep)>;

// Writes the object to text, parses that text back into one expression, and makes a new object
// from the expression.
id throughText(id object, bool deep) {
  return lispIn(_obj_globalZone, readOne(written([&](id s) { writeObject(object, s, deep); })));
}

// Builds the expression nodes directly, with no text in between, so a difference between the two
// routes shows up as a failing route name.
id throughNodes(id object, bool deep) {
  return lispIn(_obj_globalZone, built([&](id s) { writeObject(object, s, deep); }));
}

// Each round-trip test runs once per entry, and the name tags any failure with its route.
const struct {
  const char* name;
  Through through;
} routes[] = {{"text", throughText}, {"nodes", throughNodes}};

// The number after # is the rank, and nested lists give the rows; booleans print as #t and #f.
TEST(LispArray, ReadsAndPrintsBack) {
  EXPECT_EQ(printed(readOne("#2((1 2) (3 4))")), "#2((1 2) (3 4))");
  EXPECT_EQ(printed(readOne("#1(#t #f)")), "#1(#t #f)");
}

// Text writes each double with six decimal places and a D0 marker. The node form keeps the
// dimensions and element values, and printing those nodes must give exactly the same text.
TEST(LispArray, TextAndNodeModeAgree) {
  const double values[2][2][2] = {{{0.5, 1}, {1.5, 2}}, {{-0.5, -1}, {-1.5, -2}}};
  const unsigned dims[] = {2, 2, 2};
  // Rank 3 with dims {2, 2, 2} walks the eight doubles in row order, so the first inner list holds
  // values[0][0][0] and values[0][0][1].
  auto write = [&](id s) { lisp_process_array(3, dims, fcall_type_double, values, s, NO); };
  const std::string text = written(write);
  EXPECT_EQ(text,
            "#3(((0.500000D0 1.000000D0) (1.500000D0 2.000000D0)) "
            "((-0.500000D0 -1.000000D0) (-1.500000D0 -2.000000D0)))");
  id node = built(write);
  EXPECT_EQ(shape(node), "array[2x2x2 type 13: 0.5 1 1.5 2 -0.5 -1 -1.5 -2]");
  EXPECT_EQ(printed(node), text);
}

// Classes print as <Name>, strings print quoted with their blanks, and a null string prints as
// nil. ULLONG_MAX is written as its full unsigned value, not as a negative number.
TEST(LispArray, ElementsOfEachType) {
  const Class classes[] = {archClass("ArchPoint"), archClass("ArchEmpty")};
  const char* strings[] = {"a b", nullptr};
  const unsigned two[] = {2};
  EXPECT_EQ(written([&](id s) { lisp_process_array(1, two, fcall_type_class, classes, s, NO); }),
            "#1(<ArchPoint> <ArchEmpty>)");
  EXPECT_EQ(written([&](id s) { lisp_process_array(1, two, fcall_type_string, strings, s, NO); }),
            "#1(\"a b\" nil)");
  const unsigned long long big[] = {ULLONG_MAX, 0};
  EXPECT_EQ(written([&](id s) { lisp_process_array(1, two, fcall_type_ulonglong, big, s, NO); }),
            "#1(18446744073709551615 0)");
}

// Writing any object with a SEL variable ends the process through the array writer's
// NotImplemented report, so a form never carries a selector.
TEST(LispArrayDeath, SelectorsAreRefused) {
  auto* object = make<ArchSelector>("ArchSelector");
  EXPECT_DEATH(written([&](id s) { msg::lispOutDeep(object, s); }),
               errorReport("NotImplemented", "lisp_output_type", "lisp_array.cpp", "Selectors not supported"));
}

// The empty object shows that the blank after the type is written even when no variables follow;
// shallow and deep forms are the same when there are no object variables.
TEST(ObjectForm, TextHasTwoBlanksAfterTheTypeAndNodesOne) {
  ArchPoint* p = makePoint(1, 2);
  EXPECT_EQ(written([&](id s) { msg::lispOutDeep(p, s); }), "(make-instance 'ArchPoint  #:x 1 #:y 2)");
  EXPECT_EQ(printed(built([&](id s) { msg::lispOutDeep(p, s); })), "(make-instance 'ArchPoint #:x 1 #:y 2)");
  id empty = make<ArchEmpty>("ArchEmpty");
  EXPECT_EQ(written([&](id s) { msg::lispOutShallow(empty, s); }), "(make-instance 'ArchEmpty )");
  msg::drop(p);
  msg::drop(empty);
}

// A deep round trip on both routes must reproduce every registered variable exactly, bring back
// nil and null values as they were, and make a new child with the child's values.
TEST(ObjectForm, EveryTypeRoundTrips) {
  ArchSample* original = makeSample();
  for (const auto& route : routes) {
    auto* copy = static_cast<ArchSample*>(route.through(original, true));
    ASSERT_NE(copy, nullptr) << route.name;
    // The class must match before the casts below read any fields.
    ASSERT_EQ(copy->isa, original->isa) << route.name;
    EXPECT_EQ(copy->flag, YES) << route.name;
    EXPECT_EQ(copy->letter, 'A') << route.name;
    EXPECT_EQ(copy->digit, '2') << route.name;
    EXPECT_EQ(copy->us, 65535) << route.name;
    EXPECT_EQ(copy->ss, -300) << route.name;
    EXPECT_EQ(copy->ui, 4000000000u) << route.name;
    EXPECT_EQ(copy->si, -7) << route.name;
    EXPECT_EQ(copy->ul, ULONG_MAX) << route.name;
    EXPECT_EQ(copy->sl, LONG_MIN) << route.name;
    EXPECT_EQ(copy->uq, ULLONG_MAX) << route.name;
    EXPECT_EQ(copy->sq, LLONG_MIN) << route.name;
    EXPECT_EQ(copy->f, -2.25f) << route.name;
    EXPECT_EQ(copy->d, 0.5) << route.name;
    EXPECT_EQ(copy->ld, 1.75L) << route.name;
    auto* child = static_cast<ArchPoint*>(copy->child);
    ASSERT_NE(child, nullptr) << route.name;
    // A deep copy makes a new child rather than reusing the pointer it was written from.
    EXPECT_NE(child, original->child) << route.name;
    EXPECT_EQ(child->x, 3) << route.name;
    EXPECT_EQ(child->y, 4) << route.name;
    EXPECT_EQ(copy->none, nil) << route.name;
    EXPECT_EQ(copy->cls, original->cls) << route.name;
    EXPECT_STREQ(copy->text, "two words") << route.name;
    EXPECT_EQ(copy->noText, nullptr) << route.name;
    // Arrays are compared as raw bytes, so the doubles in row must come back bit for bit.
    EXPECT_EQ(std::memcmp(copy->grid, original->grid, sizeof copy->grid), 0) << route.name;
    EXPECT_EQ(std::memcmp(copy->row, original->row, sizeof copy->row), 0) << route.name;
    EXPECT_EQ(std::memcmp(copy->word, "ok!", 3), 0) << route.name;
    EXPECT_EQ(std::memcmp(copy->shorts, original->shorts, sizeof copy->shorts), 0) << route.name;
    EXPECT_EQ(copy->values, nullptr) << route.name;
  }
}

// With a shallow form the child comes back nil on both routes, while plain values such as si are
// still carried.
TEST(ObjectForm, ShallowWritesObjectsAsNil) {
  ArchSample* original = makeSample();
  for (const auto& route : routes) {
    auto* copy = static_cast<ArchSample*>(route.through(original, false));
    EXPECT_EQ(copy->child, nil) << route.name;
    EXPECT_EQ(copy->si, -7) << route.name;
  }
}

// Variables not named keep what creation gave them.
TEST(ObjectForm, ReadingSetsOnlyTheNamedVariables) {
  // Registers ArchPoint before reading. The test expects "make-objc" to be accepted like
  // "make-instance", and a form with no variables leaves x and y at what creation gave them.
  archClass("ArchPoint");
  auto* p = static_cast<ArchPoint*>(lispIn(_obj_globalZone, readOne("(make-objc 'ArchPoint #:y 5)")));
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(p->y, 5);
  auto* q = static_cast<ArchPoint*>(lispIn(_obj_globalZone, readOne("(make-instance 'ArchPoint)")));
  EXPECT_EQ(q->x, 0);
  EXPECT_EQ(q->y, 0);
}

// Each writer message adds one keyword and value with a leading blank. The char array case shows a
// digit character written as a numeric escape (#\060), while a letter is written as itself.
TEST(ObjectForm, VariablesWrittenByHand) {
  const unsigned two[] = {2};
  const double reals[] = {0.5, 1};
  const char chars[] = {'a', '0'};
  const struct {
    std::function<void(id object, id stream)> write;
    const char* text;
  } cases[] = {
      {[](id o, id s) { msg::lispSaveStream_Boolean_Value(o, s, "b", YES); }, " #:b #t"},
      {[](id o, id s) { msg::lispSaveStream_Char_Value(o, s, "c", 'z'); }, " #:c #\\z"},
      {[](id o, id s) { msg::lispSaveStream_UnsignedShort_Value(o, s, "n", 65535); }, " #:n 65535"},
      {[](id o, id s) { msg::lispSaveStream_Integer_Value(o, s, "n", -4); }, " #:n -4"},
      {[](id o, id s) { msg::lispSaveStream_UnsignedLongLong_Value(o, s, "n", ULLONG_MAX); },
       " #:n 18446744073709551615"},
      {[](id o, id s) { msg::lispSaveStream_Float_Value(o, s, "x", 0.5f); }, " #:x 0.500000F0"},
      {[&](id o, id s) { msg::lispStoreDoubleArray_Keyword_Rank_Dims_Stream(o, reals, "v", 1, two, s); },
       " #:v #1(0.500000D0 1.000000D0)"},
      {[&](id o, id s) { msg::lispStoreCharArray_Keyword_Rank_Dims_Stream(o, chars, "w", 1, two, s); },
       " #:w #1(#\\a #\\060)"},
  };
  // The object passed to each writer is only the receiver; none of its variables are written.
  id p = makePoint(0, 0);
  for (const auto& c : cases) EXPECT_EQ(written([&](id s) { c.write(p, s); }), c.text);
}

// A value where a keyword belongs, and a keyword with no value after it, both stop reading with
// InvalidArgument from _lispIn:; the base updateArchiver stops with SubclassMustImplement.
TEST(ObjectFormDeath, MalformedVariableLists) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {{"(make-instance 'ArchPoint 5)", "expecting keyword [ArchiverValue_c]"},
               {"(make-instance 'ArchPoint #:x)", "missing value"}};
  archClass("ArchPoint");
  for (const auto& c : cases)
    EXPECT_DEATH(lispIn(_obj_globalZone, readOne(c.text)),
                 errorReport("InvalidArgument", "-[Object(s) _lispIn:]", "Object_s_archiving.cpp", c.message))
        << c.text;
  EXPECT_DEATH(msg::updateArchiver(makePoint(0, 0), nil),
               errorReport("SubclassMustImplement", "-[Object(s) _updateArchiver:]", "Object_s_archiving.cpp",
                           "updateArchiver"));
}

// --- object_setVariableFromExpr ---

ArchSample* freshSample() {
  // Starts each case with a made child (9, 9), a class and a string that are not null, so storing
  // nil or another object changes something a check can see.
  auto* s = make<ArchSample>("ArchSample");
  s->child = makePoint(9, 9);
  s->cls = archClass("ArchEmpty");
  s->text = "old";
  return s;
}

TEST(SetVariableFromExpr, StoresEachKindOfValue) {
  const struct {
    const char* name;
    const char* text;
    std::function<bool(const ArchSample*)> holds;
  } cases[] = {
      // A real goes into an integer variable whole.
      {"si", "80.0D0", [](const ArchSample* s) { return s->si == 80; }},
      {"si", "-3.0", [](const ArchSample* s) { return s->si == -3; }},
      {"us", "3.0F0", [](const ArchSample* s) { return s->us == 3; }},
      {"us", "65535", [](const ArchSample* s) { return s->us == 65535; }},
      {"ss", "-32768", [](const ArchSample* s) { return s->ss == -32768; }},
      {"us", "-0.0", [](const ArchSample* s) { return s->us == 0; }},
      {"ui", "4294967295", [](const ArchSample* s) { return s->ui == 4294967295u; }},
      {"uq", "18446744073709549568.0", [](const ArchSample* s) { return s->uq == 18446744073709549568ull; }},
      {"uq", "-1", [](const ArchSample* s) { return s->uq == ULLONG_MAX; }},
      {"si", "-2147483648.0", [](const ArchSample* s) { return s->si == INT_MIN; }},
      {"uq", "12345678901234567890", [](const ArchSample* s) { return s->uq == 12345678901234567890ull; }},
      {"ul", "18446744073709551615", [](const ArchSample* s) { return s->ul == ULONG_MAX; }},
      // Integers beyond the signed 64 bits go into reals as the numbers they are.
      {"d", "18446744073709551615", [](const ArchSample* s) { return s->d == 18446744073709551615.0; }},
      {"ld", "9223372036854775808", [](const ArchSample* s) { return s->ld == 9223372036854775808.0L; }},
      {"sq", "-9223372036854775808", [](const ArchSample* s) { return s->sq == LLONG_MIN; }},
      {"f", "16777217", [](const ArchSample* s) { return s->f == 16777216.0f; }},
      {"d", "2.5F0", [](const ArchSample* s) { return s->d == 2.5; }},
      {"ld", "7", [](const ArchSample* s) { return s->ld == 7.0L; }},
      {"flag", "#t", [](const ArchSample* s) { return s->flag == YES; }},
      {"letter", "#\\q", [](const ArchSample* s) { return s->letter == 'q'; }},
      {"cls", "<ArchPoint>", [](const ArchSample* s) { return s->cls == archClass("ArchPoint"); }},
      {"cls", "nil", [](const ArchSample* s) { return s->cls == Nil; }},
      {"none", "nil", [](const ArchSample* s) { return s->none == nil; }},
      {"text", "nil", [](const ArchSample* s) { return s->text == nullptr; }},
      {"text", "\"new text\"", [](const ArchSample* s) { return std::strcmp(s->text, "new text") == 0; }},
      {"text", "bare", [](const ArchSample* s) { return std::strcmp(s->text, "bare") == 0; }},
      {"si", "'5", [](const ArchSample* s) { return s->si == 5; }},
      {"si", "(parse)", [](const ArchSample* s) { return s->si == 0; }},
      {"grid", "#2((1 2 3) (4 5 6))", [](const ArchSample* s) { return s->grid[1][2] == 6 && s->grid[0][1] == 2; }},
      {"grid", "(parse)", [](const ArchSample* s) { return s->grid[0][0] == 0 && s->grid[1][2] == 0; }},
      {"row", "#1(1 2 3)", [](const ArchSample* s) { return s->row[0] == 1.0 && s->row[2] == 3.0; }},
      {"shorts", "#1(-32768 0 32767)",
       [](const ArchSample* s) { return s->shorts[0] == -32768 && s->shorts[1] == 0 && s->shorts[2] == 32767; }},
      {"word", "#1(#\\x #\\y #\\z)", [](const ArchSample* s) { return std::memcmp(s->word, "xyz", 3) == 0; }},
      {"values", "#1(10 20 30)",
       [](const ArchSample* s) { return s->values && s->values[0] == 10 && s->values[2] == 30; }},
      {"child", "(make-instance 'ArchPoint #:x 4)",
       [](const ArchSample* s) { return s->child->isa == archClass("ArchPoint") &&
                                        static_cast<ArchPoint*>(s->child)->x == 4; }},
  };
  // Every case gets a new sample, so no case sees values that an earlier case stored.
  for (const auto& c : cases) {
    ArchSample* s = freshSample();
    // Corner elements start at 1, so the grid "(parse)" case, which expects zeros there, proves
    // the whole array was overwritten.
    s->grid[0][0] = s->grid[1][2] = 1;
    // readOne turns the text into one expression node; the setter finds the variable by name,
    // checks kind and range, and then stores the value.
    object_setVariableFromExpr(s, c.name, readOne(c.text));
    EXPECT_TRUE(c.holds(s)) << c.name << " from " << c.text;
  }
}

// A value is stored only when its variable can hold it: nothing is
// narrowed into another value.
TEST(SetVariableFromExprDeath, RefusesValuesOutOfTheRangeOfTheVariable) {
  const std::string huge = "10000000000000000303786028427003666890752.000000D0";  // 1e40
  const struct {
    const char* name;
    std::string text;
    const char* value;
  } cases[] = {
      {"si", "4294967376", "4294967376"},
      {"si", "9223372036854775807", "9223372036854775807"},
      {"si", "-9223372036854775808", "-9223372036854775808"},
      {"si", "2147483648", "2147483648"},
      {"si", huge, "1e+40"},
      {"si", "2147483648.0", "2.14748e+09"},
      {"ui", "-1", "-1"},
      {"ui", "4294967296", "4294967296"},
      {"us", "65536", "65536"},
      {"us", "-1.0", "-1"},
      {"ss", "-32769", "-32769"},
      {"uq", "-1.0", "-1"},
      {"uq", "18446744073709551616.0", "1.84467e+19"},
      {"sq", "9223372036854775808.0", "9.22337e+18"},
      {"f", huge, "1e+40"},
      {"shorts", "#1(1 65536 2)", "65536"},
      {"grid", "#2((1 2 3) (4 5 -2147483649))", "-2147483649"},
      {"values", "#1(1 2 2147483648)", "2147483648"},
      // Integer text beyond the signed 64 bits, kept in their bits.
      {"sq", "18446744073709551615", "18446744073709551615"},
      {"sl", "9223372036854775808", "9223372036854775808"},
      {"si", "18446744073709551615", "18446744073709551615"},
      {"uq", "99999999999999999999", "beyond 64 bits"},
      {"d", "-99999999999999999999", "beyond 64 bits"},
      {"shorts", "#1(1 9223372036854775808 2)", "beyond 9223372036854775807"},
      {"row", "#1(1 18446744073709551615 2)", "beyond 9223372036854775807"},
  };
  // Each value must die with a message that repeats the value as read; integer text beyond 64 bits
  // is named by a phrase instead of a number.
  for (const auto& c : cases) {
    ArchSample* s = freshSample();
    // The line of a value read from text; an array's elements have none.
    const std::string line = c.text[0] == '#' ? "" : " (line 1)";
    const std::string message =
        "value " + std::string(c.value) + " is out of the range of instance variable `" + c.name + "'" + line + "\n";
    EXPECT_DEATH(object_setVariableFromExpr(s, c.name, readOne(c.text)),
                 errorReport("InvalidArgument", "object_setVariableFromExpr", "internal", message))
        << c.name << " from " << c.text;
  }
  // One more sample for the NaN case, which is built as a node because no text can produce it.
  ArchSample* s = freshSample();
  // No text reads as a NaN, and the writer refuses one; a node may still hold it.
  id nan = msg::create(ArchiverValue, _obj_globalZone);
  // A value node made by hand has no line of text, so the expected message ends without " (line
  // ...)".
  msg::setDouble(nan, __builtin_nan(""));
  EXPECT_DEATH(object_setVariableFromExpr(s, "si", nan),
               errorReport("InvalidArgument", "object_setVariableFromExpr", "internal",
                           "value nan is out of the range of instance variable `si'\n"));
}

// A real with a fraction goes into no integer variable, named with the
// line of its text.
TEST(SetVariableFromExprDeath, RefusesRealsWithAFractionForIntegers) {
  // Each case names the variable, the text, the value as the message prints it, and the line it
  // was read from.
  const struct {
    const char* name;
    const char* text;
    const char* value;
    unsigned line;
  } cases[] = {
      {"si", "80.5D0", "80.5", 1},  {"si", "1.9", "1.9", 1},      {"us", "-0.5", "-0.5", 1},
      {"ss", "1.5L0", "1.5", 1},    {"uq", "0.1F0", "0.1", 1},    {"sq", "-2147483648.9", "-2147483648.9", 1},
      {"ul", "1D-7", "1e-07", 1},   {"si", "\n\n 2.25", "2.25", 3},
  };
  for (const auto& c : cases) {
    ArchSample* s = freshSample();
    EXPECT_DEATH(object_setVariableFromExpr(s, c.name, readOne(c.text)),
                 errorReport("InvalidArgument", "object_setVariableFromExpr", "internal",
                             "instance variable `" + std::string(c.name) + "' takes a whole number, not the value " +
                                 c.value + " (line " + std::to_string(c.line) + ")\n"))
        << c.name << " from " << c.text;
  }
}

// An object that a variable holds (one that creation made) may be
// replaced from an archive, but not cleared.
// An object that creation made may be replaced by one of its kind, never
// cleared; a nil, as a shallow form writes every object, leaves it as made.
TEST(SetVariableFromExprDeath, RefusesClearingAnObjectReference) {
  // The held ArchPoint may not be cleared by "(parse)" or replaced by an ArchEmpty. A nil leaves
  // it as made, and an ArchPoint replaces it. The empty none may be cleared and filled freely.
  ArchSample* s = freshSample();
  EXPECT_DEATH(object_setVariableFromExpr(s, "child", readOne("(parse)")),
               errorReport("InvalidArgument", "object_setVariableFromExpr", "internal",
                           "instance variable `child' holds an object that an archive may not clear\n"));
  EXPECT_DEATH(object_setVariableFromExpr(s, "child", readOne("(make-instance 'ArchEmpty)")),
               errorReport("InvalidArgument", "object_setVariableFromExpr", "internal",
                           "instance variable `child' holds an object of class `ArchPoint', which an archive may "
                           "replace only with one of its kind, not a ArchEmpty\n"));
  // Keeps the made child's pointer so the nil case can prove it was left untouched.
  const id made = s->child;
  object_setVariableFromExpr(s, "child", readOne("nil"));
  EXPECT_EQ(s->child, made);
  object_setVariableFromExpr(s, "child", readOne("(make-instance 'ArchPoint #:x 6)"));
  EXPECT_EQ(static_cast<ArchPoint*>(s->child)->x, 6);
  object_setVariableFromExpr(s, "none", readOne("(parse)"));
  EXPECT_EQ(s->none, nil);
  object_setVariableFromExpr(s, "none", readOne("(make-instance 'ArchEmpty)"));
  EXPECT_NE(s->none, nil);
}

// The messages cover a missing name, the wrong kind of value, text where a number or boolean is
// needed, malformed lists, and arrays whose size or rank does not fit the variable.
TEST(SetVariableFromExprDeath, RefusesWhatDoesNotFit) {
  const struct {
    const char* name;
    const char* text;
    std::string message;
  } cases[] = {
      // The name is checked first, whatever the expression.
      {"nope", "5", "Cannot find ivar `nope' (non-existent ivar name in archiver file?)\n"},
      {"nope", "\"x\"", "Cannot find ivar `nope' (non-existent ivar name in archiver file?)\n"},
      {"nope", "#1(1 2)", "Cannot find ivar `nope' (non-existent ivar name in archiver file?)\n"},
      {"nope", "(make-instance 'ArchPoint)", "Cannot find ivar `nope' (non-existent ivar name in archiver file?)\n"},
      {"nope", "#:k", "Cannot find ivar `nope' (non-existent ivar name in archiver file?)\n"},
      {"si", "#t", "for instance variable `si' expected type 7 and got 1\n"},
      {"flag", "1", "for instance variable `flag' expected type 1 and got 11\n"},
      {"text", "5", "for instance variable `text' expected type 17 and got 11\n"},
      {"si", "<ArchPoint>", "for instance variable `si' expected type 7 and got 16\n"},
      {"si", "nil", "for instance variable `si' expected type 7 and got 15\n"},
      {"si", "(make-instance 'ArchPoint)", "for instance variable `si' expected type 7 and got 15\n"},
      {"child", "(make-class 'ArchNever)", "for instance variable `child' expected type 15 and got 16\n"},
      {"si", "\"x\"", "instance variable `si' takes a number, not the text `x'\n"},
      {"flag", "yes", "instance variable `flag' takes #t or #f, not the text `yes'\n"},
      {"child", "word", "instance variable `child' takes an object (make-instance) or nil, not the text `word'\n"},
      {"si", "#:k", "Unknown type `ArchiverKeyword_c'\n"},
      {"si", "(5)", "argument not a string\n"},
      {"si", "(list 1)", "function not make-instance or make-class\n"},
      {"grid", "#1(1 2)", "for instance variable `grid' expected 6 elements and got 2\n"},
      {"si", "#1(1 2)", "instance variable `si' holds one value, not an array\n"},
      {"grid", "5", "instance variable `grid' is an array of 6 elements\n"},
  };
  // Each case runs on a new sample, and its message is checked in full, newline included.
  for (const auto& c : cases) {
    ArchSample* s = freshSample();
    EXPECT_DEATH(object_setVariableFromExpr(s, c.name, readOne(c.text)),
                 errorReport("InvalidArgument", "object_setVariableFromExpr", "internal", c.message))
        << c.name << " from " << c.text;
  }
}

// --- lispIn ---

TEST(LispIn, MakesClassesAtRunTime) {
  // Points the runtime's class lookup at findTypeOrLocalClass, so a class made by make-class can
  // be found by name when a later make-instance names it.
  _objc_lookup_class = findTypeOrLocalClass;
  // Classes made at run time stay for the process: a repeated run makes
  // one of another name.
  static int made = 0;
  // For example, the first run in a process makes ArchWarmth0 and the next makes ArchWarmth1.
  const std::string name = "ArchWarmth" + std::to_string(made++);
  // Each keyword declares one variable: a quoted type name gives a single value, and (array type
  // dims...) gives an array with those dimensions.
  const std::string form = "(make-class '" + name + " #:heat 'int #:grid (array 'double 2 2))";
  const Class warmth = static_cast<Class>(lispIn(_obj_globalZone, readOne(form)));
  ASSERT_NE(warmth, nullptr);
  EXPECT_EQ(warmth->name, name);
  EXPECT_EQ(findTypeOrLocalClass(name.c_str()), warmth);
  id object = lispIn(_obj_globalZone, readOne("(make-instance '" + name + " #:heat 7 #:grid #2((1 2) (3 4)))"));
  ASSERT_EQ(object->isa, warmth);
  // ivar_ptr_for_name finds a variable by its name inside the created object, since the class has
  // no C++ struct to cast to.
  EXPECT_EQ(*static_cast<int*>(ivar_ptr_for_name(object, "heat")), 7);
  // In row order, index 3 of the 2x2 grid is row 1, column 1, which the form set to 4.
  EXPECT_EQ(static_cast<double*>(ivar_ptr_for_name(object, "grid"))[3], 4.0);
  // A class made at run time writes the same form as a registered one, two blanks and D0 doubles
  // included.
  EXPECT_EQ(written([&](id s) { msg::lispOutDeep(object, s); }),
            "(make-instance '" + name + "  #:heat 7 #:grid #2((1.000000D0 2.000000D0) (3.000000D0 4.000000D0)))");
}

// The variables of a class from an archive are of the archive's type names
// and of dimensions a count holds.
TEST(LispInDeath, ClassesRefuseUnknownTypesAndDimensions) {
  // Unknown type names are refused where type names are converted, whether they appear alone or
  // inside array. Dimensions of 0, below 0 or beyond 32 bits are refused when the class is
  // created.
  const struct {
    const char* text;
    const char* function;
    const char* file;
    const char* message;
  } cases[] = {
      {"(make-class 'ArchBadType #:v 'complex)", "fcall_type_for_lisp_type", "fcall_type.cpp",
       "> unknown archive type name `complex'\n"},
      {"(make-class 'ArchBadArray #:v (array 'complex 2))", "fcall_type_for_lisp_type", "fcall_type.cpp",
       "> unknown archive type name `complex'\n"},
      {"(make-class 'ArchWideArray #:v (array 'int 4294967297))", "-[CreatedClass(s) _lispInCreate:]", "Class_s.cpp",
       "> array dimension 4294967297 out of range\n"},
      {"(make-class 'ArchNegativeArray #:v (array 'int 2 -1))", "-[CreatedClass(s) _lispInCreate:]", "Class_s.cpp",
       "> array dimension -1 out of range\n"},
      {"(make-class 'ArchEmptyArray #:v (array 'int 0))", "-[CreatedClass(s) _lispInCreate:]", "Class_s.cpp",
       "> array dimension 0 out of range\n"},
  };
  for (const auto& c : cases)
    EXPECT_DEATH(lispIn(_obj_globalZone, readOne(c.text)), errorReport("InvalidArgument", c.function, c.file, c.message))
        << c.text;
}

// Both a nil expression and the text "nil" give nil rather than an error.
TEST(LispIn, NilGivesNil) {
  EXPECT_EQ(lispIn(_obj_globalZone, nil), nil);
  EXPECT_EQ(lispIn(_obj_globalZone, readOne("nil")), nil);
}

// The first element must be the name make-instance or make-class, the argument must be a quoted
// name, and that name must name a known class, in that order of checks.
TEST(LispInDeath, MalformedExpressions) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {{"\"text\"", "> expr not an archiver list"},
               {"(5 'ArchPoint)", "> makeExprObj not a string"},
               {"(list 'ArchPoint)", "> makeExprObj not \"make-instance\" or \"make-class\" (list)\n"},
               {"(make-instance 5)", "> argument not a string"},
               {"(make-instance)", "> argument not a string"},
               {"(make-instance 'ArchNothing)", "> type `ArchNothing' not found"}};
  for (const auto& c : cases)
    EXPECT_DEATH(lispIn(_obj_globalZone, readOne(c.text)),
                 errorReport("InvalidArgument", "lispIn", "lispIn.cpp", c.message))
        << c.text;
}

// Archive text makes only objects of the creation protocol: the runtime's
// root classes and the registry's module records are refused.
TEST(LispInDeath, RefusesClassesOutsideTheCreationProtocol) {
  // Each of these names exists in the runtime, yet a form naming any of them stops with LoadError
  // instead of making an object.
  for (const char* name : {"Object", "ProgramModule_c", "Module_super_", "Module__defobj_"}) {
    const std::string text = std::string("(make-instance '") + name + " #:x 1)";
    EXPECT_DEATH(lispIn(_obj_globalZone, readOne(text)),
                 errorReport("LoadError", "lispIn", "lispIn.cpp",
                             "> class `" + std::string(name) + "' cannot be created from an archive\n"))
        << name;
  }
}

// A shallow form writes every object as nil: read into a new object it
// gives back the values, and what creation made stays.
TEST(LispIn, AShallowFormReadsBackIntoANewObject) {
  // Reading the form runs ArchMaker's createEnd, so the object already has a part before n is set.
  archClass("ArchMaker");
  auto* maker = static_cast<ArchMaker*>(lispIn(_obj_globalZone, readOne("(make-instance 'ArchMaker #:n 5)")));
  ASSERT_NE(maker->part, nil);
  const std::string shallow = written([&](id stream) { msg::lispOutShallow(maker, stream); });
  EXPECT_EQ(shallow, "(make-instance 'ArchMaker  #:n 5 #:part nil)");
  // The nil that the shallow form wrote for part leaves the part that creation just made, so the
  // new object has a part of its own.
  auto* again = static_cast<ArchMaker*>(lispIn(_obj_globalZone, readOne(shallow)));
  EXPECT_EQ(again->n, 5);
  EXPECT_NE(again->part, nil);
  EXPECT_NE(again->part, maker->part);
}

// A class may need what a run lacks; archives make its objects, and those
// of its subclasses, only while that is there.
TEST(LispInDeath, RefusesClassesWhoseNeedsAreNotMet) {
  // The lambda reads this static flag, so the check it registers sees the change made below
  // without being registered again.
  static BOOL present = NO;
  archClass("ArchNeedy");
  // Registers the check under the class name with a description that the refusal message repeats
  // after "it needs".
  archive_require("ArchNeedy", [] { return present; }, "a test's resource");
  EXPECT_DEATH(lispIn(_obj_globalZone, readOne("(make-instance 'ArchNeedy)")),
               errorReport("LoadError", "lispIn", "lispIn.cpp",
                           "> class `ArchNeedy' cannot be created from an archive: it needs a test's resource\n"));
  present = YES;
  EXPECT_NE(lispIn(_obj_globalZone, readOne("(make-instance 'ArchNeedy)")), nil);
}

TEST(LispIn, ElementReaders) {
  // Each reader takes the next element from the index and checks its kind, so calling them in turn
  // walks the list without explicit next calls.
  id list = readOne("(#t 42 \"name\" #:key)");
  id index = msg::begin(list, _obj_globalZone);
  EXPECT_EQ(lispInBoolean(index), YES);
  EXPECT_EQ(lispInInteger(index), 42);
  EXPECT_STREQ(lispInString(index), "name");
  EXPECT_STREQ(msg::getKeywordName(lispInKeyword(index)), "key");
  msg::drop(index);
}

TEST(LispInDeath, ElementReadersCheckTheKind) {
  const struct {
    std::function<void(id index)> read;
    const char* function;
    const char* message;
  } cases[] = {{[](id i) { lispInBoolean(i); }, "lispInBoolean", "expected ArchiverValue"},
               {[](id i) { msg::next(i), lispInBoolean(i); }, "lispInBoolean", "expected boolean ArchiverValue"},
               {[](id i) { lispInInteger(i); }, "lispInInteger", "expected ArchiverValue"},
               {[](id i) { lispInString(i); }, "lispInString", "expected String"},
               {[](id i) { msg::next(i), lispInKeyword(i); }, "lispInKeyword", "expected ArchiverKeyword"}};
  // Each case gets a fresh index because the readers and msg::next move it; after one next, a
  // reader sees 42 instead of the keyword.
  for (const auto& c : cases) {
    id index = msg::begin(readOne("(#:key 42)"), _obj_globalZone);
    EXPECT_DEATH(c.read(index), errorReport("InvalidArgument", c.function, "lispIn.cpp", c.message)) << c.function;
    msg::drop(index);
  }
}

}  // namespace
