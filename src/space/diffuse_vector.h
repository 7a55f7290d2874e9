// The diffusion's inner loop over vectors of cells, for an instruction set
// given as a class V of lane operations; included only by the files compiled
// for that set (hence the internal linkage). Each lane follows the scalar
// rule step for step: the 32-bit sum is formed in 64-bit lanes, whose low
// halves are the same modulo 2^32; the quotient is a true division; the
// double operations come in the scalar order (the files are compiled without
// contraction into fused multiply-adds); and max and min answer their second
// operand for NaN, as the scalar clamping does. The cells left over at the
// end of a row are made by one more vector that ends with the row, which
// makes some cells before them again, the same; a row narrower than a
// vector takes the scalar rule itself.
#pragma once

#include "space/diffuse_cell.h"

namespace {

template <class V>
void diffuseInteriorWith(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                         unsigned from, unsigned to, double diffusion, double evaporation) {
  const auto d = V::splat(diffusion), e = V::splat(evaporation), twenty = V::splat(20.0), half = V::splat(0.5),
             zero = V::splat(0.0), top = V::splat(maxDiffusedValue);
  auto cellsAt = [&](unsigned x) {
    const auto orth =
        V::add(V::add(V::load(above + x), V::load(row + x - 1)), V::add(V::load(below + x), V::load(row + x + 1)));
    const auto diag = V::add(V::add(V::load(below + x + 1), V::load(below + x - 1)),
                             V::add(V::load(above + x - 1), V::load(above + x + 1)));
    const auto self = V::load(row + x);
    const auto sum = V::add(V::times4(V::sub(orth, V::add(self, V::times4(self)))), diag);
    const auto v = V::mul(V::add(V::mul(V::div(V::lowWords(sum), twenty), d), V::lowWords(self)), e);
    V::store(out + x, V::min(V::max(V::add(v, half), zero), top));
  };
  if (to - from < V::width) {
    for (unsigned x = from; x < to; x++) out[x] = diffusedCell(above, row, below, x, x - 1, x + 1, diffusion, evaporation);
    return;
  }
  unsigned x = from;
  for (; x + V::width <= to; x += V::width) cellsAt(x);
  if (x < to) cellsAt(to - V::width);
}

}  // namespace
