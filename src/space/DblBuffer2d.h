// A lattice with two cell arrays: reads see the current buffer, puts go to
// the pending one, and updateLattice makes the pending buffer current.
#pragma once

#include "space/Discrete2d.h"

struct DblBuffer2d : Discrete2d {
  intptr_t* wBuf1;
  intptr_t* wBuf2;
  intptr_t* newLattice;  // the pending buffer: whichever of wBuf1, wBuf2 lattice is not

  id createEnd();
  intptr_t* getNewLattice();
  id updateLattice();
  id putObject_atX_Y(id object, unsigned x, unsigned y);
  id putValue_atX_Y(intptr_t value, unsigned x, unsigned y);
  void drop();

 protected:
  // A step that sets every pending cell and then updates may make the
  // update's copy itself, as it goes, and only swap the buffers after: when
  // the update it would send is this class's own and the buffers are the
  // pair it swaps. Nothing outside the step can tell the two apart.
  bool updatesByPlainSwap();
  // Swaps a sound pair of buffers; answers whether the pair was sound.
  bool swapBuffers();
};
