// The diffusion's inner loop over vectors of cells, for an instruction set
// given as a class V of lane operations; included only by the files compiled
// for that set (hence the internal linkage). Each lane follows the scalar
// rule step for step: the 32-bit sum is formed in 64-bit lanes, whose low
// halves are the same modulo 2^32; the quotient by 20 is the one a division
// gives (see twentieths); the double operations come in the scalar order
// (the files are compiled without contraction into fused multiply-adds); and
// max and min answer their second operand for NaN, as the scalar clamping
// does. The cells left over at the end of a row are made by one more vector
// that ends with the row, which makes some cells before them again, the
// same; a row narrower than a vector takes the scalar rule itself.
#pragma once

#include "space/diffuse_cell.h"

namespace {

// s / 20 for a 32-bit integer s, rounded as the division rounds, without the
// division: q = s * c with c the double nearest 1/20 is within an ulp of
// s / 20, so r = s - 20q is a small multiple of q's last place and exact in
// a fused multiply-add, and q + r * c lies within 2^-53 ulp of s / 20. When 5
// does not divide s, s / 20 lies at least a twentieth of an ulp from every
// point halfway between two doubles, so both round alike; when 5 divides s,
// s / 20 is itself a double.
template <class V>
typename V::Reals twentieths(typename V::Reals s) {
  const auto twentieth = V::splat(0.05), minusTwenty = V::splat(-20.0);
  const auto q = V::mul(s, twentieth);
  return V::fma(V::fma(q, minusTwenty, s), twentieth, q);
}

template <class V>
void diffuseInteriorWith(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                         unsigned from, unsigned to, double diffusion, double evaporation) {
  using Words = typename V::Words;
  constexpr unsigned width = V::width;
  const auto d = V::splat(diffusion), e = V::splat(evaporation), half = V::splat(0.5), zero = V::splat(0.0),
             top = V::splat(maxDiffusedValue);
  // The cells from x on, from the sums of their four orthogonal and four
  // diagonal neighbours.
  auto cellsFrom = [&](unsigned x, Words orth, Words diag, Words self) {
    const auto sum = V::add(V::times4(V::sub(orth, V::add(self, V::times4(self)))), diag);
    const auto v = V::mul(V::add(V::mul(twentieths<V>(V::lowWords(sum)), d), V::lowWords(self)), e);
    V::store(out + x, V::min(V::max(V::add(v, half), zero), top));
  };
  // Any x, each neighbour read by a load of its own.
  auto cellsAt = [&](unsigned x) {
    const auto orth =
        V::add(V::add(V::load(above + x), V::load(row + x - 1)), V::add(V::load(below + x), V::load(row + x + 1)));
    const auto diag = V::add(V::add(V::load(below + x + 1), V::load(below + x - 1)),
                             V::add(V::load(above + x - 1), V::load(above + x + 1)));
    cellsFrom(x, orth, diag, V::load(row + x));
  };
  if (to - from < width) {
    for (unsigned x = from; x < to; x++) out[x] = diffusedCell(above, row, below, x, x - 1, x + 1, diffusion, evaporation);
    return;
  }
  unsigned x = from;
  if constexpr (V::shiftsLanes) {
    // Along a long row, three loads on vector boundaries per vector, the
    // neighbours to the left and right shifted in from the vectors beside:
    // a load across a cache line costs two. The run starts where the
    // vector before it (read for its left neighbours) lies within the row's
    // reach, from - 1 on; the cells up to there are made as above.
    if (to - from >= 4 * width) {
      const unsigned phase = static_cast<unsigned>(reinterpret_cast<uintptr_t>(row + from + width - 1) /
                                                   sizeof(intptr_t) % width);
      x = from + width - 1 + (phase ? width - phase : 0);
      cellsAt(from);
      if (x - width > from) cellsAt(x - width);
      auto pairs = [&](unsigned at) { return V::add(V::load(above + at), V::load(below + at)); };
      Words pairsBefore = pairs(x - width), pairsHere = pairs(x);
      Words rowBefore = V::load(row + x - width), rowHere = V::load(row + x);
      // The vector after this one is read whole, up to cell to.
      for (; x + 2 * width <= to + 1; x += width) {
        const Words pairsAfter = pairs(x + width), rowAfter = V::load(row + x + width);
        const auto orth =
            V::add(pairsHere, V::add(V::before(rowHere, rowBefore), V::after(rowAfter, rowHere)));
        const auto diag = V::add(V::before(pairsHere, pairsBefore), V::after(pairsAfter, pairsHere));
        cellsFrom(x, orth, diag, rowHere);
        pairsBefore = pairsHere, pairsHere = pairsAfter;
        rowBefore = rowHere, rowHere = rowAfter;
      }
    }
  }
  for (; x + width <= to; x += width) cellsAt(x);
  if (x < to) cellsAt(to - width);
}

}  // namespace
