// The diffusion's inner loop four cells at a time; compiled for AVX2 and FMA.
#include <immintrin.h>

#include "space/diffuse_kernels.h"
#include "space/diffuse_vector.h"

namespace {

struct Avx2 {
  static constexpr unsigned width = 4;
  // Lane shifts across the halves cost more than the loads they save.
  static constexpr bool shiftsLanes = false;
  using Words = __m256i;
  using Reals = __m256d;

  static Reals splat(double v) { return _mm256_set1_pd(v); }
  static Words load(const intptr_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Words add(Words a, Words b) { return _mm256_add_epi64(a, b); }
  static Words sub(Words a, Words b) { return _mm256_sub_epi64(a, b); }
  static Words times4(Words a) { return _mm256_slli_epi64(a, 2); }
  // The low 32 bits of each cell, as a signed value.
  static Reals lowWords(Words a) {
    const __m256i evens = _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    return _mm256_cvtepi32_pd(_mm256_castsi256_si128(evens));
  }
  static Reals add(Reals a, Reals b) { return _mm256_add_pd(a, b); }
  static Reals mul(Reals a, Reals b) { return _mm256_mul_pd(a, b); }
  static Reals fma(Reals a, Reals b, Reals c) { return _mm256_fmadd_pd(a, b, c); }
  static Reals max(Reals a, Reals b) { return _mm256_max_pd(a, b); }
  static Reals min(Reals a, Reals b) { return _mm256_min_pd(a, b); }
  // Truncated to 32 bits and widened to the cell.
  static void store(intptr_t* p, Reals v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(v)));
  }
};

}  // namespace

void diffuseInteriorAvx2(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                         unsigned from, unsigned to, double diffusion, double evaporation) {
  diffuseInteriorWith<Avx2>(above, row, below, out, from, to, diffusion, evaporation);
}
