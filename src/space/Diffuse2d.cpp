/*
 * A diffusion automaton on a double-buffered lattice. Each stepRule runs the diffusion kernel from
 * the current cells into the pending buffer, then makes that buffer current, either by a plain
 * swap or by sending the update message.
 */
#include "space/Diffuse2d.h"

#include "defobj/phase.h"
#include "space/diffuse_cell.h"
#include "space/diffuse_kernels.h"

id Diffuse2d::createBegin(Class cls, id zone) {
  auto* ca = static_cast<Diffuse2d*>(Ca2d::createBegin(cls, zone));
  // Both rates start at 1.0 until they are set.
  ca->diffusionConstant = 1.0;
  ca->evaporationRate = 1.0;
  ca->numStates = maxDiffusedValue;
  return ca;
}

id Diffuse2d::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate(
    Class cls, id zone, unsigned x, unsigned y, double diffusion, double evaporation) {
  // This goes through the message so that Diffuse2d's createBegin runs; its 1.0 defaults are then
  // overwritten with the given rates.
  auto* ca = static_cast<Diffuse2d*>(msg::createBegin(cls, zone));
  ca->xsize = x;
  ca->ysize = y;
  ca->diffusionConstant = diffusion;
  ca->evaporationRate = evaporation;
  ca->numStates = maxDiffusedValue;
  return msg::createEnd(ca);
}

id Diffuse2d::initializeLattice() {
  // The fill writes zeros into the pending buffer through the put message. The update then makes
  // that buffer current and copies it back, so both buffers start at 0.
  msg::fillWithValue(this, 0);
  msg::updateLattice(this);
  return this;
}

id Diffuse2d::setDiffusionConstant(double rate) {
  diffusionConstant = rate;
  return this;
}

id Diffuse2d::setEvaporationRate(double rate) {
  evaporationRate = rate;
  return this;
}

// With the plain update the step makes its copy as it goes and then only
// swaps the buffers; an update of a subclass's own gets its message, with
// the buffers as the step leaves them before any update.
id Diffuse2d::stepRule() {
  // This is decided before the step, because the kernel must know whether to make the copy itself.
  const bool plainSwap = updatesByPlainSwap();
  diffuseStep(diffuseKernel(), plainSwap, lattice, newLattice, offsets, xsize, ysize, diffusionConstant,
              evaporationRate);
  if (plainSwap)
    swapBuffers();
  else
    msg::updateLattice(this);
  return this;
}

REGISTER_CLASS(Diffuse2d, Ca2d,
  ivar(&Diffuse2d::diffusionConstant, "diffusionConstant"),
  ivar(&Diffuse2d::evaporationRate, "evaporationRate"),
  phase(Phase::Creating),
  classMethod<&Diffuse2d::createBegin>(msg::createBegin),
  classMethod<&Diffuse2d::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate>(
      msg::create_setSizeX_Y_setDiffusionConstant_setEvaporationRate),
  method<&Diffuse2d::initializeLattice>(msg::initializeLattice),
  phase(Phase::Setting),
  method<&Diffuse2d::setDiffusionConstant>(msg::setDiffusionConstant),
  method<&Diffuse2d::setEvaporationRate>(msg::setEvaporationRate),
  phase(Phase::Using),
  method<&Diffuse2d::stepRule>(msg::stepRule))
