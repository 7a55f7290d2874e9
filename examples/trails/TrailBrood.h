// The model: wanderers that leave a fading trail on a field. Whichever
// driver runs it, its stop schedule ends the run after experimentDuration
// steps.
#pragma once

#include "objectbase/Brood.h"

struct TrailBrood : Brood {
  int numWanderers;
  int worldSize;  // cells a side
  double evaporationRate;
  int experimentDuration;
  id world;
  id trail;
  id wanderers;
  id stepActions;
  id stepSchedule;
  id stopSchedule;

  static id createBegin(Class cls, id zone);
  id buildObjects();
  id buildActions();
  id activateIn(id context);
  id getWanderers();
  id getWorld();
  id getTrail();
  id stopRunning();
  void variableEdited(const char* name);
};

// The model as trails.scm gives it; without an entry there, with its
// defaults, which the person is told.
id archivedTrailBrood(id zone);
