// A wanderer on a field that wraps at its edges: at each step it marks its
// cell on the trail, then moves to a free cell beside it or stays.
#pragma once

#include "objectbase/BroodObject.h"

// The colour index it is drawn in; the observer's colormap gives the index
// its colour.
inline constexpr unsigned char wandererColor = 64;

struct Wanderer : BroodObject {
  int x, y;    // its cell
  int dx, dy;  // how far it has gone from where it started
  id world;    // the Grid2d of wanderers
  id trail;    // the Diffuse2d its marks fade on
  BOOL moved;  // at its last step

  id step();
  double getDistance();
  double getMoved();  // 1 or 0, for a graph to count
  id drawSelfOn(id raster);
};
