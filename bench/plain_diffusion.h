// The diffusion step written as a plain loop over plain cell arrays: the
// baseline that the heat lattice is measured against. The one loop is built
// for any x86-64 (scalar, a division a cell) and once more for the
// instruction set of each of the heat lattice's vector kernels, with the
// kernel's own compiler options, so that the engine can also be measured
// beside what the compiler makes of the plain loop for the CPU it runs on.
#pragma once

#include <cstddef>
#include <cstdint>

// One step from cells into next (w by h, row after row, wrapping at the
// edges), with the rounding and clamping of the heat lattice.
using PlainDiffuse = void (*)(const intptr_t* cells, intptr_t* next, unsigned w, unsigned h, double diffusion,
                              double evaporation);

void plainDiffuse(const intptr_t* cells, intptr_t* next, unsigned w, unsigned h, double diffusion,
                  double evaporation);
void plainDiffuseAvx2(const intptr_t* cells, intptr_t* next, unsigned w, unsigned h, double diffusion,
                      double evaporation);
void plainDiffuseAvx512(const intptr_t* cells, intptr_t* next, unsigned w, unsigned h, double diffusion,
                        double evaporation);
