// Range draws with the implementations found once answer, draw for draw,
// as the sends of getUnsignedWithMin:withMax: and getIntegerWithMin:withMax:
// do, for every generator and both integral distributions.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "random/MT19937gen.h"
#include "random/RangeDraws.h"
#include "random/TGFSRgen.h"
#include "random/fixtures.h"

namespace {

// One generator and a distribution drawing from it.
struct Drawing {
  id generator, distribution;

  Drawing(const char* generatorClass, unsigned seed, BOOL antithetic, const char* distClass) {
    generator = seed ? newGenerator(generatorClass, seed) : msg::create(classNamed(generatorClass), _obj_globalZone);
    if (seed) msg::setAntithetic(generator, antithetic);
    distribution = msg::create_setGenerator(classNamed(distClass), _obj_globalZone, generator);
  }
  ~Drawing() {
    msg::drop(distribution);
    msg::drop(generator);
  }
};

// The range arguments: both ends of the widest span the generator allows,
// either way round, singular ranges, spans that reject nearly half the raw
// draws, and the falling spans of a shuffle.
template <class T>
std::vector<std::pair<T, T>> rangesFor(uint32_t max) {
  const auto at = [](uint32_t bits) { return static_cast<T>(bits); };
  const T low = at(std::is_signed_v<T> ? 0x80000000u : 0);
  std::vector<std::pair<T, T>> ranges = {
      {low, low},          {at(5), at(5)},           {low, at(static_cast<uint32_t>(low) + max - 1)},
      {at(static_cast<uint32_t>(low) + max - 1), low}, {at(0), at(max / 2)},  {at(0), at(max / 2 + 1)},
      {at(max / 2 + 1), at(1)}, {at(0), at(1)},      {at(1), at(0)},        {at(0xFFFFFFFF), at(0xFFFFFFF8)}};
  for (uint32_t n = 300; n >= 1; n--) ranges.push_back({at(0), at(n)});
  return ranges;
}

// The generators of this library are also checked against the plain
// rejection rule applied to a twin's raw draws.
template <class Dist>
void checkDrawForDraw(const char* generatorClass, unsigned seed, BOOL antithetic, bool ours) {
  using T = typename RangeDraws<Dist>::T;
  SCOPED_TRACE(std::string(Dist::className) + " on " + generatorClass + " seed " + std::to_string(seed) +
               (antithetic ? " antithetic" : ""));
  Drawing found(generatorClass, seed, antithetic, Dist::className);
  Drawing sent(generatorClass, seed, antithetic, Dist::className);
  Drawing twin(generatorClass, seed, antithetic, Dist::className);
  RangeDraws<Dist> draw(found.distribution);
  for (int round = 0; round < 3; round++)
    for (auto [a, b] : rangesFor<T>(msg::getUnsignedMax(found.generator))) {
      const T value = draw(a, b);
      ASSERT_EQ(value, (*Dist::withMessage)(sent.distribution, a, b)) << a << " " << b;
      if (ours && a != b) {
        ASSERT_EQ(value, expectedSample(twin.generator, std::min(a, b), std::max(a, b)));
      }
    }
  EXPECT_EQ(msg::getCurrentCount(found.distribution), msg::getCurrentCount(sent.distribution));
  if (ours) {
    EXPECT_EQ(msg::getCurrentCount(found.generator), msg::getCurrentCount(sent.generator));
  }
  EXPECT_EQ(msg::getUnsignedSample_(found.generator), msg::getUnsignedSample_(sent.generator));
}

TEST(RangeDraws, AnswerAsTheSendsDrawForDraw) {
  for (const char* generator : {"MT19937gen", "TT403gen", "TT775gen", "TT800gen"})
    for (unsigned seed : {1u, 47u, 123456789u, 0xFFFFFFFFu})
      for (BOOL antithetic : {NO, YES}) {
        checkDrawForDraw<UniformUnsignedDist>(generator, seed, antithetic, true);
        checkDrawForDraw<UniformIntegerDist>(generator, seed, antithetic, true);
      }
}

template <class G>
void leaveCount(G* generator, unsigned long long left) {
  generator->currentCount = generator->countMax - left;
}

// The falling draws of a shuffle, taken a run of raw draws at a time,
// against that many sends: runs that cross the state's regeneration, ranges
// past the kept inverses (where rejections are frequent enough to meet),
// antithetic draws, and a sample counter that wraps within a run.
template <class Dist>
void checkFalling(const char* generatorClass, unsigned seed, BOOL antithetic, unsigned long long countLeft) {
  using T = typename RangeDraws<Dist>::T;
  SCOPED_TRACE(std::string(Dist::className) + " on " + generatorClass + " seed " + std::to_string(seed) +
               (antithetic ? " antithetic" : "") + " count left " + std::to_string(countLeft));
  Drawing found(generatorClass, seed, antithetic, Dist::className);
  Drawing sent(generatorClass, seed, antithetic, Dist::className);
  if (countLeft)
    for (id g : {found.generator, sent.generator}) {
      if (std::string(generatorClass) == "MT19937gen")
        leaveCount(static_cast<MT19937gen*>(g), countLeft);
      else
        leaveCount(static_cast<TGFSRgen*>(g), countLeft);
    }
  RangeDraws<Dist> draw(found.distribution);
  for (T top : {T(1), T(2), T(99), T(1000), T(70000), T(3)}) {
    std::vector<std::pair<T, T>> got, expected;
    draw.fallingFrom(top, [&](T k, T value) { got.push_back({k, value}); });
    for (T k = top; k > 0; k--) expected.push_back({k, (*Dist::withMessage)(sent.distribution, 0, k)});
    ASSERT_EQ(got, expected) << "from " << top;
    ASSERT_EQ(msg::getCurrentCount(found.distribution), msg::getCurrentCount(sent.distribution));
    ASSERT_EQ(msg::getCurrentCount(found.generator), msg::getCurrentCount(sent.generator));
  }
  EXPECT_EQ(msg::getUnsignedSample_(found.generator), msg::getUnsignedSample_(sent.generator));
}

TEST(RangeDraws, FallingDrawsAnswerAsTheSends) {
  for (const char* generator : {"MT19937gen", "TT403gen", "TT775gen", "TT800gen"})
    for (BOOL antithetic : {NO, YES}) {
      checkFalling<UniformUnsignedDist>(generator, 47, antithetic, 0);
      checkFalling<UniformIntegerDist>(generator, 0xFFFFFFFFu, antithetic, 0);
    }
  checkFalling<UniformUnsignedDist>("MT19937gen", 5, NO, 40);
  checkFalling<UniformUnsignedDist>("TT800gen", 5, YES, 40000);
}

// The remainder by multiplication is the division's, at the ends of the
// 32-bit range and around the multiples of every kept divisor.
TEST(RangeDraws, RemaindersByInverseAreExact) {
  const uint64_t* inverse = rangeInverses(RangeInversesKept);
  for (uint32_t d = 2; d <= RangeInversesKept; d++)
    for (uint32_t u : {0u, 1u, d - 1, d, d + 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu - d, 0xFFFFFFFEu, 0xFFFFFFFFu,
                       0xFFFFFFFFu / d * d, 0xFFFFFFFFu / d * d - 1, d * 12345u + 678u})
      ASSERT_EQ(remainderBy(u, d, inverse[d]), u % d) << u << " % " << d;
}

// A generator of another kind is called through its implementation.
TEST(RangeDraws, AnyGeneratorIsDrawnThroughItsImplementation) {
  checkDrawForDraw<UniformUnsignedDist>("FakeGenerator", 0, NO, false);
  checkDrawForDraw<UniformIntegerDist>("FakeGenerator", 0, NO, false);
}

TEST(RangeDraws, AnOverridingDistributionIsCalled) {
  id generator = newGenerator("MT19937gen", 3);
  id low = msg::createBegin(classNamed("LowUnsignedDist"), _obj_globalZone);
  msg::setGenerator(low, generator);
  low = msg::createEnd(low);
  UnsignedRangeDraws draw(low);
  for (unsigned n = 1; n < 50; n++) ASSERT_EQ(draw(n, 2 * n), n);
  EXPECT_EQ(msg::getCurrentCount(low), 49u);
  EXPECT_EQ(msg::getCurrentCount(generator), 0u);
  msg::drop(low);
  msg::drop(generator);
}

TEST(RangeDraws, SplitGeneratorsAndNilAnswerAsTheSends) {
  id split = msg::create(classNamed("FakeSplitGenerator"), _obj_globalZone);
  id ints = msg::create_setGenerator_setVirtualGenerator_setIntegerMin_setMax(
      classNamed("UniformIntegerDist"), _obj_globalZone, split, 2, 0, 99999);
  IntegerRangeDraws draw(ints);
  EXPECT_EQ(draw(0, 99999), 2000);
  EXPECT_EQ(draw(-5, 5), 2001 % 11 - 5);
  EXPECT_EQ(UnsignedRangeDraws(nil)(3, 9), 0u);
}

}  // namespace
