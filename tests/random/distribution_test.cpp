// The uniform distributions: ranges, rejection of raw draws, singular
// ranges, split generators, state records and the description.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "collections/stream_messages.h"
#include "random/fixtures.h"

namespace {

// Byte offsets, inside the 56-byte state record of a uniform integral distribution, of the
// uint32_t range size and rejection cutoff, read and written through Record::get and Record::set.
constexpr size_t RecCutoff = 36, RecRange = 32;

// The distribution gets a generator but no range, so sampling it before a setter runs is reported
// as misuse (see the death test).
id newDistribution(const char* cls, id generator) {
  return msg::create_setGenerator(classNamed(cls), _obj_globalZone, generator);
}

// Draws 300 samples from the stored range, then 300 with the bounds reversed. Each is held against
// expectedSample applied to a twin generator with the same seed, so any difference in the
// rejection rule shows as a mismatch.
template <class T, class Setter, class Sample, class With>
void checkRejection(const char* cls, const Setter& setter, const Sample& sample, const With& with,
                    T a, T b) {
  SCOPED_TRACE(std::string(cls) + " " + std::to_string(a) + " " + std::to_string(b));
  id g = newGenerator("MT19937gen", 5), twin = newGenerator("MT19937gen", 5);
  id d = newDistribution(cls, g);
  setter(d, a, b);
  // The setters take the bounds in either order, for example {10, -10}, so the expected range is
  // normalised here.
  const T low = std::min(a, b), high = std::max(a, b);
  for (int i = 0; i < 300; i++) {
    const T value = sample(d);
    ASSERT_EQ(value, expectedSample(twin, low, high));
    ASSERT_TRUE(low <= value && value <= high);
  }
  // The with-call passes the bounds reversed (b, a) and must answer as the stored range does.
  for (int i = 0; i < 300; i++) ASSERT_EQ(with(d, b, a), expectedSample(twin, low, high));
  // Equal generator counts prove the distribution consumed exactly the raw draws the twin did,
  // rejected ones included.
  EXPECT_EQ(msg::getCurrentCount(g), msg::getCurrentCount(twin));
  // The distribution counts samples, not raw draws: 300 + 300.
  EXPECT_EQ(msg::getCurrentCount(d), 600u);
  msg::drop(d);
  msg::drop(g);
  msg::drop(twin);
}

TEST(UniformIntegralDists, SamplesRejectDrawsAtOrAboveTheCutoff) {
  // Take the first pair: the range is 2^31, so cutoff = 0xFFFFFFFF - 0xFFFFFFFF % 2^31 =
  // 0x80000000, and about half the raw draws are rejected. In the third pair the span is taken as
  // a uint32_t difference, 2000000000 - (uint32_t)(-5) + 1, which wraps to 2000000006.
  const std::pair<int, int> ints[] = {{-(1 << 30), (1 << 30) - 1}, {10, -10}, {-5, 2000000000}};
  for (auto [a, b] : ints)
    checkRejection("UniformIntegerDist", msg::setIntegerMin_setMax, msg::getIntegerSample,
                   msg::getIntegerWithMin_withMax, a, b);
  // {0, 0xFFFFFFFE} spans 0xFFFFFFFF values, the generator's maximum, so the cutoff equals that
  // maximum and only the raw draw 0xFFFFFFFF is rejected.
  const std::pair<unsigned, unsigned> unsigneds[] = {
      {0, 0xFFFFFFFE}, {7, 3}, {0x80000000, 0xFFFFFFFF}};
  for (auto [a, b] : unsigneds)
    checkRejection("UniformUnsignedDist", msg::setUnsignedMin_setMax, msg::getUnsignedSample_,
                   msg::getUnsignedWithMin_withMax, a, b);
}

TEST(UniformIntegralDists, ARangeOfTwoToTheKValuesRejectsTheTopTwoToTheK) {
  id g = newGenerator("MT19937gen", 1);
  id d = newDistribution("UniformUnsignedDist", g);
  msg::setUnsignedMin_setMax(d, 100, 100 + (1u << 20) - 1);
  // 0xFFFFFFFF % 2^20 = 2^20 - 1, so the cutoff is 0xFFF00000: exactly the top 2^20 raw values are
  // rejected.
  EXPECT_EQ(Record(d).get<uint32_t>(RecCutoff), 0xFFFFFFFFu - ((1u << 20) - 1));
  msg::drop(d);
  msg::drop(g);
}

TEST(UniformIntegralDists, SingularRangesAnswerWithoutDrawing) {
  id g = newGenerator("MT19937gen", 1);
  id d = newDistribution("UniformIntegerDist", g);
  msg::setIntegerMin_setMax(d, 3, 3);
  // With min equal to max, the bound comes back without touching the generator.
  for (int i = 0; i < 3; i++) EXPECT_EQ(msg::getIntegerSample(d), 3);
  EXPECT_EQ(msg::getIntegerWithMin_withMax(d, 5, 5), 5);
  // The count still rises for each answer: 3 samples plus 1 with-call. The generator's count stays
  // 0.
  EXPECT_EQ(msg::getCurrentCount(d), 4u);
  EXPECT_EQ(msg::getCurrentCount(g), 0u);
  // reset clears the sample count.
  msg::reset(d);
  EXPECT_EQ(msg::getCurrentCount(d), 0u);
  msg::drop(d);
  msg::drop(g);
}

TEST(UniformDoubleDist, SamplesScaleTheGeneratorsReals) {
  id g = newGenerator("MT19937gen", 5), twin = newGenerator("MT19937gen", 5);
  id d = newDistribution("UniformDoubleDist", g);
  // The bounds arrive reversed and are stored as min -3 and max 2.
  msg::setDoubleMin_setMax(d, 2, -3);
  EXPECT_EQ(msg::getDoubleMin(d), -3.0);
  EXPECT_EQ(msg::getDoubleMax(d), 2.0);
  for (int i = 0; i < 100; i++) {
    // A sample is min + (max - min) times one generator real: -3 + 5u.
    ASSERT_EQ(msg::getDoubleSample_(d), -3 + 5 * msg::getDoubleSample_(twin));
    // The with-call's bounds are normalised the same way: -0.5 + 2u.
    ASSERT_EQ(msg::getDoubleWithMin_withMax(d, 1.5, -0.5), -0.5 + msg::getDoubleSample_(twin) * 2);
  }
  EXPECT_EQ(msg::getCurrentCount(d), 200u);
  msg::setDoubleMin_setMax(d, 4, 4);  // a new range restarts the count
  // A singular real range also answers without drawing, which keeps the two generators' counts
  // equal below.
  EXPECT_EQ(msg::getDoubleSample_(d), 4.0);
  EXPECT_EQ(msg::getDoubleWithMin_withMax(d, 7, 7), 7.0);
  EXPECT_EQ(msg::getCurrentCount(g), msg::getCurrentCount(twin));
  EXPECT_EQ(msg::getCurrentCount(d), 2u);
  msg::drop(d);
  msg::drop(g);
  msg::drop(twin);
}

// Each class pairs with its own default generator class. The generator is made in the
// distribution's zone, no options are set, and virtual generator 0 is used.
TEST(Distributions, CreateWithDefaultsMakesAPrivateGenerator) {
  const std::pair<const char*, const char*> cases[] = {{"UniformIntegerDist", "TT403gen"},
                                                       {"UniformUnsignedDist", "TT775gen"},
                                                       {"UniformDoubleDist", "TT800gen"}};
  for (auto [cls, generator] : cases) {
    id d = msg::createWithDefaults(classNamed(cls), _obj_globalZone);
    EXPECT_EQ(nameOf(d), cls);
    EXPECT_EQ(nameOf(msg::getGenerator(d)), generator);
    EXPECT_EQ(msg::getZone(msg::getGenerator(d)), _obj_globalZone);
    EXPECT_EQ(msg::getOptionsInitialized(d), NO);
    EXPECT_EQ(msg::getVirtualGenerator(d), 0u);
    EXPECT_EQ(msg::getStateSize(d), 56u);
  }
}

// The fake answers 1000 v + k for draw k of virtual generator v, with one draw counter shared by
// all its virtual generators. With vGen 2 and range 0..99999, the draws 2000 and 2001 lie below
// the cutoff and are less than the range, so they come back unchanged.
TEST(Distributions, SplitGeneratorsAreDrawnThroughTheirVirtualGenerator) {
  id split = msg::create(classNamed("FakeSplitGenerator"), _obj_globalZone);
  id ints = msg::create_setGenerator_setVirtualGenerator_setIntegerMin_setMax(
      classNamed("UniformIntegerDist"), _obj_globalZone, split, 2, 0, 99999);
  EXPECT_EQ(msg::getVirtualGenerator(ints), 2u);
  EXPECT_EQ(msg::getIntegerSample(ints), 2000);
  EXPECT_EQ(msg::getIntegerSample(ints), 2001);
  id reals = msg::create_setGenerator_setVirtualGenerator(classNamed("UniformDoubleDist"),
                                                          _obj_globalZone, split, 1);
  // The fake's real for virtual generator 1 is 0.25, and 0 + 0.25 × 8 = 2.0.
  EXPECT_EQ(msg::getDoubleWithMin_withMax(reals, 0, 8), 2.0);
}

TEST(Distributions, StateRecordsRestoreRangeAndCount) {
  id g = newGenerator("MT19937gen", 1), other = newGenerator("MT19937gen", 2);
  // The bounds are given as 6, 1; the record keeps them normalised, as the min and max checks
  // below show.
  id d = msg::create_setGenerator_setIntegerMin_setMax(classNamed("UniformIntegerDist"),
                                                       _obj_globalZone, g, 6, 1);
  for (int i = 0; i < 7; i++) msg::getIntegerSample(d);
  Record record(d);
  id copy = newDistribution("UniformIntegerDist", other);
  testing::internal::CaptureStdout();
  record.loadInto(copy);
  // The record's generator is a different object of the same class, which prints no warning.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(msg::getOptionsInitialized(copy), YES);
  EXPECT_EQ(msg::getIntegerMin(copy), 1);
  EXPECT_EQ(msg::getIntegerMax(copy), 6);
  EXPECT_EQ(msg::getCurrentCount(copy), 7u);
  // Recording the loaded copy reproduces the bytes exactly, count included.
  EXPECT_EQ(Record(copy).bytes, record.bytes);
}

TEST(Distributions, ARecordOfAnotherGeneratorIsFittedToTheOwnOne) {
  const struct {
    const char* cls;
    std::function<void(id)> setRange;
    const char* warning;
  } cases[] = {
      {"UniformIntegerDist", [](id d) { msg::setIntegerMin_setMax(d, 0, 999); },
       "UniformIntegerDist setState: Warning! Not using the same generator!\n"},
      {"UniformUnsignedDist", [](id d) { msg::setUnsignedMin_setMax(d, 0, 999); },
       "UniformUnsignedDist setState: Warning! Not using the same generator\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    id d = newDistribution(c.cls, newGenerator("MT19937gen", 1));
    c.setRange(d);
    Record record(d);
    // Under MT19937's maximum, 0xFFFFFFFF % 1000 = 295, so the cutoff is 4294967000.
    EXPECT_EQ(record.get<uint32_t>(RecCutoff), 0xFFFFFFFFu - 0xFFFFFFFFu % 1000);
    id narrow = msg::createWithDefaults(classNamed(c.cls), _obj_globalZone);  // 31-bit generator
    testing::internal::CaptureStdout();
    record.loadInto(narrow);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.warning);
    // Loading keeps the range but recomputes the cutoff for the 31-bit maximum: 0x7FFFFFFF % 1000
    // = 647, giving 2147483000.
    EXPECT_EQ(Record(narrow).get<uint32_t>(RecRange), 1000u);
    EXPECT_EQ(Record(narrow).get<uint32_t>(RecCutoff), 0x7FFFFFFFu - 0x7FFFFFFFu % 1000);
  }
  id reals = newDistribution("UniformDoubleDist", newGenerator("MT19937gen", 1));
  msg::setDoubleMin_setMax(reals, 1, 2);
  id narrow = msg::createWithDefaults(classNamed("UniformDoubleDist"), _obj_globalZone);
  testing::internal::CaptureStdout();
  // Real distributions also warn on a generator of another kind, but keep their bounds without
  // change.
  Record(reals).loadInto(narrow);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "UniformDoubleDist setState: Warning! Not using the same generator!\n");
  EXPECT_EQ(msg::getDoubleMin(narrow), 1.0);
  EXPECT_EQ(msg::getDoubleMax(narrow), 2.0);
}

TEST(Distributions, DescribeListsTheFields) {
  id d = msg::create_setGenerator_setIntegerMin_setMax(
      classNamed("UniformIntegerDist"), _obj_globalZone, newGenerator("MT19937gen", 1), 10, -10);
  const std::string text = descriptionOf(d);
  // rfind with position 0 matches only at the start, which makes this a prefix check.
  EXPECT_EQ(text.rfind(" UniformIntegerDist describe: outStream: \n"
                       "          distMagic =                  2280102\n"
                       "           distName =       UniformIntegerDist\n",
                       0),
            0u);
  char generatorLine[64];
  // The generator's address changes from run to run, so its line is built from the actual pointer
  // with the same %24p field.
  std::snprintf(generatorLine, sizeof generatorLine, "         *Generator = %24p\n",
                static_cast<void*>(msg::getGenerator(d)));
  // For range -10..10 (21 values), 0xFFFFFFFF % 21 = 3, so uCutoff is 4294967292. The final block
  // must appear as one unbroken string, ending in a blank line.
  const std::string lines[] = {generatorLine, "            genName =                  MT19937\n",
                               "               iMin =                      -10\n",
                               // the last lines, in order
                               "            uCutoff =               4294967292\n"
                               "          bSingular =                        0\n"
                               "       currentCount =                        0\n\n"};
  for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  id reals = msg::create_setGenerator_setDoubleMin_setMax(
      classNamed("UniformDoubleDist"), _obj_globalZone, newGenerator("TT800gen", 1), -3, 1);
  EXPECT_NE(descriptionOf(reals).find("          doubleMin =  -3.0000000000000000e+00\n"),
            std::string::npos);
}

// Each entry pairs an action with the method and message its report is expected to name, and
// expectReports runs the whole table.
TEST(DistributionsDeathTest, MisuseIsAnInvalidCombination) {
  auto mt = [] { return newGenerator("MT19937gen", 1); };
  auto split = [] { return msg::create(classNamed("FakeSplitGenerator"), _obj_globalZone); };
  const Misuse cases[] = {
      {"full unsigned range",
       [&] { msg::setUnsignedMin_setMax(newDistribution("UniformUnsignedDist", mt()), 0, 0xFFFFFFFF); },
       "-[UniformUnsignedDist setUnsignedMin:setMax:]",
       "UniformUnsignedDist: Requested random number with range 4294967295, \n"
       "but your generator only supports a range of 4294967294 \n"},
      {"range beyond a 31-bit generator",
       [] {
         // The default generator's maximum is 0x7FFFFFFF, and a span max - min of 2147483647
         // exceeds the 2147483646 it allows. Compare {0, 0xFFFFFFFE}, which MT19937 accepts above.
         msg::getIntegerWithMin_withMax(
             msg::createWithDefaults(classNamed("UniformIntegerDist"), _obj_globalZone), 0, 0x7FFFFFFF);
       },
       "-[UniformIntegerDist getIntegerWithMin:withMax:]",
       "UniformIntegerDist: Requested random number with range 2147483647, \n"
       "but your generator only supports a range of 2147483646 \n"},
      {"integer range not set", [&] { msg::getIntegerSample(newDistribution("UniformIntegerDist", mt())); },
       "-[UniformIntegerDist getIntegerSample]",
       "UniformIntegerDist: getIntegerSample: parameters have not been set\n"},
      {"unsigned range not set",
       [&] { msg::getUnsignedSample_(newDistribution("UniformUnsignedDist", mt())); },
       "-[UniformUnsignedDist getUnsignedSample]",
       "UniformUnsignedDist: getUnsignedSample: parameters have not been set\n"},
      {"real range not set", [&] { msg::getDoubleSample_(newDistribution("UniformDoubleDist", mt())); },
       "-[UniformDoubleDist getDoubleSample]",
       "UniformDoubleDist: getDoubleSample: parameters have not been set\n"},
      {"second generator",
       [&] { msg::setGenerator(newDistribution("UniformIntegerDist", mt()), mt()); },
       "-[UniformIntegerDist setGenerator:]",
       "UniformIntegerDist: setting the generator more than once not allowed\n"},
      {"not a generator",
       [] { newDistribution("UniformDoubleDist", msg::create_setC(String, _obj_globalZone, "x")); },
       "-[UniformDoubleDist setGenerator:]", "UniformDoubleDist setGenerator: not a generator !!!\n"},
      {"no generator",
       [] { msg::createEnd(msg::createBegin(classNamed("UniformUnsignedDist"), _obj_globalZone)); },
       "-[UniformUnsignedDist createEnd]", "UniformUnsignedDist initialized without a generator!\n"},
      {"split generator for setGenerator:", [&] { newDistribution("UniformIntegerDist", split()); },
       "-[UniformIntegerDist setGenerator:]",
       "UniformIntegerDist: wrong version of create: split generator FakeSplitGenerator detected\n"},
      {"simple generator for setGenerator:setVirtualGenerator:",
       [&] {
         // A generator that is not split cannot be given a virtual generator, even number 0.
         msg::create_setGenerator_setVirtualGenerator(classNamed("UniformIntegerDist"), _obj_globalZone,
                                                      mt(), 0);
       },
       "-[UniformIntegerDist setGenerator:setVirtualGenerator:]",
       "UniformIntegerDist: wrong version of create: non-split generator MT19937 detected\n"},
      {"virtual generator out of range",
       [&] {
         // The fake offers virtual generators 0..2, so 3 is out of range.
         msg::create_setGenerator_setVirtualGenerator(classNamed("UniformUnsignedDist"), _obj_globalZone,
                                                      split(), 3);
       },
       "-[UniformUnsignedDist setGenerator:setVirtualGenerator:]",
       "UniformUnsignedDist setVirtualGenerator: vGen=3 > generator allows (2)\n"},
      {"virtual generator after a generator",
       [&] { msg::setGenerator_setVirtualGenerator(newDistribution("UniformIntegerDist", mt()), split(), 0); },
       "-[UniformIntegerDist setGenerator:setVirtualGenerator:]",
       "UniformIntegerDist setVirtualGenerator: already set\n"},
      {"record of another distribution",
       [&] { Record(newDistribution("UniformUnsignedDist", mt())).loadInto(newDistribution("UniformIntegerDist", mt())); },
       "-[UniformIntegerDist setStateFrom:]",
       "2280102 UniformIntegerDist: you are passing bad data to setState!\n 2380102 56\n"},
      {"record with an inconsistent range",
       [&] {
         // Setting the recorded range to 0 makes it disagree with the recorded bounds 1..9, and
         // loading the record back is then refused.
         id d = newDistribution("UniformIntegerDist", mt());
         msg::setIntegerMin_setMax(d, 1, 9);
         Record record(d);
         record.set<uint32_t>(RecRange, 0);
         record.loadInto(d);
       },
       "-[UniformIntegerDist setStateFrom:]",
       "2280102 UniformIntegerDist: you are passing bad data to setState!\n 2280102 56\n"},
      {"restored range too wide for the generator",
       [&] {
         // The range 0..0xFFFFFFFE fits MT19937 but not the 31-bit default generator. The check
         // happens when the record is loaded, not when the range is set.
         id wide = newDistribution("UniformUnsignedDist", mt());
         msg::setUnsignedMin_setMax(wide, 0, 0xFFFFFFFE);
         Record(wide).loadInto(msg::createWithDefaults(classNamed("UniformUnsignedDist"), _obj_globalZone));
       },
       "-[UniformUnsignedDist setStateFrom:]",
       "UniformUnsignedDist: Requested random number with range 4294967294, \n"
       "but your generator only supports a range of 2147483646 \n"},
  };
  expectReports(cases);
}

}  // namespace
