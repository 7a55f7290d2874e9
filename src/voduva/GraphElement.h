// One line of a graph. Its x and y values are kept whole in two vectors;
// BLT draws the line from two more that hold a summary of them, at most a
// few times a second and with no more points than the plot has pixels
// across, so that a long line costs a run no more than a short one.
#pragma once

#include <blt.h>
#include <tcl.h>

#include "defobj/CreateDrop.h"
#include "voduva/graph_messages.h"
#include "voduva/line_summary.h"

struct GraphElement : CreateDrop {
  char* name;     // the BLT element's name (its object name), in its zone
  id ownerGraph;  // the Graph
  id xData;       // BLTVector: every x value
  id yData;       // BLTVector: every y value
  id xShown;      // BLTVector: the x values drawn
  id yShown;      // BLTVector: the y values drawn
  // The drawing's own state, not variables of the element, so not
  // registered.
  LineSummary* summary;        // in its zone
  Tcl_TimerToken redrawTimer;  // a drawing asked for, or null
  double lastDrawn;            // when the line was last drawn, in seconds
  Blt_VectorId xClient, yClient;  // told of every change of xData and yData
  bool adding;                    // addX:Y: or resetData is changing them
  bool drawsAll;                  // from xData and yData, as the plot is zoomed
  bool stale;                     // changed otherwise: the summary is taken anew

  static id createOwnerGraph(Class cls, id graph);

  // Creating.
  id setOwnerGraph(id graph);
  id createEnd();

  // Using.
  id setLabel(const char* label);
  id setColor(const char* color);
  id setWidth(unsigned width);
  id setSymbol(const char* symbol);
  id setSymbolSize(unsigned size);
  id setDashes(int dashes);
  id addX_Y(double x, double y);
  id resetData();
  const char* getName();
  id getXData();
  id getYData();
  void drop();

  // Draws the line from its summary, or from every point while the plot
  // is zoomed.
  void redraw();

  // Asks for a drawing once the interval since the last one is over.
  void redrawSoon();

 private:
  // Evaluates the format with the graph's path and the element's name
  // before its own arguments.
  template <class... A>
  void configure(const char* format, A... args);
};
