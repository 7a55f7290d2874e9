// The uniform distributions over 32-bit integers, signed (UniformIntegerDist)
// and unsigned (UniformUnsignedDist). Raw draws at or above a cutoff are
// rejected, so that every value of the range is equally likely.
#pragma once

#include "random/Distribution.h"

template <class Self, class T>
struct UniformIntegral_ : Distribution_<Self, T> {
  T minimum, maximum;  // the variables "iMin", "iMax" or "uMin", "uMax"
  BOOL bSingular;
  uint32_t uRange;   // max - min + 1
  uint32_t uCutoff;  // rejection bound for raw draws

  void setMin_setMax(T min, T max);
  T getMin();
  T getMax();
  T getSample();
  T getWithMin_withMax(T min, T max);
  // getWithMin:withMax: with the raw draws of draw(), which must be the
  // generator's: for callers that found its implementation beforehand.
  template <class Draw>
  T withinDrawn(T min, T max, Draw draw);

  // What the shared distribution logic asks of its range.
  void clearRange();
  void putRange(unsigned char* record);
  void takeRange(const unsigned char* record);
  static bool rangeIsSound(const unsigned char* record);
  void fitRangeToGenerator();
  void describeRange(id stream);

 private:
  // Whether a range of span + 1 values can be drawn from this generator;
  // reports it when not.
  bool spanFits(uint32_t span, const char* selector) {
    if (span < this->generatorMax) [[likely]]
      return true;
    raiseSpanTooWide(span, selector);
    return false;
  }
  static uint32_t spanOf(T min, T max) { return static_cast<uint32_t>(max) - static_cast<uint32_t>(min); }
  uint32_t cutoffFor(uint32_t span, const char* selector);
  void raiseSpanTooWide(uint32_t span, const char* selector);
};

// Whether the raw draw u of 0..max, with remainder r modulo range, lies
// below the cutoff, the largest whole multiple of range not above max: it
// does exactly when the next multiple of range above it, u - r + range,
// still fits in max, so one division a draw decides both.
inline bool belowCutoff(uint32_t u, uint32_t r, uint32_t range, uint32_t max) {
  return static_cast<uint64_t>(u - r) + range <= max;
}

// A value of [min, min + range - 1] from raw draws of 0..max: raw draws at
// or above the cutoff are rejected and the rest taken modulo range.
template <class T, class Draw>
inline T drawWithin(T min, uint32_t range, uint32_t max, Draw draw) {
  for (;;) {
    const uint32_t u = draw();
    const uint32_t r = u % range;
    if (belowCutoff(u, r, range, max)) return static_cast<T>(static_cast<uint32_t>(min) + r);
  }
}

template <class Self, class T>
template <class Draw>
T UniformIntegral_<Self, T>::withinDrawn(T min, T max, Draw draw) {
  this->currentCount++;
  if (min == max) return min;
  const T low = min < max ? min : max;
  const uint32_t span = spanOf(low, min < max ? max : min);
  if (!spanFits(span, Self::withSelector)) return low;
  return drawWithin(low, span + 1, this->generatorMax, draw);
}

struct UniformIntegerDist : UniformIntegral_<UniformIntegerDist, int> {
  static constexpr const char* className = "UniformIntegerDist";
  static constexpr uint32_t magic = 2280102;
  static constexpr const char* defaultGenerator = "TT403gen";
  static constexpr const char* sampleSelector = "getIntegerSample";
  static constexpr const char* rangeSelector = "setIntegerMin:setMax:";
  static constexpr const char* withSelector = "getIntegerWithMin:withMax:";
  static constexpr const Message<int(int, int)>* withMessage = &msg::getIntegerWithMin_withMax;
  static constexpr const char* otherGeneratorWarning =
      "%s setState: Warning! Not using the same generator!\n";
  static constexpr const char* minFormat = "               iMin = %24d\n";
  static constexpr const char* maxFormat = "               iMax = %24d\n";
};

struct UniformUnsignedDist : UniformIntegral_<UniformUnsignedDist, unsigned> {
  static constexpr const char* className = "UniformUnsignedDist";
  static constexpr uint32_t magic = 2380102;
  static constexpr const char* defaultGenerator = "TT775gen";
  static constexpr const char* sampleSelector = "getUnsignedSample";
  static constexpr const char* rangeSelector = "setUnsignedMin:setMax:";
  static constexpr const char* withSelector = "getUnsignedWithMin:withMax:";
  static constexpr const Message<unsigned(unsigned, unsigned)>* withMessage = &msg::getUnsignedWithMin_withMax;
  static constexpr const char* otherGeneratorWarning =
      "%s setState: Warning! Not using the same generator\n";
  static constexpr const char* minFormat = "               uMin = %24u\n";
  static constexpr const char* maxFormat = "               uMax = %24u\n";
};
