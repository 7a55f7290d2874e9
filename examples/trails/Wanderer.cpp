/*
 * Each step sets the trail at the wanderer's cell to its full mark, draws a move of -1, 0 or 1 on
 * each axis, wraps the target onto the world and takes it only if that cell holds no object; dx
 * and dy sum only the moves taken, and moved tells a graph whether this step counted.
 */
#include "Wanderer.h"

#include <cmath>

#include "defobj/phase.h"
#include "messages.h"
#include "random/random.h"

namespace {

int wrap(int coordinate, unsigned size) {
  const int n = static_cast<int>(size);
  // Maps any coordinate into 0..size-1, negatives too: with size 10, -1 % 10 is -1, plus 10 is 9,
  // and 9 % 10 stays 9.
  return (coordinate % n + n) % n;
}

// The strongest mark the trail holds: it fades from there.
constexpr intptr_t mark = 0x7fff;

}  // namespace

id Wanderer::step() {
  moved = NO;
  msg::putValue_atX_Y(trail, mark, x, y);
  const int stepX = msg::getIntegerWithMin_withMax(uniformIntRand, -1, 1);
  const int stepY = msg::getIntegerWithMin_withMax(uniformIntRand, -1, 1);
  const int toX = wrap(x + stepX, msg::getSizeX(world)), toY = wrap(y + stepY, msg::getSizeY(world));
  if (msg::getObjectAtX_Y(world, toX, toY)) return this;  // taken, or its own cell
  msg::putObject_atX_Y(world, nil, x, y);
  x = toX;
  y = toY;
  dx += stepX;
  dy += stepY;
  msg::putObject_atX_Y(world, this, x, y);
  moved = YES;
  return this;
}

double Wanderer::getDistance() { return std::hypot(dx, dy); }
double Wanderer::getMoved() { return moved ? 1 : 0; }

id Wanderer::drawSelfOn(id raster) {
  msg::drawPointX_Y_Color(raster, x, y, wandererColor);
  return this;
}

REGISTER_CLASS(Wanderer, BroodObject,
  ivar(&Wanderer::x, "x"),
  ivar(&Wanderer::y, "y"),
  ivar(&Wanderer::dx, "dx"),
  ivar(&Wanderer::dy, "dy"),
  ivar(&Wanderer::world, "world"),
  ivar(&Wanderer::trail, "trail"),
  ivar(&Wanderer::moved, "moved"),
  phase(Phase::Using),
  method<&Wanderer::step>(msg::step),
  method<&Wanderer::getDistance>(msg::getDistance),
  method<&Wanderer::getMoved>(msg::getMoved),
  method<&Wanderer::drawSelfOn>(msg::drawSelfOn))
