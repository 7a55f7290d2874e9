/*
 * Implements range handling, sampling and state records for the signed and unsigned uniform
 * distributions, then registers both classes. setMin:setMax: derives uRange and uCutoff from the
 * ordered bounds, and getSample rejects raw draws at or above uCutoff and reduces the rest modulo
 * uRange. getWithMin:withMax: works out its own span on each call through withinDrawn. The record
 * methods copy the range to and from fixed offsets, and fitRangeToGenerator recomputes the cutoff
 * for the current generator.
 */
#include "random/UniformIntegralDist.h"

#include <algorithm>

#include "defobj/defobj.h"
#include "random/record.h"
#include "random/reports.h"

namespace {

// Offsets of the range in the state record.
constexpr size_t RecMin = 24, RecMax = 28, RecRange = 32, RecCutoff = 36, RecSingular = 40;

}  // namespace

// The generator's values run from 0 to generatorMax: a span above max - 1
// is refused (so that a maximum of 0 refuses every span).
template <class Self, class T>
void UniformIntegral_<Self, T>::raiseSpanTooWide(uint32_t span, const char* selector) {
  // Reports generatorMax - 1 as the widest span, matching spanFits, which accepts a span only when
  // it is below generatorMax.
  raiseAt(InvalidCombination, methodName(Self::className, selector),
          "%s: Requested random number with range %u, \nbut your generator only supports a range of %u \n",
          this->distName, span, this->generatorMax - 1);
}

// The cutoff keeps a whole number of copies of the range below it.
template <class Self, class T>
uint32_t UniformIntegral_<Self, T>::cutoffFor(uint32_t span, const char* selector) {
  if (!spanFits(span, selector)) return 0;
  const uint32_t max = this->generatorMax;
  // For example, max 10 and span 2 give range 3 and 10 % 3 = 1, so the cutoff is 9. Draws 0..8
  // then hold three copies of 0..2, and draws 9 and 10 are rejected. A refused span returns 0
  // above.
  return max - max % (span + 1);
}

template <class Self, class T>
void UniformIntegral_<Self, T>::setMin_setMax(T min, T max) {
  // Equal bounds make the distribution singular: range and cutoff are 0, and getSample answers
  // minimum without drawing.
  if (min == max) {
    bSingular = YES;
    minimum = maximum = min;
    uRange = uCutoff = 0;
  } else {
    bSingular = NO;
    minimum = std::min(min, max);
    maximum = std::max(min, max);
    // The span is an unsigned difference, so it also holds for signed bounds. For example, min -3
    // and max 4 give 4u - (uint32_t)-3 = 7, a range of 8.
    const uint32_t span = spanOf(minimum, maximum);
    uCutoff = cutoffFor(span, Self::rangeSelector);
    uRange = span + 1;
  }
  this->optionsInitialized = YES;
  msg::resetState(this);
}

template <class Self, class T>
T UniformIntegral_<Self, T>::getMin() { return minimum; }

template <class Self, class T>
T UniformIntegral_<Self, T>::getMax() { return maximum; }

template <class Self, class T>
T UniformIntegral_<Self, T>::getSample() {
  // When countStoredSample answers false, no draw is made and the sample is 0.
  if (!this->countStoredSample(Self::sampleSelector)) return 0;
  if (bSingular) return minimum;
  uint32_t u;
  do u = this->drawUnsigned();
  while (u >= uCutoff);
  // Adding as unsigned and casting back maps the offset into a signed range: min -3 with u % 8 = 5
  // gives 2.
  return static_cast<T>(static_cast<uint32_t>(minimum) + u % uRange);
}

template <class Self, class T>
T UniformIntegral_<Self, T>::getWithMin_withMax(T min, T max) {
  return withinDrawn(min, max, [this] { return this->drawUnsigned(); });
}

template <class Self, class T>
void UniformIntegral_<Self, T>::clearRange() {
  // Leaves the same range fields that setMin_setMax(0, 0) sets.
  minimum = maximum = 0;
  uRange = uCutoff = 0;
  bSingular = YES;
}

template <class Self, class T>
void UniformIntegral_<Self, T>::putRange(unsigned char* record) {
  recordPut(record + RecMin, minimum);
  recordPut(record + RecMax, maximum);
  recordPut(record + RecRange, uRange);
  recordPut(record + RecCutoff, uCutoff);
  // bSingular takes one byte, and takeRange reads any nonzero byte as YES.
  record[RecSingular] = bSingular;
}

template <class Self, class T>
void UniformIntegral_<Self, T>::takeRange(const unsigned char* record) {
  minimum = recordTake<T>(record + RecMin);
  maximum = recordTake<T>(record + RecMax);
  uRange = recordTake<uint32_t>(record + RecRange);
  uCutoff = recordTake<uint32_t>(record + RecCutoff);
  bSingular = record[RecSingular] != 0;
}

template <class Self, class T>
bool UniformIntegral_<Self, T>::rangeIsSound(const unsigned char* record) {
  const T min = recordTake<T>(record + RecMin), max = recordTake<T>(record + RecMax);
  // A singular record must have equal bounds. Any other record must have strictly ordered bounds
  // and a stored range equal to the span plus one. The cutoff is not checked here.
  if (record[RecSingular]) return min == max;
  return min < max && recordTake<uint32_t>(record + RecRange) == spanOf(min, max) + 1;
}

// The cutoff depends on the generator, which may not be the one that the
// record was written with.
template <class Self, class T>
void UniformIntegral_<Self, T>::fitRangeToGenerator() {
  if (!bSingular) uCutoff = cutoffFor(spanOf(minimum, maximum), "setStateFrom:");
}

template <class Self, class T>
void UniformIntegral_<Self, T>::describeRange(id stream) {
  describeText(stream, Self::minFormat, minimum);
  describeText(stream, Self::maxFormat, maximum);
  describeText(stream, "             uRange = %24u\n", uRange);
  describeText(stream, "            uCutoff = %24u\n", uCutoff);
}

template struct UniformIntegral_<UniformIntegerDist, int>;
template struct UniformIntegral_<UniformUnsignedDist, unsigned>;

#define INTEGRAL_DIST_CLASS(Cls, Range, minName, maxName, getMinMsg, getMaxMsg, sampleMsg, withMsg) \
  REGISTER_CLASS(Cls, BroodObject,                                                                 \
    DISTRIBUTION_IVARS(Cls),                                                                       \
    ivar(&Cls::minimum, minName),                                                                  \
    ivar(&Cls::maximum, maxName),                                                                  \
    ivar(&Cls::bSingular, "bSingular"),                                                            \
    ivar(&Cls::uRange, "uRange"),                                                                  \
    ivar(&Cls::uCutoff, "uCutoff"),                                                                \
    DISTRIBUTION_METHODS(Cls, Range),                                                              \
    method<&Cls::getMin>(getMinMsg),                                                               \
    method<&Cls::getMax>(getMaxMsg),                                                               \
    method<&Cls::getSample>(sampleMsg),                                                            \
    method<&Cls::getWithMin_withMax>(withMsg))

INTEGRAL_DIST_CLASS(UniformIntegerDist, Integer, "iMin", "iMax", msg::getIntegerMin,
                    msg::getIntegerMax, msg::getIntegerSample, msg::getIntegerWithMin_withMax)
INTEGRAL_DIST_CLASS(UniformUnsignedDist, Unsigned, "uMin", "uMax", msg::getUnsignedMin,
                    msg::getUnsignedMax, msg::getUnsignedSample_, msg::getUnsignedWithMin_withMax)
