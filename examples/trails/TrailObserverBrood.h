// The driver of an interactive run: reads the model from trails.scm, opens
// a probe display on it and waits for Start or Next, then shows the trail
// and the wanderers on a raster and their average distance on a graph.
#pragma once

#include "simtoolsgui/GUIBrood.h"

struct TrailObserverBrood : GUIBrood {
  id trailBrood;
  id colormap;
  id raster;
  id trailDisplay;
  id wandererDisplay;
  id distanceGraph;
  id displayActions;
  id displaySchedule;

  id buildObjects();
  id buildActions();
  id activateIn(id context);
  id _update_();
  id _windowClosed_(id widget);
};
