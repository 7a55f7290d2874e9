// The diffusion's inner loop eight cells at a time; compiled for AVX-512F
// and DQ.
#include <immintrin.h>

#include "space/diffuse_kernels.h"
#include "space/diffuse_vector.h"

namespace {

struct Avx512 {
  static constexpr unsigned width = 8;
  static constexpr bool shiftsLanes = true;
  using Words = __m512i;
  using Reals = __m512d;

  static Reals splat(double v) { return _mm512_set1_pd(v); }
  static Words load(const intptr_t* p) { return _mm512_loadu_si512(p); }
  static Words add(Words a, Words b) { return _mm512_add_epi64(a, b); }
  static Words sub(Words a, Words b) { return _mm512_sub_epi64(a, b); }
  static Words times4(Words a) { return _mm512_slli_epi64(a, 2); }
  // Each lane's left neighbour, the first from the vector before; each
  // lane's right neighbour, the last from the vector after.
  static Words before(Words here, Words prev) { return _mm512_alignr_epi64(here, prev, width - 1); }
  static Words after(Words next, Words here) { return _mm512_alignr_epi64(next, here, 1); }
  // The low 32 bits of each cell, as a signed value.
  static Reals lowWords(Words a) { return _mm512_cvtepi64_pd(_mm512_srai_epi64(_mm512_slli_epi64(a, 32), 32)); }
  static Reals add(Reals a, Reals b) { return _mm512_add_pd(a, b); }
  static Reals mul(Reals a, Reals b) { return _mm512_mul_pd(a, b); }
  static Reals fma(Reals a, Reals b, Reals c) { return _mm512_fmadd_pd(a, b, c); }
  static Reals max(Reals a, Reals b) { return _mm512_max_pd(a, b); }
  static Reals min(Reals a, Reals b) { return _mm512_min_pd(a, b); }
  // Truncated to the cell: the value is clamped to 0..0x7FFF by then, where
  // this is the scalar rule's truncation to 32 bits.
  static void store(intptr_t* p, Reals v) { _mm512_storeu_si512(p, _mm512_cvttpd_epi64(v)); }
};

}  // namespace

void diffuseInteriorAvx512(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                           unsigned from, unsigned to, double diffusion, double evaporation) {
  diffuseInteriorWith<Avx512>(above, row, below, out, from, to, diffusion, evaporation);
}
