// The diffusion step over plain cell arrays, with its inner loop taken from
// one of several kernels: the scalar loop, which is the reference, and
// vector versions of it for the instruction sets a CPU may offer, which give
// the same cells bit for bit. The step uses the widest kernel the CPU runs;
// BROOD_DIFFUSE_KERNEL=scalar (or avx2) in the environment holds it to that
// one.
#pragma once

#include <cstddef>
#include <cstdint>

// Cells from up to to - 1 of one row, none of them on the row's edge
// columns, from the rows above and below; out is none of the three.
using DiffuseInterior = void (*)(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                                 unsigned from, unsigned to, double diffusion, double evaporation);

struct DiffuseKernel {
  const char* name;  // as BROOD_DIFFUSE_KERNEL names it
  DiffuseInterior interior;
  bool (*runsHere)();  // whether this CPU has the instructions
};

// The kernels, the scalar loop first and then by width.
extern const DiffuseKernel diffuseKernels[];
extern const size_t diffuseKernelCount;

// The widest kernel the CPU runs, or the one named, if it runs here; a name
// that is no such kernel is reported and the widest one used.
const DiffuseKernel& chooseDiffuseKernel(const char* name);
// The kernel of this process, chosen once from BROOD_DIFFUSE_KERNEL.
const DiffuseKernel& diffuseKernel();

// One step from cells into next (w by h behind the row offsets, wrapping at
// the edges). With keepCopy the new values of each row also go into cells
// once no later row reads its old ones, so that both arrays end with the
// step's values. Arrays that overlap (a lattice given its pending buffer as
// its current one) get the rule cell by cell in its own order, columns
// outer, whatever the kernel: each cell then reads the stores before it.
void diffuseStep(const DiffuseKernel& kernel, bool keepCopy, intptr_t* cells, intptr_t* next, const intptr_t* rows,
                 unsigned w, unsigned h, double diffusion, double evaporation);

// The vector kernels, each in a file compiled for its instruction set.
void diffuseInteriorAvx2(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                         unsigned from, unsigned to, double diffusion, double evaporation);
void diffuseInteriorAvx512(const intptr_t* above, const intptr_t* row, const intptr_t* below, intptr_t* out,
                           unsigned from, unsigned to, double diffusion, double evaporation);
