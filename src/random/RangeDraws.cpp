/*
 * Finds, once for each RangeDraws, which implementations its draws will call, and keeps a
 * per-thread table of 64-bit inverses for the falling draws of a shuffle. The constructor picks
 * the most direct path the distribution and its generator allow, comparing each implementation it
 * finds with the built-in one by address.
 */
#include "random/RangeDraws.h"

#include <vector>

#include "runtime/registration.h"

namespace {

template <auto F>
IMP builtIn() { return to_imp(&objc_method_imp<F>::imp); }

}  // namespace

const uint64_t* rangeInverses(uint32_t upTo) {
  // Slots 0 and 1 are placeholders, so d indexes the table directly. Growth appends from the
  // current size up to last: for example, size 2 with upTo 5 pushes d = 2, 3, 4 and 5.
  thread_local std::vector<uint64_t> inverses(2, 0);
  const uint32_t last = std::min(upTo, RangeInversesKept);
  for (uint64_t d = inverses.size(); d <= last; d++) inverses.push_back(UINT64_MAX / d + 1);
  return inverses.data();
}

template <class Dist>
RangeDraws<Dist>::RangeDraws(id distribution)
    : distribution(distribution), withSel(Dist::withMessage->sel), sampleSel(msg::getUnsignedSample_.sel) {
  const IMP found = distribution ? get_imp(distribution->isa, withSel) : nullptr;
  if (!found) return;
  send = imp_cast<WithImp>(found);
  path = Path::DistributionImp;
  auto* d = static_cast<Dist*>(distribution);
  if (found != builtIn<&Dist::getWithMin_withMax>() || d->useSplitGenerator || !d->randomGenerator) return;
  const IMP draw = get_imp(d->randomGenerator->isa, sampleSel);
  if (!draw) return;
  uniform = d;
  generator = d->randomGenerator;
  sample = imp_cast<UnsignedSampleImp>(draw);
  if (draw == builtIn<&MT19937gen::getUnsignedSample>())
    path = Path::Twister;
  else if (draw == builtIn<&TGFSRgen::getUnsignedSample>())
    path = Path::ShiftRegister;
  else
    path = Path::GeneratorImp;
}

template class RangeDraws<UniformUnsignedDist>;
template class RangeDraws<UniformIntegerDist>;
