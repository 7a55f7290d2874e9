// Draws of getUnsignedWithMin:withMax: (getIntegerWithMin:withMax:) sent
// to one distribution many times in a row, as a shuffle sends them, with
// the implementations found once. When the distribution's is the uniform
// distribution's own and it draws from a generator of its own (not a
// split one), each draw calls the generator's implementation directly,
// inlined when it is one of this library's; else each calls the
// distribution's. Either way the values, the draws taken from the
// generator and both counts are those of the sends, and an override in a
// subclass of either is called. The distribution and its generator must
// keep their classes while the draws are in use.
#pragma once

#include <algorithm>
#include <cstdint>

#include "random/Generator.h"
#include "random/MT19937gen.h"
#include "random/TGFSRgen.h"
#include "random/UniformIntegralDist.h"

// For each d of 2..min(upTo, RangeInversesKept), 2^64 / d rounded up, at
// [d]; the table grows as larger ones are asked for and stays until the
// thread ends.
inline constexpr uint32_t RangeInversesKept = 1u << 16;
const uint64_t* rangeInverses(uint32_t upTo);

// u % d from the inverse of d: exact for every 32-bit u and d > 1.
inline uint32_t remainderBy(uint32_t u, uint32_t d, uint64_t inverse) {
  const uint64_t fraction = inverse * u;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * d) >> 64);
}

template <class Dist>
class RangeDraws {
 public:
  using T = decltype(Dist::minimum);

  explicit RangeDraws(id distribution);

  T operator()(T min, T max) {
    switch (path) {
      case Path::Twister: return drawFrom<MT19937gen>(min, max);
      case Path::ShiftRegister: return drawFrom<TGFSRgen>(min, max);
      case Path::GeneratorImp:
        return uniform->withinDrawn(min, max, [this] { return sample(generator, sampleSel); });
      case Path::DistributionImp: return send(distribution, withSel, min, max);
      case Path::Send: break;
    }
    return (*Dist::withMessage)(distribution, min, max);
  }

  // each(k, a draw of [0, k]) for k from top down to 1: the draws of a
  // shuffle, the same as those sends. From a built-in generator the raw
  // draws come a run at a time, never more than the draws left need, and
  // each is reduced by a multiplication in place of a division; each must
  // not draw from the same generator.
  template <class Each>
  void fallingFrom(T top, Each each) {
    if (path == Path::Twister && fallingRuns<MT19937gen>(top, each)) return;
    if (path == Path::ShiftRegister && fallingRuns<TGFSRgen>(top, each)) return;
    for (T k = top; k > 0; k--) each(k, (*this)(0, k));
  }

 private:
  using WithImp = T (*)(id, SEL, T, T);
  enum class Path { Twister, ShiftRegister, GeneratorImp, DistributionImp, Send };

  template <class G>
  T drawFrom(T min, T max) {
    auto* g = static_cast<G*>(generator);
    return uniform->withinDrawn(min, max, [g] { return g->getUnsignedSample(); });
  }

  // A run's raw draws are taken at once, as many as its draws; the values
  // are reduced in one loop and handed on in another. A run with a rejected
  // raw draw is done again one draw at a time, its draws after the run's
  // raw ones taken one by one.
  template <class G, class Each>
  bool fallingRuns(T top, Each each) {
    const uint32_t max = uniform->generatorMax;
    if (top <= 0 || static_cast<uint32_t>(top) >= max) return false;  // a span too wide is reported at its draw
    auto* g = static_cast<G*>(generator);
    const uint64_t* inverse = rangeInverses(static_cast<uint32_t>(top) + 1);
    uniform->currentCount += static_cast<uint32_t>(top);
    constexpr unsigned RunLength = 256;
    uint32_t raw[RunLength], drawn[RunLength];
    for (uint32_t k = static_cast<uint32_t>(top); k > 0;) {
      const unsigned run = std::min(k, RunLength);
      g->fillUnsignedSamples(raw, run);
      bool rejected = false;
      for (unsigned i = 0; i < run; i++) {
        const uint32_t range = k - i + 1;
        drawn[i] = reduce(raw[i], range, inverse);
        rejected |= !belowCutoff(raw[i], drawn[i], range, max);
      }
      if (rejected) [[unlikely]] {
        unsigned next = 0;
        for (unsigned i = 0; i < run; i++)
          for (const uint32_t range = k - i + 1;;) {
            const uint32_t u = next < run ? raw[next++] : g->getUnsignedSample();
            drawn[i] = reduce(u, range, inverse);
            if (belowCutoff(u, drawn[i], range, max)) break;
          }
      }
      for (unsigned i = 0; i < run; i++) each(static_cast<T>(k - i), static_cast<T>(drawn[i]));
      k -= run;
    }
    return true;
  }

  static uint32_t reduce(uint32_t u, uint32_t range, const uint64_t* inverse) {
    return range <= RangeInversesKept ? remainderBy(u, range, inverse[range]) : u % range;
  }

  id distribution;
  SEL withSel;
  SEL sampleSel;
  Path path = Path::Send;
  WithImp send = nullptr;   // the distribution's implementation
  Dist* uniform = nullptr;  // the distribution, when its implementation is the built-in one
  id generator = nil;
  UnsignedSampleImp sample = nullptr;  // the generator's implementation
};

using UnsignedRangeDraws = RangeDraws<UniformUnsignedDist>;
using IntegerRangeDraws = RangeDraws<UniformIntegerDist>;
