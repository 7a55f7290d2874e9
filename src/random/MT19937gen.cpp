/*
 * Supplies the MT19937 family that Generator_ drives. initState loads its constants and then calls
 * setParameters for the shared fields. regenerate refills the whole state in place each time
 * getUnsignedSample finds the index at N. The describe hooks add this family's shifts and vectors,
 * and REGISTER_CLASS lists its fields and methods by phase.
 */
#include "random/MT19937gen.h"


namespace {
// In GeneratorParameters order: name, magic, w=32, N, M=397, matrix, s, b, t, c.
constexpr GeneratorParameters MT19937 = {"MT19937", 1320101, 32, MT19937_N, 397, 0x9908b0df,
                                         7, 0x9d2c5680, 15, 0xefc60000};
}

void MT19937gen::initState() {
  N = MT19937.N;
  M = MT19937.M;
  a[0] = 0;
  a[1] = MT19937.matrix;
  TEMPERING_MASK_B = MT19937.b;
  TEMPERING_MASK_C = MT19937.c;
  UPPER_MASK = 0x80000000;
  LOWER_MASK = 0x7fffffff;
  TEMPERING_SHIFT_U = 11;
  TEMPERING_SHIFT_S = MT19937.s;
  TEMPERING_SHIFT_T = MT19937.t;
  TEMPERING_SHIFT_L = 18;
  // Sets every seed maximum to 2^32-1 and zeroes the state, ready for seeding.
  setParameters(MT19937);
}

// The parameters in locals and the matrix chosen by a select rather than
// an index, so that the loops vectorize.
void MT19937gen::regenerate() {
  uint32_t* __restrict words = state;
  const size_t n = N, m = M;
  const uint32_t upper = UPPER_MASK, lower = LOWER_MASK, even = a[0], odd = a[1];
  auto twist = [=](size_t k, size_t next, size_t far) {
    const uint32_t y = (words[k] & upper) | (words[next] & lower);
    // 0u - (y & 1) is all ones for an odd y and zero for an even y, so the XOR picks odd (a[1]) or
    // even (a[0]) without a branch.
    words[k] = words[far] ^ (y >> 1) ^ (even ^ ((0u - (y & 1)) & (even ^ odd)));
  };
  size_t k = 0;
  // With N=624 and M=397, this loop runs for k=0..226 and reads the far word k+397. The next loop,
  // k=227..622, wraps the far word to k-227, which is already new. The last word then pairs with
  // the new word 0.
  for (; k < n - m; k++) twist(k, k + 1, k + m);
  for (; k < n - 1; k++) twist(k, k + 1, k + m - n);
  twist(n - 1, 0, m - 1);
}

void MT19937gen::describeShifts(id stream) {
  describeText(stream, "      shift u = right %18u\n", TEMPERING_SHIFT_U);
  describeText(stream, "      shift s = left  %18u\n", TEMPERING_SHIFT_S);
  describeText(stream, "      shift t = left  %18u\n", TEMPERING_SHIFT_T);
  describeText(stream, "      shift l = right %18u\n", TEMPERING_SHIFT_L);
}

void MT19937gen::describeVectors(id stream) {
  msg::catC(stream, "\n");
  describeVector(stream, " initialSeeds[%03u] = %19u\n", initialSeeds);
  msg::catC(stream, "\n");
  describeVector(stream, "     maxSeeds[%03u] = %19u\n", maxSeedValues);
  msg::catC(stream, "\n");
  describeVector(stream, "        state[%03u] = %19u\n", state);
}

REGISTER_CLASS(MT19937gen, BroodObject,
  GENERATOR_IVARS(MT19937gen),
  ivar(&MT19937gen::N, "N"),
  ivar(&MT19937gen::M, "M"),
  ivar(&MT19937gen::a, "a"),
  ivar(&MT19937gen::TEMPERING_MASK_B, "TEMPERING_MASK_B"),
  ivar(&MT19937gen::TEMPERING_MASK_C, "TEMPERING_MASK_C"),
  ivar(&MT19937gen::UPPER_MASK, "UPPER_MASK"),
  ivar(&MT19937gen::LOWER_MASK, "LOWER_MASK"),
  ivar(&MT19937gen::TEMPERING_SHIFT_U, "TEMPERING_SHIFT_U"),
  ivar(&MT19937gen::TEMPERING_SHIFT_S, "TEMPERING_SHIFT_S"),
  ivar(&MT19937gen::TEMPERING_SHIFT_T, "TEMPERING_SHIFT_T"),
  ivar(&MT19937gen::TEMPERING_SHIFT_L, "TEMPERING_SHIFT_L"),
  ivar(&MT19937gen::index, "index"),
  ivar(&MT19937gen::state, "state"),
  ivar(&MT19937gen::unsignedSampleImp, "getUnsignedSample"),
  phase(Phase::Creating),
  GENERATOR_CREATION(MT19937gen),
  method<&MT19937gen::initState>(msg::initState),
  GENERATOR_METHODS(MT19937gen))
