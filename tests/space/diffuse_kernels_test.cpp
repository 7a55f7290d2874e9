#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "space/diffuse_kernels.h"
#include "space/report.h"

namespace {

const DiffuseKernel& scalar() { return diffuseKernels[0]; }

// Rates at the ends of what a double holds, and past any sensible rate.
const double rates[][2] = {
    {1.0, 1.0}, {1.0, 0.99}, {0.5, 1.0}, {2.0, 1.0}, {-3.0, 0.7}, {0.0, 0.0}, {1.0, 1.0 - DBL_EPSILON / 2},
    {1e300, 1.0}, {1.0, 1e300}, {-1e300, -1.0}, {DBL_MAX, DBL_MAX}, {DBL_TRUE_MIN, 1.0}, {1.0, -0.0},
    {NAN, 1.0}, {1.0, NAN}, {INFINITY, 1.0}, {-INFINITY, 0.5}, {1.0, INFINITY}, {0.3, 1e-310},
    // Strong constants put some new values a hair from a rounding boundary,
    // where a quotient one unit off in its last place shows.
    {10.0, 1.0}, {5.0, 1.0}, {2.5, 1.0}, {1.25, 1.0},
};

enum class Cells { model, rough, anyWord };

// Cells as the model keeps them; cells within a few thousand of each other,
// whose new values a strong constant keeps in range; and arbitrary words,
// whose 32-bit sums wrap.
std::vector<intptr_t> randomCells(std::mt19937_64& bits, size_t n, Cells kind) {
  std::vector<intptr_t> cells(n);
  const auto level = static_cast<intptr_t>(4000 + bits() % 24000);
  for (intptr_t& cell : cells)
    cell = kind == Cells::anyWord ? static_cast<intptr_t>(bits())
           : kind == Cells::rough ? level + static_cast<intptr_t>(bits() % 4000)
                                  : static_cast<intptr_t>(bits() % 32768);
  return cells;
}

// Each vector kernel this CPU runs gives the scalar loop's cells bit for
// bit, in the array it writes and, when it keeps the copy, in the one it
// reads; lattices from 1 by 1 up, with widths on and off the vector widths.
TEST(DiffuseKernels, VectorKernelsGiveTheScalarLoopsCells) {
  std::mt19937_64 bits(20261212);
  int compared = 0;
  for (size_t k = 1; k < diffuseKernelCount; k++) {
    const DiffuseKernel& kernel = diffuseKernels[k];
    if (!kernel.runsHere()) continue;
    for (unsigned w : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 17u, 18u, 19u, 33u, 34u, 35u, 41u, 50u, 80u, 83u})
      for (unsigned h : {1u, 2u, 3u, 4u, 5u, 8u})
        for (const auto& rate : rates)
          for (Cells kind : {Cells::model, Cells::rough, Cells::anyWord})
            for (bool keepCopy : {false, true}) {
              SCOPED_TRACE(std::string(kernel.name) + " " + std::to_string(w) + " by " + std::to_string(h) +
                           " rates " + std::to_string(rate[0]) + ", " + std::to_string(rate[1]) +
                           (kind == Cells::anyWord ? " any words" : kind == Cells::rough ? " rough" : "") + (keepCopy ? " keeping the copy" : ""));
              std::vector<intptr_t> rows(h);
              for (unsigned y = 0; y < h; y++) rows[y] = static_cast<intptr_t>(y) * w;
              const std::vector<intptr_t> start = randomCells(bits, size_t{w} * h, kind);
              std::vector<intptr_t> cells = start, next(start.size(), -1);
              std::vector<intptr_t> referenceCells = start, referenceNext(start.size(), -1);
              diffuseStep(kernel, keepCopy, cells.data(), next.data(), rows.data(), w, h, rate[0], rate[1]);
              diffuseStep(scalar(), keepCopy, referenceCells.data(), referenceNext.data(), rows.data(), w, h,
                          rate[0], rate[1]);
              ASSERT_EQ(next, referenceNext);
              ASSERT_EQ(cells, referenceCells);
              compared++;
            }
  }
  if (compared == 0) GTEST_SKIP() << "this CPU runs no vector kernel";
}

// A kernel writes the cells it is given and no other, whatever the row's
// alignment: the row's edge cells and whatever follows it keep their values.
TEST(DiffuseKernels, VectorKernelsWriteOnlyTheirCells) {
  std::mt19937_64 bits(1212);
  for (size_t k = 1; k < diffuseKernelCount; k++) {
    const DiffuseKernel& kernel = diffuseKernels[k];
    if (!kernel.runsHere()) continue;
    for (unsigned w = 3; w < 90; w++)
      for (unsigned shift = 0; shift < 8; shift++) {
        SCOPED_TRACE(std::string(kernel.name) + " width " + std::to_string(w) + " shifted by " + std::to_string(shift));
        // Each row ends its own array and starts at every offset from a
        // cache line.
        std::vector<intptr_t> rows[3];
        for (auto& r : rows) r = randomCells(bits, shift + w, Cells::model);
        const intptr_t *above = rows[0].data() + shift, *row = rows[1].data() + shift, *below = rows[2].data() + shift;
        std::vector<intptr_t> out(shift + w + 16, -1), reference = out;
        kernel.interior(above, row, below, out.data() + shift, 1, w - 1, 1.0, 0.99);
        scalar().interior(above, row, below, reference.data() + shift, 1, w - 1, 1.0, 0.99);
        ASSERT_EQ(out, reference);
      }
  }
}

TEST(DiffuseKernels, ChoosesTheWidestKernelOrTheOneNamed) {
  const DiffuseKernel* widest = &scalar();
  for (size_t k = 0; k < diffuseKernelCount; k++)
    if (diffuseKernels[k].runsHere()) widest = &diffuseKernels[k];
  EXPECT_EQ(&chooseDiffuseKernel(nullptr), widest);
  EXPECT_EQ(&chooseDiffuseKernel(""), widest);
  EXPECT_EQ(&chooseDiffuseKernel("scalar"), &scalar());
  for (size_t k = 1; k < diffuseKernelCount; k++) {
    if (diffuseKernels[k].runsHere()) {
      EXPECT_EQ(&chooseDiffuseKernel(diffuseKernels[k].name), &diffuseKernels[k]);
    }
  }
  // A name that is no kernel's is told the valid ones; a kernel that this
  // CPU lacks is told so.
  struct Refused {
    std::string name, warning;
  };
  std::vector<Refused> refused;
  for (const char* name : {"sse9", "AVX2", "avx2 "})
    refused.push_back({name, std::string("no diffusion kernel is named \"") + name +
                                 "\" (the kernels: scalar, avx2, avx512)"});
  for (size_t k = 1; k < diffuseKernelCount; k++)
    if (!diffuseKernels[k].runsHere())
      refused.push_back({diffuseKernels[k].name,
                         std::string("this CPU runs no diffusion kernel \"") + diffuseKernels[k].name + "\""});
  for (const Refused& row : refused) {
    SCOPED_TRACE(row.name);
    const DiffuseKernel* chosen = nullptr;
    EXPECT_EQ(report::capturedStderr([&] { chosen = &chooseDiffuseKernel(row.name.c_str()); }),
              report::warning("BROOD_DIFFUSE_KERNEL: " + row.warning + "; using " + widest->name + ".\n"));
    EXPECT_EQ(chosen, widest);
  }
}

// The process's kernel comes from the environment; the child that checks
// it is a fresh process (threadsafe death tests run the program again), so
// no earlier choice stands in its way.
TEST(DiffuseKernels, TheEnvironmentForcesTheScalarLoop) {
  EXPECT_EXIT(
      {
        setenv("BROOD_DIFFUSE_KERNEL", "scalar", 1);
        std::exit(&diffuseKernel() == &scalar() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
