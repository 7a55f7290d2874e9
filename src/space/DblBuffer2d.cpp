#include "space/DblBuffer2d.h"

#include <algorithm>
#include <utility>

#include "defobj/phase.h"

id DblBuffer2d::createEnd() {
  if (xsize == 0 || ysize == 0)
    msg::raiseEvent(InvalidCombination, "DblBuffer2d not initialized correctly.\n");
  wBuf1 = msg::allocLattice(this);
  wBuf2 = msg::allocLattice(this);
  lattice = wBuf1;
  newLattice = wBuf2;
  msg::makeOffsets(this);
  return this;
}

intptr_t* DblBuffer2d::getNewLattice() { return newLattice; }

namespace {

// lattice and newLattice are the two buffers, one each.
bool buffersPaired(const DblBuffer2d* l) {
  return (l->lattice == l->wBuf1 && l->newLattice == l->wBuf2) ||
         (l->lattice == l->wBuf2 && l->newLattice == l->wBuf1);
}

}  // namespace

bool DblBuffer2d::swapBuffers() {
  if (!buffersPaired(this)) return false;
  std::swap(lattice, newLattice);
  return true;
}

// The library's own update, not what the class table holds: a model may
// put a method of its own there at run time.
bool DblBuffer2d::updatesByPlainSwap() {
  static const IMP plainUpdate = to_imp(&objc_method_imp<&DblBuffer2d::updateLattice>::imp);
  return buffersPaired(this) && objc_msg_lookup(this, msg::updateLattice.sel) == plainUpdate;
}

// Writers that only add to some cells start from the current values.
id DblBuffer2d::updateLattice() {
  if (!swapBuffers()) {
    // A foreign array installed with setLattice: is neither buffer.
    msg::raiseEvent(WarningMessage,
                    "DblBuffer2d: Sanity check failed when swapping lattice pointers!\n");
    return nil;
  }
  std::copy_n(lattice, cellCount(), newLattice);
  return this;
}

id DblBuffer2d::putObject_atX_Y(id object, unsigned x, unsigned y) {
  newLattice[offsets[y] + x] = reinterpret_cast<intptr_t>(object);
  return this;
}

id DblBuffer2d::putValue_atX_Y(intptr_t value, unsigned x, unsigned y) {
  newLattice[offsets[y] + x] = value;
  return this;
}

// Both buffers are ours whichever array is installed as current; the
// lattice's own drop then frees the offsets.
void DblBuffer2d::drop() {
  freeCells(wBuf1);
  freeCells(wBuf2);
  Discrete2d::drop();
}

REGISTER_CLASS(DblBuffer2d, Discrete2d,
  ivar(&DblBuffer2d::wBuf1, "wBuf1"),
  ivar(&DblBuffer2d::wBuf2, "wBuf2"),
  ivar(&DblBuffer2d::newLattice, "newLattice"),
  phase(Phase::Creating),
  method<&DblBuffer2d::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&DblBuffer2d::getNewLattice>(msg::getNewLattice),
  method<&DblBuffer2d::updateLattice>(msg::updateLattice),
  method<&DblBuffer2d::putObject_atX_Y>(msg::putObject_atX_Y),
  method<&DblBuffer2d::putValue_atX_Y>(msg::putValue_atX_Y),
  method<&DblBuffer2d::drop>(msg::drop))
