/*
 * Each step adds a uniform draw of -1, 0 or 1 to position; getDistance returns its absolute value,
 * so -3 gives 3.
 */
#include "Walker.h"

#include <cstdlib>

#include "defobj/phase.h"
#include "messages.h"
#include "random/random.h"

id Walker::step() {
  position += msg::getIntegerWithMin_withMax(uniformIntRand, -1, 1);
  return this;
}

double Walker::getDistance() { return std::abs(position); }

REGISTER_CLASS(Walker, BroodObject,
  ivar(&Walker::position, "position"),
  phase(Phase::Using),
  method<&Walker::step>(msg::step),
  method<&Walker::getDistance>(msg::getDistance))
