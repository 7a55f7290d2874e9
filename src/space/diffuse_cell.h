// The diffusion rule for one cell, shared by the step's scalar loop and the
// tails of its vector kernels. Everything here has internal linkage: the
// vector kernels are compiled for other instruction sets, and no copy of
// these functions made for them may stand in for the plain one, which is
// also why the clamping is written out rather than taken from std::min and
// std::max.
#pragma once

#include <cstdint>

namespace {

constexpr int32_t maxDiffusedValue = 0x7FFF;

// A cell as the automaton's 32-bit value.
inline uint32_t word(intptr_t cell) { return static_cast<uint32_t>(cell); }

// Values below zero and NaN (from a NaN rate) give 0, values rounding to
// the top or beyond give the top, the rest round half up. The clamping is
// a max and a min on the double (a comparison with NaN is false, so NaN
// gives 0), so the loop holds no branch and vectorizes; truncation is the
// floor, the value being positive by then.
inline intptr_t roundedValue(double v) {
  const double rounded = v + 0.5, top = maxDiffusedValue;
  const double low = 0.0 < rounded ? rounded : 0.0;
  return static_cast<int32_t>(top < low ? top : low);
}

// Cell x of a row, its neighbours at columns left and right of the rows
// above and below. The weighted sum is the rule's 32-bit signed sum; it is
// formed in unsigned arithmetic, which wraps where signed overflow would be
// undefined.
inline intptr_t diffusedCell(const intptr_t* above, const intptr_t* row, const intptr_t* below, unsigned x,
                             unsigned left, unsigned right, double diffusion, double evaporation) {
  const double twenty = 20.0;
  const uint32_t orth = word(above[x]) + word(row[left]) + word(below[x]) + word(row[right]);
  const uint32_t diag = word(below[right]) + word(below[left]) + word(above[left]) + word(above[right]);
  const uint32_t selfWord = word(row[x]);
  const auto self = static_cast<int32_t>(selfWord);
  // 4 orth + diag - 20 self, grouped for the fewest instructions.
  const auto sum = static_cast<int32_t>(4u * (orth - 5u * selfWord) + diag);
  return roundedValue(((sum / twenty) * diffusion + self) * evaporation);
}

}  // namespace
