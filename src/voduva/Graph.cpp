#include "voduva/Graph.h"

#include "collections/collections.h"
#include "defobj/phase.h"
#include "tclobjc/quote.h"
#include "voduva/voduva.h"

namespace {

// BLT draws a vertical axis title as a rotated one-bit bitmap, which smears
// an anti-aliased font and is made anew at every redraw. The y axis keeps a
// blank title that holds a line of room, and a canvas with Tk's own rotated
// text stands on that room, beside the middle of the plot.
//
// Zooming is a drag of the left button over the region to show; a click
// alone changes nothing. While zoomed, the plot says how to zoom out (a
// right click, a level at a time), as points drawn later may fall outside
// the region shown.
const char* const GraphProcs = R"tcl(
proc voduva_graphDragZoom {graph} {
  bind zoom-$graph <ButtonRelease-1> {voduva_graphZoomEnd %W %x %y}
  bind zoom-$graph <ButtonPress-3> {
    if {[%W inside %x %y]} {blt::ResetZoom %W; voduva_graphZoomHint %W}
  }
}
proc voduva_graphZoomEnd {graph x y} {
  global zoomInfo
  if {$zoomInfo($graph,corner) ne "B"} return
  if {abs($x - $zoomInfo($graph,A,x)) < 4 || abs($y - $zoomInfo($graph,A,y)) < 4} {
    blt::ResetZoom $graph
  } else {
    blt::SetZoomPoint $graph $x $y
  }
  voduva_graphZoomHint $graph
}
proc voduva_graphZoomHint {graph} {
  global zoomInfo
  # The toolkit's elements draw every point while zoomed; an element made
  # from Tcl is no object and draws as BLT does.
  foreach line [$graph element names] {catch {$line redraw}}
  catch {$graph marker delete voduvaZoomHint}
  if {[llength $zoomInfo($graph,stack)]} {
    $graph marker create text -name voduvaZoomHint -coords {Inf Inf} -anchor ne -bindtags {} \
      -text "Zoomed in: a right click zooms back out"
  }
}
proc voduva_graphYTitle {graph text} {
  set title ${graph}YTitle
  if {$text eq ""} {
    destroy $title
    $graph yaxis configure -title {}
    return
  }
  $graph yaxis configure -title { }
  if {![winfo exists $title]} {
    canvas $title -highlightthickness 0 -borderwidth 0 -background [$graph cget -background]
    $title create text 0 0 -angle 90 -tags text
  }
  $title itemconfigure text -text $text -font [$graph yaxis cget -titlefont] -fill [$graph yaxis cget -titlecolor]
  lassign [$title bbox text] x0 y0 x1 y1
  $title configure -width [expr {$x1 - $x0}] -height [expr {$y1 - $y0}]
  $title move text [expr {-$x0}] [expr {-$y0}]
  voduva_graphPlaceYTitle $graph
}
# The plot's place is known once BLT has laid the graph out, after the idle
# redraw that a resize asks for.
proc voduva_graphFollowYTitle {graph} {
  bind $graph <Configure> +[list after idle [list voduva_graphPlaceYTitle $graph]]
}
proc voduva_graphPlaceYTitle {graph} {
  set title ${graph}YTitle
  if {![winfo exists $graph] || ![winfo exists $title]} return
  place $title -in $graph -x 0 -y [expr {[$graph extents topmargin] + [$graph extents plotheight] / 2}] -anchor w
}
)tcl";

}  // namespace

id Graph::createEnd() {
  ArchivedGeometryWidget::createEnd();
  msg::eval(globalTkInterp, "graph %s;", widgetName);
  msg::setWidth_Height(this, 400, 247);
  msg::eval(globalTkInterp, "Blt_ZoomStack %s; Blt_Crosshairs %s; Blt_ActiveLegend %s; Blt_ClosestPoint %s",
            widgetName, widgetName, widgetName, widgetName);
  msg::eval(globalTkInterp, "%s", GraphProcs);
  msg::eval(globalTkInterp, "voduva_graphFollowYTitle %s; voduva_graphDragZoom %s", tclQuote(widgetName).c_str(),
            tclQuote(widgetName).c_str());
  msg::updateSize(this);
  elementList = msg::create(List, getZone());
  return this;
}

id Graph::setTitle(const char* title) {
  msg::eval(globalTkInterp, "%s configure -title %s;", widgetName, tclQuote(title).c_str());
  msg::setWindowTitle(this, title);
  return this;
}

id Graph::setAxisLabelsX_Y(const char* xLabel, const char* yLabel) {
  msg::eval(globalTkInterp, "%s xaxis configure -title %s; voduva_graphYTitle %s %s", widgetName,
            tclQuote(xLabel).c_str(), tclQuote(widgetName).c_str(), tclQuote(yLabel).c_str());
  return this;
}

id Graph::setRangesXMin_Max(double min, double max) {
  msg::eval(globalTkInterp, "%s xaxis configure -min %f -max %f", widgetName, min, max);
  return this;
}

id Graph::setRangesYMin_Max(double min, double max) {
  msg::eval(globalTkInterp, "%s yaxis configure -min %f -max %f", widgetName, min, max);
  return this;
}

id Graph::setRangesXMin_Max_YMin_Max(double xMin, double xMax, double yMin, double yMax) {
  msg::setRangesXMin_Max(this, xMin, xMax);
  return msg::setRangesYMin_Max(this, yMin, yMax);
}

id Graph::setScaleModeX_Y(BOOL xLoose, BOOL yLoose) {
  msg::eval(globalTkInterp, "%s xaxis configure -loose %d; %s yaxis configure -loose %d", widgetName, xLoose,
            widgetName, yLoose);
  return this;
}

id Graph::createElement() {
  id element = msg::createOwnerGraph(objc_get_class("GraphElement"), this);
  msg::addLast(elementList, element);
  return element;
}

id Graph::destroyElement(id element) {
  msg::remove(elementList, element);
  msg::drop(element);
  return this;
}

// The elements go first, each deleting its BLT element while the graph
// window still stands.
void Graph::drop() {
  while (msg::getCount(elementList)) msg::destroyElement(this, msg::getFirst(elementList));
  msg::drop(elementList);
  if (!destroyedFlag) msg::eval(globalTkInterp, "destroy %sYTitle", widgetName);
  ArchivedGeometryWidget::drop();
}

REGISTER_CLASS(Graph, ArchivedGeometryWidget,
  ivar(&Graph::elementList, "elementList"),
  phase(Phase::Creating),
  method<&Graph::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&Graph::setTitle>(msg::setTitle),
  method<&Graph::setAxisLabelsX_Y>(msg::setAxisLabelsX_Y),
  method<&Graph::setRangesXMin_Max>(msg::setRangesXMin_Max),
  method<&Graph::setRangesYMin_Max>(msg::setRangesYMin_Max),
  method<&Graph::setRangesXMin_Max_YMin_Max>(msg::setRangesXMin_Max_YMin_Max),
  method<&Graph::setScaleModeX_Y>(msg::setScaleModeX_Y),
  method<&Graph::createElement>(msg::createElement),
  method<&Graph::destroyElement>(msg::destroyElement),
  method<&Graph::drop>(msg::drop))
