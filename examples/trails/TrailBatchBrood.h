// The driver of a batch run: runs the model of trails.scm without windows
// and writes the wanderers' average distance from where they started to
// distance.output, one line a step, until the model's stop.
#pragma once

#include "objectbase/Brood.h"

struct TrailBatchBrood : Brood {
  id trailBrood;
  id distanceGraph;
  id graphSchedule;

  id buildObjects();
  id buildActions();
  id activateIn(id context);
  id go();
};
