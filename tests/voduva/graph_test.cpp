// Graphs on BLT: the graph widget and its bindings, elements that keep
// their points in two vectors each and are drawn from two more, the points
// they receive, and what dropping leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collections/collections.h"
#include "defobj/Zone.h"
#include "support/reports.h"
#include "voduva/Graph.h"
#include "voduva/GraphElement.h"
#include "voduva_fixture.h"

namespace {

// Each test gets a new Graph. A test that drops the graph itself sets it to nil so TearDown does
// not drop it again, and pending events are handled afterwards.
class GraphTest : public TkTest {
 protected:
  void SetUp() override { graph = msg::create(objc_get_class("Graph"), _obj_globalZone); }
  void TearDown() override {
    if (graph) msg::drop(graph);
    while (voduva_doOneEventAsync()) {}
  }

  std::string path() const { return msg::getWidgetName(graph); }
  // The element's option as BLT holds it.
  std::string elementOption(id element, const std::string& option) const {
    // BLT knows an element by its getName, which is why the Tcl command is built from that name.
    return run(path() + " element cget " + msg::getName(element) + " " + option);
  }
  // The name handed back is freed in the scratch zone, so it is copied first.
  static std::string vectorName(id vector) {
    const char* name = msg::getName(vector);
    std::string copy = name;
    msg::free(_obj_scratchZone, const_cast<char*>(name));
    return copy;
  }
  // "range 0 end" lists every value of the BLT vector, in index order.
  static std::string values(id vector) { return run(vectorName(vector) + " range 0 end"); }
  // Each BLT vector is a Tcl command, so an empty answer means no vector has that name.
  static bool vectorExists(const std::string& name) { return run("info commands {" + name + "}") != ""; }
  // The vector that BLT draws the element's x or y values from.
  std::string drawnFrom(id element, const char* option) const {
    // BLT may answer with a fully qualified name such as "::BLTVector@0x…". Dropping the leading
    // "::" makes it comparable with vectorName.
    const std::string name = elementOption(element, option);
    return name.rfind("::", 0) == 0 ? name.substr(2) : name;
  }

  // The Tcl texts the action evaluates, one a line.
  static std::string textsOf(const std::function<void()>& action) {
    // With eval debug printing on, the interpreter writes each text it evaluates to stderr. The
    // capture covers only the action.
    msg::setEvalDebugPrint(globalTkInterp, YES);
    testing::internal::CaptureStderr();
    action();
    const std::string texts = testing::internal::GetCapturedStderr();
    msg::setEvalDebugPrint(globalTkInterp, NO);
    return texts;
  }

  // nil once the graph is dropped.
  id graph = nil;
};

}  // namespace

// The zoom, closest-point and crosshairs bindings are per widget: each bind tag ends with the
// graph's path. The width and height are the defaults for a new graph.
TEST_F(GraphTest, IsABltGraphWithZoomCrosshairsLegendAndClosestPoint) {
  EXPECT_EQ(run("winfo class " + path()), "Graph");
  EXPECT_EQ(run(path() + " cget -width") + "x" + run(path() + " cget -height"), "400x247");
  const std::string tags = run("bindtags " + path());
  for (const char* tag : {"zoom-", "closest-point-", "crosshairs-"})
    EXPECT_NE(tags.find(tag + path()), std::string::npos) << tag << " in " << tags;
  EXPECT_NE(run(path() + " legend bind all <Enter>").find("blt::ActivateLegend"), std::string::npos);
  EXPECT_EQ(msg::getCount(static_cast<Graph*>(graph)->elementList), 0u);
}

// BLT would rotate a one-bit bitmap of the y title, smearing it: the title is
// Tk's rotated text on a canvas in the room that a blank BLT title holds,
// beside the middle of the plot, and it follows a resize.
TEST_F(GraphTest, YAxisTitleIsDrawnAsRotatedTextBesideThePlot) {
  // The labels are set before packing, so the title canvas is in place at the first update.
  msg::setAxisLabelsX_Y(graph, "time", "unhappiness");
  msg::pack(graph);
  run("update");
  const std::string title = path() + "YTitle";
  // The single space keeps BLT's room for a y title, which the canvas then fills.
  EXPECT_EQ(run(path() + " yaxis cget -title"), " ");
  EXPECT_EQ(run(title + " itemcget text -angle"), "90.0");
  // The title's vertical middle must lie within a pixel of the plot's, and its right edge must lie
  // left of the plot's left margin.
  const auto placed = [&] {
    run("update");
    const int middle = std::stoi(run("expr {[winfo y " + title + "] + [winfo height " + title + "] / 2}"));
    const int plot = std::stoi(run("expr {[" + path() + " extents topmargin] + [" + path() + " extents plotheight] / 2}"));
    EXPECT_NEAR(middle, plot, 1);
    EXPECT_LT(std::stoi(run("expr {[winfo x " + title + "] + [winfo width " + title + "]}")),
              std::stoi(run(path() + " extents leftmargin")));
  };
  placed();
  // After a resize the title must still sit beside the middle of the plot.
  msg::setWidth_Height(graph, 500, 400);
  placed();
  // An empty y label removes the canvas and empties BLT's title as well.
  msg::setAxisLabelsX_Y(graph, "time", "");
  EXPECT_EQ(run("winfo exists " + title), "0");
  EXPECT_EQ(run(path() + " yaxis cget -title"), "");
}

TEST_F(GraphTest, TitleLabelsRangesAndScaleModeConfigureTheGraph) {
  // ::pwned stays 0 only if the label's brackets and braces reach Tk as text, not as a command to
  // run.
  run("set ::pwned 0");
  msg::setTitle(graph, "Unhappiness of {all}");
  msg::setAxisLabelsX_Y(graph, "time} [set ::pwned 1] {", "unhappiness");
  // Scale mode YES for x and NO for y shows as BLT's -loose 1 and 0.
  msg::setScaleModeX_Y(graph, YES, NO);
  EXPECT_EQ(run(path() + " cget -title"), "Unhappiness of {all}");
  EXPECT_EQ(run("wm title " + std::string(msg::getWidgetName(msg::getTopLevel(graph)))), "Unhappiness of {all}");
  EXPECT_EQ(run(path() + " xaxis cget -title") + "," + run(path() + "YTitle itemcget text -text"),
            "time} [set ::pwned 1] {,unhappiness");
  EXPECT_EQ(run("set ::pwned"), "0");
  EXPECT_EQ(run(path() + " xaxis cget -loose") + run(path() + " yaxis cget -loose"), "10");
  // Each range evaluates one configure command, with its numbers in "%f" form, six decimals.
  EXPECT_EQ(textsOf([&] { msg::setRangesXMin_Max(graph, 0, 100); }),
            path() + " xaxis configure -min 0.000000 -max 100.000000\n");
  EXPECT_EQ(textsOf([&] { msg::setRangesXMin_Max_YMin_Max(graph, -1.5, 2, 3, 4.25); }),
            path() + " xaxis configure -min -1.500000 -max 2.000000\n" + path() +
                " yaxis configure -min 3.000000 -max 4.250000\n");
  // BLT hands back the numbers in short form.
  EXPECT_EQ(run(path() + " xaxis cget -min") + " " + run(path() + " yaxis cget -max"), "-1.5 4.25");
}

// Each element has two vectors that hold its points and two that BLT draws from, so two elements
// need eight distinct vectors.
TEST_F(GraphTest, ElementsHaveDistinctNamesAndVectors) {
  id first = msg::createElement(graph);
  id second = msg::createElement(graph);
  const std::string a = msg::getName(first), b = msg::getName(second);
  EXPECT_EQ(a, tclObjc_objectToName(first));
  EXPECT_NE(a, b);
  // Both lists are sorted, so the creation order does not matter here.
  EXPECT_EQ(run("lsort [" + path() + " element names]"), run("lsort [list " + a + " " + b + "]"));
  const std::string shown[] = {drawnFrom(first, "-xdata"), drawnFrom(first, "-ydata"),
                                drawnFrom(second, "-xdata"), drawnFrom(second, "-ydata")};
  const std::string vectors[] = {vectorName(msg::getXData(first)), vectorName(msg::getYData(first)),
                                 vectorName(msg::getXData(second)), vectorName(msg::getYData(second)),
                                 shown[0], shown[1], shown[2], shown[3]};
  std::string all;
  for (const std::string& vector : vectors) {
    all += " " + vector;
    EXPECT_EQ(vector.rfind("BLTVector@0x", 0), 0u) << vector;
    EXPECT_TRUE(vectorExists(vector)) << vector;
  }
  // lsort -unique leaves 8 names only if no two of the vectors are the same.
  EXPECT_EQ(run("llength [lsort -unique [list" + all + "]]"), "8");
  // Lines are drawn with no symbol by default.
  EXPECT_EQ(elementOption(second, "-symbol"), "none");
  // The active pen is named after the element, with "_line" added.
  EXPECT_EQ(elementOption(first, "-activepen"), a + "_line");
  EXPECT_EQ(run(path() + " pen cget " + a + "_line -linewidth"), "3");
  EXPECT_EQ(run(path() + " pen cget " + a + "_line -symbol"), "none");
  // The element list keeps the elements in creation order.
  id list = static_cast<Graph*>(graph)->elementList;
  EXPECT_EQ(msg::getFirst(list), first);
  EXPECT_EQ(msg::getLast(list), second);
}

TEST_F(GraphTest, ElementOptionsReachBlt) {
  id element = msg::createElement(graph);
  msg::setLabel(element, "average unhappiness");
  msg::setColor(element, "blue");
  msg::setWidth(element, 2);
  msg::setSymbol(element, "circle");
  msg::setSymbolSize(element, 7);
  msg::setDashes(element, 4);
  const std::string pen = path() + " pen cget " + msg::getName(element) + "_line ";
  const struct {
    std::string option, value;
  } expected[] = {{"-label", "average unhappiness"}, {"-color", "blue"}, {"-linewidth", "2"},
                  {"-symbol", "circle"},             {"-pixels", "7"},   {"-dashes", "4"}};
  for (const auto& [option, value] : expected) EXPECT_EQ(elementOption(element, option), value) << option;
  // setColor colours both the pen's line and its symbol outline.
  EXPECT_EQ(run(pen + "-color") + " " + run(pen + "-outline"), "blue blue");
}

// addX_Y appends each value in six significant digits: 0.123456789 is sent as 0.123457 and 1.0 as
// 1.
TEST_F(GraphTest, PointsReachTheVectorsWithSixSignificantDigits) {
  id element = msg::createElement(graph);
  EXPECT_EQ(textsOf([&] { msg::addX_Y(element, 1.0, 0.123456789); }),
            vectorName(msg::getXData(element)) + " append 1\n" + vectorName(msg::getYData(element)) +
                " append 0.123457\n");
  // BLT prints whole values with ".0" when it lists them.
  msg::addX_Y(element, 2.0, 0.5);
  EXPECT_EQ(values(msg::getXData(element)), "1.0 2.0");
  EXPECT_EQ(values(msg::getYData(element)), "0.123457 0.5");
  EXPECT_EQ(msg::getLength(msg::getYData(element)), 2u);
  // resetData empties both of the element's vectors.
  msg::resetData(element);
  EXPECT_EQ(msg::getLength(msg::getXData(element)), 0u);
  EXPECT_EQ(msg::getLength(msg::getYData(element)), 0u);
}

// However many points a line has, the plot draws it from at most one a
// pixel across, which keep its ends and its peaks; every point stays in
// the element's data. Points added between two drawings are drawn together
// when the event loop runs.
TEST_F(GraphTest, LongLineIsDrawnFromNoMorePointsThanThePlotIsWide) {
  // The graph is packed and updated first, so the plot has a real width.
  run("pack " + path() + "; update");
  const int width = std::stoi(run(path() + " extents plotwidth"));
  id element = msg::createElement(graph);
  const int points = 100000;
  // The single peaks at 777 and 54321 lie far outside the other values, 0 to 0.6, so any summary
  // that keeps the peaks must keep those two points.
  for (int i = 0; i < points; i++) msg::addX_Y(element, i, i == 777 ? 5.0 : i == 54321 ? -5.0 : (i % 7) * 0.1);
  // Nothing is drawn right after the points are added; the drawing waits for the event loop.
  EXPECT_EQ(run(drawnFrom(element, "-xdata") + " length"), "0");
  while (run(drawnFrom(element, "-xdata") + " length") == "0") voduva_doOneEventSync();
  const std::string x = drawnFrom(element, "-xdata"), y = drawnFrom(element, "-ydata");
  EXPECT_LE(std::stoi(run(x + " length")), width);
  EXPECT_EQ(run(x + " length"), run(y + " length"));
  // The first and last x survive the thinning.
  EXPECT_EQ(run(x + " index 0") + " " + run(x + " index end"), "0.0 99999.0");
  EXPECT_EQ(run("vector expr min(" + y + ")") + " " + run("vector expr max(" + y + ")"), "-5.0 5.0");
  // The element's own data still holds every one of the 100000 points.
  EXPECT_EQ(msg::getLength(msg::getYData(element)), static_cast<unsigned>(points));
  EXPECT_EQ(run(vectorName(msg::getYData(element)) + " index 777"), "5.0");
}

// Deleting index 1 of 3, 4, 5 leaves 3 and 5. setLength 4 then adds two zeros.
TEST_F(GraphTest, VectorsGrowShrinkAndDeleteByIndex) {
  id vector = msg::create(objc_get_class("BLTVector"), _obj_globalZone);
  const std::string name = vectorName(vector);
  EXPECT_EQ(name, tclObjc_objectToName(vector));
  for (double v : {3.0, 4.0, 5.0}) msg::append(vector, v);
  msg::delete_(vector, 1);
  EXPECT_EQ(values(vector), "3.0 5.0");
  msg::setLength(vector, 4);
  EXPECT_EQ(msg::getLength(vector), 4u);
  EXPECT_EQ(values(vector), "3.0 5.0 0.0 0.0");
  msg::resetData(vector);
  EXPECT_EQ(msg::getLength(vector), 0u);
  msg::append(vector, 9.0);
  msg::drop(vector);
  // Gone from BLT, so a new vector at the same address starts empty.
  EXPECT_FALSE(vectorExists(name));
  // A vector is made again under the old name and destroyed after, so the name is left free.
  EXPECT_EQ(run("vector create {" + name + "}; " + name + " length"), "0");
  run("vector destroy {" + name + "}");
}

// Dropping one element must leave the other in BLT and in the element list.
TEST_F(GraphTest, DestroyingAnElementDeletesItAndItsVectors) {
  id kept = msg::createElement(graph);
  id gone = msg::createElement(graph);
  const std::string name = msg::getName(gone);
  const std::string x = vectorName(msg::getXData(gone)), y = vectorName(msg::getYData(gone));
  msg::destroyElement(graph, gone);
  // Only the kept element's name is left in BLT's list.
  EXPECT_EQ(run(path() + " element names"), msg::getName(kept));
  EXPECT_FALSE(vectorExists(x));
  EXPECT_FALSE(vectorExists(y));
  EXPECT_EQ(msg::getCount(static_cast<Graph*>(graph)->elementList), 1u);
}

// The names and vectors are read before the drop, since the objects are gone after it.
TEST_F(GraphTest, DroppingTheGraphDropsItsElementsFirst) {
  id first = msg::createElement(graph);
  id second = msg::createElement(graph);
  const std::string names[] = {msg::getName(first), msg::getName(second)};
  const std::string vectors[] = {vectorName(msg::getXData(first)), vectorName(msg::getYData(second))};
  const std::string widget = path(), top = msg::getWidgetName(msg::getTopLevel(graph));
  const std::string texts = textsOf([&] { msg::drop(graph); });
  // Keeps TearDown from dropping the graph a second time.
  graph = nil;
  EXPECT_EQ(texts.find("(Tcl -eval:)"), std::string::npos) << texts;
  EXPECT_NE(texts.find(widget + " element delete " + names[0]), std::string::npos) << texts;
  // The first element's name appears before the second's delete command, so the elements go in
  // creation order.
  EXPECT_LT(texts.find(names[0]), texts.find(widget + " element delete " + names[1])) << texts;
  EXPECT_EQ(run("winfo exists " + top), "0");
  for (const std::string& vector : vectors) EXPECT_FALSE(vectorExists(vector)) << vector;
}

// The window is destroyed from Tcl while the Graph object lives on. The notification adds the
// graph to told with addLast.
TEST_F(GraphTest, ElementOfADestroyedWindowOnlyDropsItsData) {
  id element = msg::createElement(graph);
  const std::string x = vectorName(msg::getXData(element));
  id told = msg::create(List, _obj_globalZone);
  msg::enableDestroyNotification_notificationMethod(graph, told, msg::addLast.sel);
  run("destroy " + std::string(msg::getWidgetName(msg::getTopLevel(graph))));
  while (voduva_doOneEventAsync()) {}
  ASSERT_TRUE(msg::getDestroyedFlag(graph));
  EXPECT_EQ(msg::getFirst(told), graph);
  // With the widget gone, no element delete is sent to BLT, but the element's vectors are still
  // deleted.
  const std::string texts = textsOf([&] { msg::destroyElement(graph, element); });
  EXPECT_EQ(texts.find("element delete"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("(Tcl -eval:)"), std::string::npos) << texts;
  EXPECT_FALSE(vectorExists(x));
  msg::drop(told);
}

// An element made without createElement has no graph, and its createEnd reports the misuse.
TEST(GraphElementMisuse, AnElementNeedsAnOwnerGraph) {
  const Misuse cases[] = {
      {"no owner graph",
       [] { msg::createEnd(msg::createBegin(objc_get_class("GraphElement"), _obj_globalZone)); },
       "-[GraphElement createEnd]", "This element has no owner graph!\n"},
  };
  expectReports(cases);
}

// Zooming is a deliberate drag: a stray click leaves the plot as it is,
// and a zoomed plot says how to zoom back out, which a right click does.
TEST_F(GraphTest, ZoomIsADragAndTheZoomedPlotSaysHowToLeaveIt) {
  // The graph is packed and updated so the mouse events land on a laid-out plot.
  run("pack " + path() + "; update");
  id element = msg::createElement(graph);
  for (int i = 0; i < 50; i++) msg::addX_Y(element, i, i % 5);
  while (run(drawnFrom(element, "-xdata") + " length") == "0") voduva_doOneEventSync();
  run("update");
  const std::string g = path();
  auto mouse = [&](const std::string& events) { run(events + "; update"); };
  // Gives the x axis minimum and the zoom hint text, joined by "|". An empty minimum means the
  // plot is not zoomed, as in the first "|".
  auto state = [&] {
    return run(g + " xaxis cget -min") + "|" + run("expr {[" + g + " marker exists voduvaZoomHint] ? [" + g +
                                                   " marker cget voduvaZoomHint -text] : {}}");
  };
  EXPECT_EQ(state(), "|");
  // The cases run in order: the right click zooms out of the zoom that the drag made.
  const struct {
    const char* gesture;
    std::string events;
    bool zoomed;
  } cases[] = {
      {"a click", "event generate " + g + " <ButtonPress-1> -x 150 -y 100; event generate " + g +
                      " <ButtonRelease-1> -x 150 -y 100",
       false},
      {"a drag", "event generate " + g + " <ButtonPress-1> -x 120 -y 60; event generate " + g +
                     " <Motion> -x 250 -y 150; event generate " + g + " <ButtonRelease-1> -x 250 -y 150",
       true},
      {"a right click", "event generate " + g + " <ButtonPress-3> -x 150 -y 100", false},
  };
  for (const auto& c : cases) {
    mouse(c.events);
    const std::string now = state();
    const size_t bar = now.find('|');
    // Text before the bar is a minimum set by a zoom.
    EXPECT_EQ(bar != 0, c.zoomed) << c.gesture << ": the x axis from " << now.substr(0, bar);
    EXPECT_EQ(now.substr(bar + 1), c.zoomed ? "Zoomed in: a right click zooms back out" : "") << c.gesture;
  }
}

// The drawn line follows every change of the element's points: addX:Y:,
// resetData, and changes made through the vectors that getXData and
// getYData hand out. (The drawn points repeat the line's ends.)
TEST_F(GraphTest, DrawnLineFollowsEveryChangeOfThePoints) {
  run("pack " + path() + "; update");
  id element = msg::createElement(graph);
  id x = msg::getXData(element), y = msg::getYData(element);
  // Lists the x,y pairs and skips a pair equal to the one before, so the repeated ends of the
  // drawn line do not count. An empty vector gives an empty list.
  auto points = [&](const std::string& xs, const std::string& ys) {
    return run("set r {}; if {[" + xs + " length]} {foreach a [" + xs + " range 0 end] b [" + ys +
               " range 0 end] {if {[lindex $r end] ne \"$a,$b\"} {lappend r $a,$b}}}; join $r");
  };
  // The changes build on one another: the vectors carry each case's result into the next.
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"addX:Y:", [&] { for (int i = 0; i < 3; i++) msg::addX_Y(element, i, i * 10); }},
      {"resetData", [&] { msg::resetData(element); }},
      {"append to the vectors", [&] { for (double v : {5.0, 6.0}) msg::append(x, v), msg::append(y, v * 10); }},
      {"delete from the vectors", [&] { msg::delete_(x, 0), msg::delete_(y, 0); }},
      {"the oldest point for a new one", [&] { msg::delete_(x, 0), msg::delete_(y, 0), msg::append(x, 7), msg::append(y, 70); }},
      {"setLength of the vectors", [&] { msg::setLength(x, 3), msg::setLength(y, 3); }},
  };
  // redrawTimer stays set while a redraw is pending, so events are handled until the drawing has
  // caught up.
  for (const auto& c : cases) {
    c.apply();
    while (static_cast<GraphElement*>(element)->redrawTimer) voduva_doOneEventSync();
    EXPECT_EQ(points(drawnFrom(element, "-xdata"), drawnFrom(element, "-ydata")),
              points(vectorName(x), vectorName(y)))
        << c.change;
  }
}

// A zoomed plot of a long line draws every point of the region it shows,
// and the summary again once zoomed out.
TEST_F(GraphTest, ZoomedLongLineDrawsEveryPointOfItsRegion) {
  // The drag from x 120 to 125 zooms into a narrow range of the 100000 points.
  run("pack " + path() + "; update");
  id element = msg::createElement(graph);
  for (int i = 0; i < 100000; i++) msg::addX_Y(element, i, i % 7);
  while (static_cast<GraphElement*>(element)->redrawTimer) voduva_doOneEventSync();
  run("update");
  const std::string g = path();
  const std::string drag = "event generate " + g + " <ButtonPress-1> -x 120 -y 60; event generate " + g +
                           " <Motion> -x 125 -y 150; event generate " + g + " <ButtonRelease-1> -x 125 -y 150";
  const struct {
    const char* gesture;
    std::string events;
    bool every;
  } cases[] = {{"a drag", drag, true}, {"a right click", "event generate " + g + " <ButtonPress-3> -x 150 -y 100", false}};
  for (const auto& c : cases) {
    run(c.events + "; update");
    const std::string x = drawnFrom(element, "-xdata");
    // An empty minimum or maximum means the plot is not zoomed, so the full range 0 to 99999 is
    // used.
    const int low = int(std::stod(run(g + " xaxis cget -min").empty() ? "0" : run(g + " xaxis cget -min")));
    const int high = int(std::stod(run(g + " xaxis cget -max").empty() ? "99999" : run(g + " xaxis cget -max")));
    // search gives the index of each drawn x in the range. There is one point for each whole x, so
    // a count of at least high minus low means every point in the region was drawn.
    const int inRegion = std::stoi(run("llength [" + x + " search " + std::to_string(low) + " " + std::to_string(high) + "]"));
    // Once zoomed out, the summary draws no more points than the plot is wide, far fewer than the
    // full 0 to 99999 range.
    EXPECT_EQ(inRegion >= high - low, c.every) << c.gesture << ": " << inRegion << " drawn";
  }
}
