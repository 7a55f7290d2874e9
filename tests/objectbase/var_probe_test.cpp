// Variable probes: locating variables, reading them as values, numbers
// and text, writing them from values and text, arrays, notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "defobj/address.h"
#include "defobj/test_stream.h"
#include "objectbase/Probe.h"
#include "objectbase/objectbase.h"
#include "objectbase/specimen.h"
#include "space/report.h"

namespace {

// Each test gets a fresh Specimen, which the fixture drops when the test ends.
struct Fixture : testing::Test {
  Specimen* s = newSpecimen();
  ~Fixture() override { msg::drop(s); }
};

using VarProbe = Fixture;

// Reads every scalar type as a number and as text.
TEST_F(VarProbe, ReadsEveryScalarType) {
  s->flag = YES;
  s->letter = 'z';
  s->byte = 200;
  s->small = -3;
  s->usmall = 60000;
  s->number = -42;
  s->unumber = 4000000000u;
  s->wide = -(1L << 40);
  s->uwide = 1UL << 41;
  s->huge = (1LL << 32) + 5;
  s->uhuge = 1ULL << 63;
  s->ratio = 2.5f;
  s->real = -0.125;
  s->extended = 1.0L / 3;
  s->text = "words";
  const struct {
    const char* name;
    int asInt;
    double asDouble;
    const char* text;
  } cases[] = {
      {"flag", 1, 1, "1 '\\1'"},
      {"letter", 'z', 'z', "122 'z'"},
      {"byte", 200, 200, "200 '\\310'"},
      {"small", -3, -3, "-3"},
      {"usmall", 60000, 60000, "60000"},
      {"number", -42, -42, "-42"},
      {"unumber", static_cast<int>(4000000000u), 4000000000.0, "4000000000"},
      {"wide", 0, -1099511627776.0, "-1099511627776"},
      {"uwide", 0, 2199023255552.0, "2199023255552"},
      {"huge", 5, 4294967301.0, "4294967301"},
      {"uhuge", 0, 9223372036854775808.0, "9223372036854775808"},
      {"ratio", 2, 2.5, "2.5"},
      {"real", 0, -0.125, "-0.125"},
      {"extended", 0, static_cast<double>(1.0L / 3), "0.333333"},
  };
  // Character-sized types print as a number plus a quoted character, with octal escapes for
  // unprintables: 1 shows as '\1' and 200 as '\310'. Long double prints with six digits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    id probe = varProbe(c.name);
    EXPECT_EQ(msg::probeAsInt(probe, s), c.asInt);
    EXPECT_DOUBLE_EQ(msg::probeAsDouble(probe, s), c.asDouble);
    EXPECT_EQ(textOf(probe, s), c.text);
    EXPECT_TRUE(msg::getInteractiveFlag(probe));
    msg::drop(probe);
  }
  id probe = varProbe("text");
  EXPECT_EQ(textOf(probe, s), "words");
  // probeAsString returns a new string object, and the caller drops it.
  id string = msg::probeAsString(probe, s);
  EXPECT_STREQ(msg::getC(string), "words");
  msg::drop(string);
  msg::drop(probe);
}

TEST_F(VarProbe, PointerSizedVariablesAtFullSize) {
  Specimen* other = newSpecimen();
  int target = 0;
  s->partner = other;
  s->kind = kidClass();
  s->action = msg::t_half.sel;
  s->pointer = &target;
  s->text = nullptr;
  const struct {
    const char* name;
    const void* value;
    const char* text;
  } cases[] = {
      {"partner", other, "Specimen"},
      {"kind", kidClass(), "Kid"},
      {"text", nullptr, "<NULL>"},
      {"pointer", &target, nullptr},
  };
  char address[AddressTextSize];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    id probe = varProbe(c.name);
    EXPECT_EQ(msg::probeAsPointer(probe, s), c.value);
    EXPECT_EQ(textOf(probe, s), c.text ? c.text : formatAddress(address, c.value));
    msg::drop(probe);
  }
  id probe = varProbe("action");
  EXPECT_EQ(textOf(probe, s), "t_half");
  // probeRaw answers the address of the field inside the object, not its value.
  EXPECT_EQ(msg::probeRaw(probe, s), &s->action);
  msg::drop(probe);
  probe = varProbe("partner");
  EXPECT_EQ(msg::probeObject(probe, s), other);
  msg::drop(probe);
  msg::drop(other);
}

TEST_F(VarProbe, OnlyNumbersAndStringsAreInteractive) {
  for (const char* name : {"partner", "kind", "action", "pointer", "grid", "record"}) {
    id probe = varProbe(name);
    EXPECT_FALSE(msg::getInteractiveFlag(probe)) << name;
    msg::drop(probe);
  }
  id probe = varProbe("text");
  EXPECT_TRUE(msg::getInteractiveFlag(probe));
  // setNonInteractive overrides the flag that the type would otherwise give.
  msg::setNonInteractive(probe);
  EXPECT_FALSE(msg::getInteractiveFlag(probe));
  msg::drop(probe);
}

TEST_F(VarProbe, LocatesTheVariableInItsOwnClass) {
  id probe = varProbe("real");
  EXPECT_STREQ(msg::getProbedVariable(probe), "real");
  EXPECT_STREQ(msg::getProbedType(probe), "d");
  EXPECT_EQ(msg::getProbedClass(probe), specimenClass());
  // The data offset equals the byte distance from the object's start to the field.
  EXPECT_EQ(msg::getDataOffset(probe),
            static_cast<int>(reinterpret_cast<char*>(&s->real) - reinterpret_cast<char*>(s)));
  msg::drop(probe);
  // Kid objects do hold number (a kid's number is read at 765), yet a probe built on Kid does not
  // find it. The lookup searches only the named class's own variables.
  const std::string out = report::capturedStderr([] { EXPECT_EQ(varProbe("number", kidClass()), nil); });
  EXPECT_EQ(out, report::warning("Warning: variable `number' not found\n"));
}

TEST_F(VarProbe, CreationAndSettingMisuse) {
  std::string out = report::capturedStderr([] {
    // Without a variable name, createEnd fails with a warning.
    id probe = msg::createBegin(objc_get_class("VarProbe"), _obj_globalZone);
    msg::setProbedClass(probe, specimenClass());
    EXPECT_EQ(msg::createEnd(probe), nil);
  });
  EXPECT_EQ(out, report::warning("VarProbe object was not properly initialized.\n"));
  out = report::capturedStderr([] {
    id probe = msg::createBegin(objc_get_class("VarProbe"), _obj_globalZone);
    msg::setProbedVariable(probe, "real");
    // A second setProbedVariable warns and answers nil, and the first name stays.
    EXPECT_EQ(msg::setProbedVariable(probe, "number"), nil);
    msg::setProbedClass(probe, specimenClass());
    probe = msg::createEnd(probe);
    EXPECT_STREQ(msg::getProbedVariable(probe), "real");
    msg::setFloatFormat(probe, "%.1f");
    msg::drop(probe);
  });
  EXPECT_EQ(out, report::warning("It is an error to reset the variable\n"));
  id probe = varProbe("number");
  // A float format on an int variable only warns.
  out = report::capturedStderr([&] { msg::setFloatFormat(probe, "%.2f"); });
  EXPECT_EQ(out, report::warning("number is not a float or double\n"));
  msg::drop(probe);
}

TEST_F(VarProbe, RealFormatsAndPrecisions) {
  s->real = 0.1;
  id probe = varProbe("real");
  EXPECT_EQ(textOf(probe, s), "0.1");
  // The third argument asks for the saved form rather than the display form.
  EXPECT_EQ(textOf(probe, s, YES), "0.1");
  msg::setFloatFormat(probe, "%.2f");
  EXPECT_EQ(textOf(probe, s), "0.10");
  // The float format changes only the display text; the saved text still shows 0.1.
  EXPECT_EQ(textOf(probe, s, YES), "0.1");
  msg::drop(probe);

  s->real = 1.0 / 3;
  // These precisions are library-wide. A display of 3 gives "0.333" and a saved precision of 10
  // gives ten digits. They are put back to 6 afterwards because every probe shares them.
  msg::setDisplayPrecision(probeLibrary, 3);
  msg::setSavedPrecision(probeLibrary, 10);
  probe = varProbe("real");
  EXPECT_EQ(textOf(probe, s), "0.333");
  EXPECT_EQ(textOf(probe, s, YES), "0.3333333333");
  msg::drop(probe);
  msg::setDisplayPrecision(probeLibrary, 6);
  msg::setSavedPrecision(probeLibrary, 6);
  EXPECT_EQ(msg::getDisplayPrecision(probeLibrary), 6u);
  EXPECT_EQ(msg::getSavedPrecision(probeLibrary), 6u);
}

TEST_F(VarProbe, CharacterStyles) {
  s->byte = 65;
  id probe = varProbe("byte");
  const struct {
    id* style;
    const char* text;
  } cases[] = {{&DefaultString, "65 'A'"}, {&CharString, "'A'"}, {&IntString, "65"}};
  for (const auto& c : cases) {
    msg::setStringReturnType(probe, *c.style);
    EXPECT_EQ(textOf(probe, s), c.text);
  }
  msg::setStringReturnType(probe, CharString);
  // The parse follows the chosen style: a quoted character under CharString, and a plain number
  // under IntString.
  EXPECT_TRUE(msg::setData_ToString(probe, s, "'B'"));
  EXPECT_EQ(s->byte, 'B');
  msg::setStringReturnType(probe, IntString);
  EXPECT_TRUE(msg::setData_ToString(probe, s, "67"));
  EXPECT_EQ(s->byte, 67);
  msg::drop(probe);
}

TEST_F(VarProbe, WritesFromText) {
  const struct {
    const char* name;
    const char* input;
    const char* text;
  } cases[] = {
      {"flag", "true", "1 '\\1'"},
      {"letter", "-1", "-1 '\\377'"},
      {"byte", "66 'B'", "66 'B'"},
      {"small", "-300", "-300"},
      {"usmall", "65535", "65535"},
      {"number", "123", "123"},
      {"unumber", "4000000000", "4000000000"},
      {"wide", "-5000000000", "-5000000000"},
      {"uwide", "5000000000", "5000000000"},
      {"huge", "4294967301", "4294967301"},
      {"uhuge", "18446744073709551615", "18446744073709551615"},
      {"ratio", "0.5", "0.5"},
      {"real", "2.25", "2.25"},
      {"extended", "0.75", "0.75"},
      {"text", "hello", "hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    id probe = varProbe(c.name);
    EXPECT_TRUE(msg::setData_ToString(probe, s, c.input));
    EXPECT_EQ(textOf(probe, s), c.text);
    msg::drop(probe);
  }
  // The copy is the object's to free; the probe never frees a string it replaces.
  msg::free(_obj_scratchZone, const_cast<char*>(s->text));
  id probe = varProbe("text");
  // "<NULL>", the text shown for a null string, writes a null pointer back.
  EXPECT_TRUE(msg::setData_ToString(probe, s, "<NULL>"));
  EXPECT_EQ(s->text, nullptr);
  msg::drop(probe);
}

// The warning names the variable and its type, so that a model setting
// parameters by name can tell which one refused its text.
TEST_F(VarProbe, BadTextWarnsAndLeavesTheVariable) {
  s->number = 9;
  s->unumber = 8;
  s->real = 7;
  const struct {
    const char* name;
    const char* text;
    const char* type;
  } cases[] = {
      {"number", "abc", "int"},
      {"number", "99999999999", "int"},
      {"unumber", "-1", "unsigned int"},
      {"real", "thirty", "double"},
      {"ratio", "1e39", "float"},
      {"usmall", "70000", "unsigned short"},
      // Variables without a text form refuse text the same way.
      {"partner", "nil", "object"},
      {"grid", "1", "array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    id probe = varProbe(c.name);
    const std::string out = report::capturedStderr([&] { EXPECT_FALSE(msg::setData_ToString(probe, s, c.text)); });
    EXPECT_EQ(out, report::warning(std::string("Error scanning for value in string ") + c.text + " for variable " +
                                   c.name + " of type " + c.type + "\n"));
    msg::drop(probe);
  }
  // None of the refused writes changed the stored values.
  EXPECT_EQ(s->number, 9);
  EXPECT_EQ(s->unumber, 8u);
  EXPECT_EQ(s->real, 7);
}

TEST_F(VarProbe, WritesFromValuesAtTheVariablesSize) {
  Specimen* other = newSpecimen();
  const long long huge = -(1LL << 50);
  const long double extended = 1.0L / 7;
  const Class kind = kidClass();
  const SEL action = msg::t_label.sel;
  const char* text = "set";
  const struct {
    const char* name;
    const void* value;
    const void* field;
    size_t size;
  } cases[] = {
      {"huge", &huge, &s->huge, sizeof huge},
      {"extended", &extended, &s->extended, sizeof extended},
      {"partner", &other, &s->partner, sizeof other},
      {"kind", &kind, &s->kind, sizeof kind},
      {"action", &action, &s->action, sizeof action},
      {"text", &text, &s->text, sizeof text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    id probe = varProbe(c.name);
    // setData_To copies exactly the variable's own size from the pointed value, so each field must
    // match byte for byte.
    msg::setData_To(probe, s, c.value);
    EXPECT_EQ(std::memcmp(c.field, c.value, c.size), 0);
    msg::drop(probe);
  }
  id probe = varProbe("grid");
  // An array cannot be set from a value, and the warning names its type encoding.
  EXPECT_EQ(report::capturedStderr([&] { msg::setData_To(probe, s, &huge); }),
            report::warning("Invalid type `[2[3i]]' to set\n"));
  msg::drop(probe);
  msg::drop(other);
}

TEST_F(VarProbe, WrongKindsOfReadWarn) {
  s->number = 4;
  id probe = varProbe("real");
  // Reading a double as a pointer warns and answers nullptr.
  EXPECT_EQ(report::capturedStderr([&] { EXPECT_EQ(msg::probeAsPointer(probe, s), nullptr); }),
            report::warning("Invalid type `d' to retrieve as a pointer...\n"));
  msg::drop(probe);
  probe = varProbe("number");
  // Reading an int as an object is raised as a WarningMessage event and answers nil.
  EXPECT_EQ(report::capturedStderr([&] { EXPECT_EQ(msg::probeObject(probe, s), nil); }),
            "*** event raised for warning: WarningMessage\nInvalid type `i' to retrieve as an object"
            "*** execution continuing...\n");
  // Reading an int as a pointer is allowed and gives the value itself, 4, as an address.
  EXPECT_EQ(msg::probeAsPointer(probe, s), reinterpret_cast<void*>(4));
  msg::drop(probe);
}

TEST_F(VarProbe, NumbersOfObjectsAndStringsAreCallerErrors) {
  id object = varProbe("partner");
  id text = varProbe("text");
  // Numeric reads of an object or a string, and numeric writes to an object, abort. Each abort
  // names the routine involved.
  EXPECT_DEATH(msg::probeAsInt(object, s), "objc_probe_as_int");
  EXPECT_DEATH(msg::probeAsDouble(text, s), "objc_probe_as_double");
  EXPECT_DEATH(msg::setData_ToDouble(object, s, 1.0), "setData:ToDouble:");
  msg::drop(object);
  msg::drop(text);
}

TEST_F(VarProbe, SafetyRefusesObjectsOfOtherClasses) {
  Listener* stranger = newListener();
  s->number = 5;
  id probe = varProbe("number");
  // With safety on, an object of an unrelated class is refused with a warning. A read answers 0
  // and a text write answers false.
  msg::setSafety(probe);
  EXPECT_EQ(msg::probeAsInt(probe, s), 5);
  const std::string out = report::capturedStderr([&] {
    EXPECT_EQ(msg::probeAsInt(probe, stranger), 0);
    EXPECT_FALSE(msg::setData_ToString(probe, stranger, "1"));
  });
  EXPECT_EQ(out, report::warning("VarProbe for class Specimen tried on class Listener\n") +
                     report::warning("VarProbe for class Specimen tried on class Listener\n"));
  Kid* kid = newKid();
  kid->number = 6;
  // A Kid object passes the safety check, so objects whose class is not the probe's own can still
  // be accepted.
  EXPECT_EQ(msg::probeAsInt(probe, kid), 6);
  msg::unsetSafety(probe);
  msg::drop(probe);
  msg::drop(kid);
  msg::drop(stranger);
}

TEST_F(VarProbe, ArraysHaveRankExtentsAndBaseType) {
  id probe = varProbe("grid");
  // The 2 by 3 int grid gives rank 2, extents {2, 3} and base type "i". Arrays show as "[..]" and
  // structs as "{..}".
  ASSERT_EQ(msg::getRank(probe), 2u);
  EXPECT_EQ(std::vector<unsigned>(msg::getDims(probe), msg::getDims(probe) + 2), (std::vector<unsigned>{2, 3}));
  EXPECT_STREQ(msg::getBaseType(probe), "i");
  EXPECT_EQ(textOf(probe, s), "[..]");
  msg::drop(probe);
  probe = varProbe("record");
  EXPECT_EQ(textOf(probe, s), "{..}");
  msg::drop(probe);
  // A variable whose type cannot be probed still yields a probe. It warns and reports rank 0 with
  // base type "v".
  const std::string out = report::capturedStderr([&] { probe = varProbe("records"); });
  EXPECT_EQ(out, report::warning("Probing of unions and structs not supported.\n"
                                 "[class: `Specimen', variable: `records']\n"));
  EXPECT_EQ(msg::getRank(probe), 0u);
  EXPECT_STREQ(msg::getBaseType(probe), "v");
  msg::drop(probe);
}

// The callbacks append entries here. Each test clears it before a walk.
std::vector<std::string> visited;

// Each entry is the indices followed by the value, all joined by commas, e.g. "1,2,50".
void visitInt(unsigned rank, unsigned* indices, int value) {
  std::string entry;
  for (unsigned i = 0; i < rank; i++) entry += std::to_string(indices[i]) + ",";
  visited.push_back(entry + std::to_string(value));
}

void visitDouble(unsigned rank, unsigned* indices, double value) {
  // Doubles are scaled by 10 and truncated to fit the int entry, so 0.5 is recorded as 5.
  visitInt(rank, indices, static_cast<int>(value * 10));
}

// Elements are read by their own type, whatever the walk asks for.
TEST_F(VarProbe, IteratesArraysWithTheirIndices) {
  // The grid is filled row by row: i / 3 is the row, i % 3 the column, and the value is 10 * i.
  for (int i = 0; i < 6; i++) s->grid[i / 3][i % 3] = 10 * i;
  for (int i = 0; i < 4; i++) s->series[i] = i + 0.5;
  id grid = varProbe("grid");
  id series = varProbe("series");
  visited.clear();
  msg::iterateAsInteger_using(grid, s, visitInt);
  EXPECT_EQ(visited, (std::vector<std::string>{"0,0,0", "0,1,10", "0,2,20", "1,0,30", "1,1,40", "1,2,50"}));
  visited.clear();
  msg::iterateAsDouble_using(series, s, visitDouble);
  EXPECT_EQ(visited, (std::vector<std::string>{"0,5", "1,15", "2,25", "3,35"}));
  visited.clear();
  msg::iterateAsDouble_using(grid, s, visitDouble);
  // The int grid walked as doubles gives 50 scaled to 500 for the last element.
  EXPECT_EQ(visited.back(), "1,2,500");
  visited.clear();
  msg::iterateAsInteger_using(series, s, visitInt);
  // The double series walked as ints truncates: 0.5 gives 0 and 1.5 gives 1.
  EXPECT_EQ(visited, (std::vector<std::string>{"0,0", "1,1", "2,2", "3,3"}));
  msg::drop(grid);
  msg::drop(series);
}

TEST_F(VarProbe, WritesAreToldToEveryTargetOnce) {
  Listener* first = newListener();
  Listener* second = newListener();
  id probe = varProbe("number");
  msg::setObjectToNotify(probe, first);
  EXPECT_EQ(msg::getObjectToNotify(probe), first);
  // A second target turns the single target into a collection. Adding first again is not counted
  // twice, so the collection holds first and then second.
  msg::setObjectToNotify(probe, second);
  msg::setObjectToNotify(probe, first);
  id targets = msg::getObjectToNotify(probe);
  ASSERT_EQ(msg::getCount(targets), 2u);
  EXPECT_EQ(msg::getFirst(targets), first);
  EXPECT_EQ(msg::getLast(targets), second);

  EXPECT_TRUE(msg::setData_ToString(probe, s, "17"));
  const int value = 18;
  msg::setData_To(probe, s, &value);
  for (Listener* l : {first, second}) {
    // Two writes, one from text and one from a value, give two notifications per listener. Each
    // records the probe, variable, type and the data pointer of the last write.
    EXPECT_EQ(l->heard, 2);
    EXPECT_EQ(l->object, s);
    EXPECT_EQ(l->probe, probe);
    EXPECT_STREQ(l->kind, "VarProbe");
    EXPECT_STREQ(l->name, "number");
    EXPECT_EQ(l->type, 'i');
    EXPECT_EQ(l->data, &value);
  }
  EXPECT_EQ(s->number, 18);
  msg::drop(probe);
  // The target collection returned by the getter is dropped by the caller here.
  msg::drop(targets);
  msg::drop(first);
  msg::drop(second);
}

TEST_F(VarProbe, ModelObjectsMustOverrideTheHook) {
  id probe = varProbe("number");
  // A Specimen as notify target does not implement the notification hook. The first write aborts
  // with SubclassMustImplement.
  EXPECT_DEATH(
      {
        msg::setObjectToNotify(probe, newSpecimen());
        msg::setData_ToString(probe, s, "1");
      },
               report::error("SubclassMustImplement", "-[Object(s) _subclassResponsibility:]", "Object_s.cpp",
                             "> class Specimen: eventOccurredOn:via:withProbeType:on:ofType:withData: must be "
                             "implemented by a subclass\n"));
  msg::drop(probe);
}

TEST_F(VarProbe, ClonesAndDescriptions) {
  Listener* l = newListener();
  id probe = varProbe("real");
  msg::setObjectToNotify(probe, l);
  msg::setStringReturnType(probe, IntString);
  msg::setFloatFormat(probe, "%.3f");
  id zone = msg::create(Zone, _obj_globalZone);
  // The clone lives in the new zone and keeps the class, variable, target, string style and float
  // format, so 0.5 prints as "0.500".
  id copy = msg::clone(probe, zone);
  EXPECT_NE(copy, probe);
  EXPECT_EQ(msg::getZone(copy), zone);
  EXPECT_EQ(msg::getProbedClass(copy), specimenClass());
  EXPECT_STREQ(msg::getProbedVariable(copy), "real");
  EXPECT_EQ(msg::getObjectToNotify(copy), l);
  EXPECT_EQ(static_cast<Probe*>(copy)->stringReturnType, IntString);
  s->real = 0.5;
  EXPECT_EQ(textOf(copy, s), "0.500");
  const std::string described = describedText(copy, _obj_globalZone);
  // "variableName: real\n" is 14 + 4 + 1 = 19 characters.
  EXPECT_EQ(described.substr(described.size() - 19), "variableName: real\n");
  msg::drop(copy);
  msg::drop(zone);
  msg::drop(probe);
  msg::drop(l);
}

TEST(Probe, GuessesTheTypeOfText) {
  id probe = varProbe("number");
  const struct {
    const char* text;
    fcall_type_t type;
    double value;
  } cases[] = {
      {"true", fcall_type_boolean, 1}, {"false", fcall_type_boolean, 0}, {"-12", fcall_type_sint, -12},
      {"", fcall_type_sint, 0},        {"2.5", fcall_type_double, 2.5}, {"1.2.3", fcall_type_string, 0},
      {"1-2", fcall_type_string, 0},   {"word", fcall_type_string, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const val_t v = msg::guessValue(probe, c.text);
    EXPECT_EQ(v.type, c.type);
    const double number = v.type == fcall_type_boolean ? v.val.boolean
                          : v.type == fcall_type_sint  ? v.val.sint
                          : v.type == fcall_type_double ? v.val._double
                                                        : 0;
    EXPECT_EQ(number, c.value);
    // The texts are compared as pointers, so a string guess is expected to hold the very text it
    // was given.
    EXPECT_EQ(v.type == fcall_type_string ? v.val.string : c.text, c.text);
  }
  // The base Probe class has no clone of its own, and cloning one aborts.
  EXPECT_DEATH(msg::clone(msg::create(objc_get_class("Probe"), _obj_globalZone), _obj_globalZone),
               "> class Probe: clone: must be implemented by a subclass\n");
  msg::drop(probe);
}

}  // namespace
