// The graph facade with its window: one line per sequence, growing by one
// point per step of the schedule that steps it, in the colours of the table.
#include <gtest/gtest.h>

#include <string>

#include "activity/activity.h"
#include "analysis/feeds.h"
#include "collections/collections.h"
#include "defobj/Zone.h"
#include "voduva/ArchivedGeometryWidget.h"
#include "voduva/Graph.h"
#include "voduva/graph_messages.h"
#include "voduva/voduva_fixture.h"

namespace {

// Holds one EZGraph facade in graph and inspects the widget it owns with Tcl commands through run;
// a test that drops the graph itself sets graph to nil so TearDown does not drop it again.
class EZGraphWindow : public TkTest {
 protected:
  void TearDown() override {
    if (graph) msg::drop(graph);
    // Handles pending window events until none is left, so nothing from this graph is still
    // waiting when the next test starts.
    while (voduva_doOneEventAsync()) {}
  }

  void makeGraph(const char* title, const char* x, const char* y) {
    // The record name "unhappyGraph" shows on the widget as "unhappyGraph-graph", as
    // TitlesLabelsRangesAndRecordName checks.
    graph = msg::create_setTitle_setAxisLabelsX_Y_setWindowGeometryRecordName(
        objc_get_class("EZGraph"), _obj_globalZone, title, x, y, "unhappyGraph");
  }

  std::string path() const { return msg::getWidgetName(msg::getGraph(graph)); }
  // The graph lines in creation order.
  id line(unsigned n) const { return msg::atOffset(static_cast<Graph*>(msg::getGraph(graph))->elementList, n); }
  // Reads a Tk option, such as "-color" or "-label", of the nth line's element, which is found by
  // that line's name.
  std::string lineOption(unsigned n, const char* option) const {
    return run(path() + " element cget " + msg::getName(line(n)) + " " + option);
  }
  static std::string values(id vector) {
    // The vector's name is allocated in the scratch zone and is freed here, after the Tcl query
    // that uses it.
    const char* name = msg::getName(vector);
    const std::string text = run(std::string(name) + " range 0 end");
    msg::free(_obj_scratchZone, const_cast<char*>(name));
    return text;
  }

  // Steps the facade from a schedule at each of the times.
  void stepAt(std::initializer_list<timeval_t> times) {
    // A fresh schedule on each call; points still build up across calls, since the lines keep
    // them.
    id schedule = msg::create(Schedule, _obj_globalZone);
    for (timeval_t t : times) msg::at_createActionTo_message(schedule, t, graph, msg::step.sel);
    msg::run(msg::activateIn(schedule, nil));
    msg::drop(schedule);
  }

  id graph = nil;
};

TEST_F(EZGraphWindow, EachStepAddsOnePointAtTheScheduleTime) {
  makeGraph("Unhappiness of bugs vs. time", "time", "unhappiness");
  // The feed gives 0.5 at each step; the average sequence gives the mean of the list's feeds, (1 +
  // 2 + 3) / 3 = 2.0. The x values are the schedule times, 0 and 3.
  Feed* feed = newFeed(0.5);
  id list = feedList({1, 2, 3});
  msg::createSequence_withFeedFrom_andSelector(graph, "value", feed, msg::feedValue.sel);
  msg::createAverageSequence_withFeedFrom_andSelector(graph, "mean", list, msg::feedValue.sel);
  stepAt({0, 3});
  EXPECT_EQ(values(msg::getXData(line(0))), "0.0 3.0");
  EXPECT_EQ(values(msg::getYData(line(0))), "0.5 0.5");
  // The new schedule steps once more, at time 7, so each line now holds three points.
  stepAt({7});
  EXPECT_EQ(values(msg::getXData(line(1))), "0.0 3.0 7.0");
  EXPECT_EQ(values(msg::getYData(line(1))), "2.0 2.0 2.0");
  EXPECT_EQ(lineOption(1, "-label"), "mean");
  msg::drop(graph);
  graph = nil;
  dropList(list);
  msg::drop(feed);
}

TEST_F(EZGraphWindow, StepOutsideAScheduleIsAContextError) {
  makeGraph("t", "x", "y");
  Feed* feed = newFeed(1);
  msg::createSequence_withFeedFrom_andSelector(graph, "value", feed, msg::feedValue.sel);
  // With no current schedule activity there is no time for the x value, so the step dies with a
  // report naming getCurrentTime.
  EXPECT_DEATH(msg::step(graph), "getCurrentTime");
  msg::drop(feed);
}

TEST_F(EZGraphWindow, LinesTakeTheColoursInTurn) {
  makeGraph("t", "x", "y");
  Feed* feed = newFeed(1);
  for (int i = 0; i < 13; i++) msg::createSequence_withFeedFrom_andSelector(graph, "s", feed, msg::feedValue.sel);
  EXPECT_EQ(lineOption(0, "-color"), "blue");
  EXPECT_EQ(lineOption(1, "-color"), "orange");
  EXPECT_EQ(lineOption(11, "-color"), "seagreen");
  EXPECT_EQ(lineOption(12, "-color"), "blue");
  msg::drop(feed);
}

TEST_F(EZGraphWindow, TitlesLabelsRangesAndRecordName) {
  makeGraph("Unhappiness of bugs vs. time", "time", "unhappiness");
  // The y maximum shows as given, scale mode YES for x shows as a loose x axis, the y title is a
  // separate canvas item, and the window title is the graph's title.
  msg::setRangesYMin_Max(graph, 0, 1.5);
  msg::setScaleModeX_Y(graph, YES, NO);
  EXPECT_EQ(run(path() + " yaxis cget -max"), "1.5");
  EXPECT_EQ(run(path() + " xaxis cget -loose"), "1");
  EXPECT_EQ(run(path() + " cget -title"), "Unhappiness of bugs vs. time");
  EXPECT_EQ(run(path() + " xaxis cget -title"), "time");
  EXPECT_EQ(run(path() + "YTitle itemcget text -text"), "unhappiness");
  EXPECT_EQ(run("wm title [winfo toplevel " + path() + "]"), "Unhappiness of bugs vs. time");
  EXPECT_STREQ(static_cast<ArchivedGeometryWidget*>(msg::getGraph(graph))->windowGeometryRecordName,
               "unhappyGraph-graph");
}

// Texts never given stay out of Tcl.
TEST_F(EZGraphWindow, MissingTitleAndLabelsAreSkipped) {
  // A null title and x label leave both title options empty, while the given y label still shows.
  makeGraph(nullptr, nullptr, "unhappiness");
  EXPECT_EQ(run(path() + " cget -title"), "");
  EXPECT_EQ(run(path() + " xaxis cget -title"), "");
  EXPECT_EQ(run(path() + "YTitle itemcget text -text"), "unhappiness");
}

}  // namespace
