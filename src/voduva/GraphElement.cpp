/*
 * Keeps a BLT line element on its owner graph fed from two data vectors that hold every point,
 * while it draws a summary sized to the plot's width through two shown vectors. addX_Y and
 * resetData change the data and the summary together and ask for a redraw. redrawSoon keeps at
 * most one timer pending, spaced RedrawInterval after the last draw. redraw, run by that timer,
 * points the element at the data vectors while the graph is zoomed; otherwise it rebuilds the
 * summary if the data changed from outside and writes the summary out. createEnd needs
 * setOwnerGraph first.
 */
#include "voduva/GraphElement.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "defobj/phase.h"
#include "defobj/raise.h"
#include "defobj/zstrdup.h"
#include "tclobjc/TclInterp.h"
#include "tclobjc/quote.h"
#include "tclobjc/tclObjc.h"
#include "voduva/voduva.h"

namespace {

// A person follows a line drawn four times a second.
constexpr double RedrawInterval = 0.25;

// Only differences between these readings mean anything, such as the gap between lastDrawn and
// now.
double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A value as the vectors keep it: six significant digits.
double kept(double value) {
  char text[32];
  // For 1234567.0 the text is 1.23457e+06, which reads back as 1234570.
  std::snprintf(text, sizeof text, "%g", value);
  return std::strtod(text, nullptr);
}

void redrawNow(ClientData element) {
  auto* line = static_cast<GraphElement*>(element);
  // Cleared before redraw, so that the redrawSoon that redraw calls for a graph not laid out yet
  // can set a new timer.
  line->redrawTimer = nullptr;
  line->redraw();
}

// A change made through the vectors that getXData and getYData hand out.
void dataChanged(Tcl_Interp*, ClientData element, Blt_VectorNotify notify) {
  auto* line = static_cast<GraphElement*>(element);
  // addX_Y and resetData set adding around their own vector changes, since they update the summary
  // themselves; only other changes make it stale.
  if (notify != BLT_VECTOR_NOTIFY_UPDATE || line->adding) return;
  line->stale = true;
  line->redrawSoon();
}

}  // namespace

template <class... A>
void GraphElement::configure(const char* format, A... args) {
  // Each format takes the graph's widget name and the element name first, so it starts with two %s
  // before those of args.
  msg::eval(globalTkInterp, format, msg::getWidgetName(ownerGraph), name, args...);
}

id GraphElement::createOwnerGraph(Class cls, id graph) {
  id element = msg::createBegin(cls, msg::getZone(graph));
  msg::setOwnerGraph(element, graph);
  return msg::createEnd(element);
}

id GraphElement::setOwnerGraph(id graph) {
  ownerGraph = graph;
  return this;
}

id GraphElement::createEnd() {
  if (!ownerGraph) raiseAt(InvalidCombination, "-[GraphElement createEnd]", "This element has no owner graph!\n");
  name = zstrdup(getZone(), tclObjc_objectToName(this));
  Class vector = objc_get_class("BLTVector");
  xData = msg::create(vector, getZone());
  yData = msg::create(vector, getZone());
  xShown = msg::create(vector, getZone());
  yShown = msg::create(vector, getZone());
  summary = static_cast<LineSummary*>(msg::alloc(getZone(), sizeof(LineSummary)));
  summary->reset();
  // Each data vector gets a BLT client whose change callback is dataChanged with this element;
  // "notify always" asks BLT to call it on every change.
  for (auto [vector, client] : {std::pair{xData, &xClient}, std::pair{yData, &yClient}}) {
    const char* vectorName = msg::getName(vector);
    *client = Blt_AllocVectorId(static_cast<TclInterp*>(globalTkInterp)->interp, const_cast<char*>(vectorName));
    Blt_SetVectorChangedProc(*client, dataChanged, this);
    msg::eval(globalTkInterp, "%s notify always", vectorName);
    msg::free(_obj_scratchZone, const_cast<char*>(vectorName));
  }
  char* xName = const_cast<char*>(msg::getName(xShown));
  char* yName = const_cast<char*>(msg::getName(yShown));
  // The active pen (or, with the older BLT, the active line width) is how
  // the closest-point binding highlights the line.
  if (msg::newBLTp(globalTkInterp)) {
    configure("%s pen create %s_line -symbol none -linewidth 3");
    // The element draws from the shown vectors until redraw sees a zoom.
    configure("%s element create %s -xdata %s -ydata %s -symbol none -activepen %s_line", xName, yName, name);
  } else {
    configure("%s element create %s -xdata %s -ydata %s -symbol none -activelinewidth 3", xName, yName);
  }
  msg::free(_obj_scratchZone, xName);
  msg::free(_obj_scratchZone, yName);
  return CreateDrop::createEnd();
}

id GraphElement::setLabel(const char* label) {
  configure("%s element configure %s -label %s", tclQuote(label).c_str());
  return this;
}

id GraphElement::setColor(const char* color) {
  if (msg::newBLTp(globalTkInterp)) {
    configure("%s element configure %s -color %s", color);
    // color comes twice, for -color and -outline, after the two names that configure adds.
    configure("%s pen configure %s_line -color %s -outline %s", color, color);
  } else {
    configure("%s element configure %s -color %s -activecolor %s", color, color);
  }
  return this;
}

id GraphElement::setWidth(unsigned width) {
  configure("%s element configure %s -linewidth %u", width);
  return this;
}

id GraphElement::setSymbol(const char* symbol) {
  configure("%s element configure %s -symbol %s", symbol);
  return this;
}

id GraphElement::setSymbolSize(unsigned size) {
  configure("%s element configure %s -pixels %u", size);
  return this;
}

id GraphElement::setDashes(int dashes) {
  configure("%s element configure %s -dashes %d", dashes);
  return this;
}

id GraphElement::addX_Y(double x, double y) {
  // adding keeps dataChanged from marking the summary stale for these appends, which summary->add
  // then takes, rounded as the vectors keep them.
  adding = true;
  msg::append(xData, x);
  msg::append(yData, y);
  adding = false;
  summary->add({kept(x), kept(y)});
  redrawSoon();
  return this;
}

id GraphElement::resetData() {
  adding = true;
  msg::resetData(xData);
  msg::resetData(yData);
  adding = false;
  summary->reset();
  redrawSoon();
  return this;
}

void GraphElement::redrawSoon() {
  if (redrawTimer) return;
  // The wait counts from the last draw; the +1 keeps a short wait from truncating to nothing, so
  // 0.0004 s gives 1 ms rather than 0.
  const double wait = lastDrawn + RedrawInterval - seconds();
  redrawTimer = Tcl_CreateTimerHandler(wait > 0 ? static_cast<int>(wait * 1000) + 1 : 0, redrawNow, this);
}

// The shown vectors take the summary for the plot's width in one command
// each; a graph whose window is gone draws nothing, and one not laid out
// yet tries again later.
void GraphElement::redraw() {
  // Set even when nothing is drawn, so a retry waits a full interval.
  lastDrawn = seconds();
  if (msg::getDestroyedFlag(ownerGraph)) return;
  msg::eval(globalTkInterp, "%s extents plotwidth", msg::getWidgetName(ownerGraph));
  const int width = std::atoi(msg::result(globalTkInterp));
  // A plot width below 2 means BLT has not laid the plot out yet.
  if (width < 2) {
    redrawSoon();
    return;
  }
  // A zoomed plot shows every point of its region, as BLT draws them.
  const char* graph = msg::getWidgetName(ownerGraph);
  // The length of the BLT zoom stack, taken as 0 while no zoom has made it, tells whether the plot
  // is zoomed.
  msg::eval(globalTkInterp, "expr {[info exists ::zoomInfo(%s,stack)] ? [llength $::zoomInfo(%s,stack)] : 0}", graph,
            graph);
  const bool zoomed = std::atoi(msg::result(globalTkInterp)) > 0;
  // The element is pointed anew only when the zoom state changes; drawsAll remembers which pair it
  // draws.
  if (zoomed != drawsAll) {
    drawsAll = zoomed;
    const char* x = msg::getName(zoomed ? xData : xShown);
    const char* y = msg::getName(zoomed ? yData : yShown);
    configure("%s element configure %s -xdata %s -ydata %s", x, y);
    msg::free(_obj_scratchZone, const_cast<char*>(x));
    msg::free(_obj_scratchZone, const_cast<char*>(y));
  }
  if (zoomed) return;
  Blt_Vector *xv, *yv;
  // The summary is rebuilt only after changes made through the vectors, and only if both are
  // found; pairs run to the shorter length.
  if (stale && Blt_GetVectorById(static_cast<TclInterp*>(globalTkInterp)->interp, xClient, &xv) == TCL_OK &&
      Blt_GetVectorById(static_cast<TclInterp*>(globalTkInterp)->interp, yClient, &yv) == TCL_OK) {
    summary->reset();
    for (int i = 0; i < std::min(Blt_VecLength(xv), Blt_VecLength(yv)); i++)
      summary->add({Blt_VecData(xv)[i], Blt_VecData(yv)[i]});
    stale = false;
  }
  std::string xs, ys;
  char text[32];
  summary->draw(static_cast<unsigned>(width), [&](LineSummary::Point p) {
    std::snprintf(text, sizeof text, " %g", p.x);
    xs += text;
    std::snprintf(text, sizeof text, " %g", p.y);
    ys += text;
  });
  const char* x = msg::getName(xShown);
  const char* y = msg::getName(yShown);
  // Each shown vector is replaced by one command from a braced list of %g numbers.
  msg::eval(globalTkInterp, "%s set {%s}; %s set {%s}", x, xs.c_str(), y, ys.c_str());
  msg::free(_obj_scratchZone, const_cast<char*>(x));
  msg::free(_obj_scratchZone, const_cast<char*>(y));
}

const char* GraphElement::getName() { return name; }
id GraphElement::getXData() { return xData; }
id GraphElement::getYData() { return yData; }

// A graph window destroyed from outside took the BLT element with it.
void GraphElement::drop() {
  // The timer holds this element as its data, so it goes before the element does.
  if (redrawTimer) Tcl_DeleteTimerHandler(redrawTimer);
  Blt_FreeVectorId(xClient);
  Blt_FreeVectorId(yClient);
  if (!msg::getDestroyedFlag(ownerGraph)) configure("%s element delete %s");
  for (id vector : {xData, yData, xShown, yShown}) msg::drop(vector);
  msg::free(getZone(), summary);
  msg::free(getZone(), name);
  CreateDrop::drop();
}

REGISTER_CLASS(GraphElement, CreateDrop,
  ivar(&GraphElement::name, "name"),
  ivar(&GraphElement::ownerGraph, "ownerGraph"),
  ivar(&GraphElement::xData, "xData"),
  ivar(&GraphElement::yData, "yData"),
  ivar(&GraphElement::xShown, "xShown"),
  ivar(&GraphElement::yShown, "yShown"),
  phase(Phase::Creating),
  classMethod<&GraphElement::createOwnerGraph>(msg::createOwnerGraph),
  method<&GraphElement::setOwnerGraph>(msg::setOwnerGraph),
  method<&GraphElement::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&GraphElement::setLabel>(msg::setLabel),
  method<&GraphElement::setColor>(msg::setColor),
  method<&GraphElement::setWidth>(msg::setWidth),
  method<&GraphElement::setSymbol>(msg::setSymbol),
  method<&GraphElement::setSymbolSize>(msg::setSymbolSize),
  method<&GraphElement::setDashes>(msg::setDashes),
  method<&GraphElement::addX_Y>(msg::addX_Y),
  method<&GraphElement::resetData>(msg::resetData),
  method<&GraphElement::getName>(msg::getName),
  method<&GraphElement::getXData>(msg::getXData),
  method<&GraphElement::getYData>(msg::getYData),
  method<&GraphElement::redraw>(msg::redraw),
  method<&GraphElement::drop>(msg::drop))
