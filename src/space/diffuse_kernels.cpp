#include "space/diffuse_kernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "defobj/messages.h"
#include "defobj/symbols.h"
#include "space/diffuse_cell.h"

namespace {

void diffuseInteriorScalar(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                           unsigned from, unsigned to, double diffusion, double evaporation) {
  for (unsigned x = from; x < to; x++) out[x] = diffusedCell(above, row, below, x, x - 1, x + 1, diffusion, evaporation);
}

bool always() { return true; }
bool hasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
bool hasAvx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"); }

}  // namespace

const DiffuseKernel diffuseKernels[] = {
    {"scalar", diffuseInteriorScalar, always},
    {"avx2", diffuseInteriorAvx2, hasAvx2},
    {"avx512", diffuseInteriorAvx512, hasAvx512},
};
const size_t diffuseKernelCount = std::size(diffuseKernels);

const DiffuseKernel& chooseDiffuseKernel(const char* name) {
  const DiffuseKernel* widest = diffuseKernels;
  for (const DiffuseKernel& kernel : diffuseKernels)
    if (kernel.runsHere()) widest = &kernel;
  if (!name || !*name) return *widest;
  for (const DiffuseKernel& kernel : diffuseKernels) {
    if (std::strcmp(kernel.name, name) != 0) continue;
    if (kernel.runsHere()) return kernel;
    msg::raiseEvent(WarningMessage, "BROOD_DIFFUSE_KERNEL: this CPU runs no diffusion kernel \"%s\"; using %s.\n", name,
                    widest->name);
    return *widest;
  }
  std::string names;
  for (const DiffuseKernel& kernel : diffuseKernels) names += std::string(names.empty() ? "" : ", ") + kernel.name;
  msg::raiseEvent(WarningMessage,
                  "BROOD_DIFFUSE_KERNEL: no diffusion kernel is named \"%s\" (the kernels: %s); using %s.\n", name,
                  names.c_str(), widest->name);
  return *widest;
}

const DiffuseKernel& diffuseKernel() {
  static const DiffuseKernel& chosen = chooseDiffuseKernel(std::getenv("BROOD_DIFFUSE_KERNEL"));
  return chosen;
}

namespace {

bool overlap(const intptr_t* a, const intptr_t* b, size_t cells) {
  const auto p = reinterpret_cast<uintptr_t>(a), q = reinterpret_cast<uintptr_t>(b);
  const size_t bytes = cells * sizeof(intptr_t);
  return p < q + bytes && q < p + bytes;
}

// The rule in its own order, columns outer, each cell read from cells as
// the stores before it left them.
void diffuseInOrder(const intptr_t* cells, intptr_t* next, const intptr_t* rows, unsigned w, unsigned h,
                    double diffusion, double evaporation) {
  for (unsigned x = 0; x < w; x++)
    for (unsigned y = 0; y < h; y++)
      next[rows[y] + x] = diffusedCell(cells + rows[(y + h - 1) % h], cells + rows[y], cells + rows[(y + 1) % h], x,
                                       (x + w - 1) % w, (x + 1) % w, diffusion, evaporation);
}

}  // namespace

// Straight over the cell arrays, in storage order (rows outer) with each
// row's wrapped neighbour rows found once and the two edge columns apart, so
// the kernel runs straight along the row. Reads come only from cells, so
// the order changes no result while next is apart from cells; the copy kept
// in cells is of row y - 2 in the pass over row y, which no later row reads,
// and of the last two rows and row 0 (which the last row reads) at the end.
void diffuseStep(const DiffuseKernel& kernel, bool keepCopy, intptr_t* cells, intptr_t* next, const intptr_t* rows,
                 unsigned w, unsigned h, double diffusion, double evaporation) {
  if (overlap(cells, next, size_t{w} * h)) return diffuseInOrder(cells, next, rows, w, h, diffusion, evaporation);
  auto keepRow = [&](unsigned y) { std::copy_n(next + rows[y], w, cells + rows[y]); };
  for (unsigned y = 0; y < h; y++) {
    const intptr_t* above = cells + rows[y == 0 ? h - 1 : y - 1];
    const intptr_t* row = cells + rows[y];
    const intptr_t* below = cells + rows[y + 1 == h ? 0 : y + 1];
    intptr_t* out = next + rows[y];
    out[0] = diffusedCell(above, row, below, 0, w - 1, w > 1 ? 1 : 0, diffusion, evaporation);
    if (w > 2) kernel.interior(above, row, below, out, 1, w - 1, diffusion, evaporation);
    if (w > 1) out[w - 1] = diffusedCell(above, row, below, w - 1, w - 2, 0, diffusion, evaporation);
    if (keepCopy && y >= 3) keepRow(y - 2);
  }
  if (keepCopy) {
    keepRow(0);
    for (unsigned y = h > 3 ? h - 2 : 1; y < h; y++) keepRow(y);
  }
}
