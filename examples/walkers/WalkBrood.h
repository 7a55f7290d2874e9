// The model and its batch driver in one brood: makes the walkers, steps
// them all at each time step, writes their average distance to
// distance.output and stops the run after experimentDuration steps.
#pragma once

#include "objectbase/Brood.h"

struct WalkBrood : Brood {
  int numWalkers;
  int experimentDuration;
  id walkers;
  id distanceGraph;
  id stepActions;
  id stepSchedule;
  id stopSchedule;

  static id createBegin(Class cls, id zone);
  id buildObjects();
  id buildActions();
  id activateIn(id context);
  id go();
  id stopRunning();
};
