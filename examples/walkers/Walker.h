// A walker on a line: at each step it goes one place left or right, or
// stays.
#pragma once

#include "objectbase/BroodObject.h"

struct Walker : BroodObject {
  int position;

  id step();
  double getDistance();  // from where it started
};
