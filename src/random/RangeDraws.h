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

#include "random/Generator.h"
#include "random/MT19937gen.h"
#include "random/TGFSRgen.h"
#include "random/UniformIntegralDist.h"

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

 private:
  using WithImp = T (*)(id, SEL, T, T);
  enum class Path { Twister, ShiftRegister, GeneratorImp, DistributionImp, Send };

  template <class G>
  T drawFrom(T min, T max) {
    auto* g = static_cast<G*>(generator);
    return uniform->withinDrawn(min, max, [g] { return g->getUnsignedSample(); });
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
