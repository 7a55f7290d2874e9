// A line of any length in bounded room: its points, in the order they
// came, are cut into runs of equal length, and each run keeps its lowest
// and its highest point. A plot drawn from the runs shows every peak and
// the whole range of the line with no more points than it has pixels
// across, and adding a point costs the same however long the line is.
#pragma once

#include <algorithm>

struct LineSummary {
  struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
  };
  struct Run {
    Point low, high;
    bool lowFirst;  // the lowest point came before the highest
  };
  // Runs: a line of up to this many points is kept whole, so that a plot
  // as wide as the widest screens draws every one of its points.
  static constexpr unsigned Capacity = 4096;

  Run runs[Capacity];
  unsigned count;            // runs in use; the last one takes further points
  unsigned long runLength;   // points of every run but the last
  unsigned long inLast;      // points of the last run
  Point first, last;

  void reset();
  void add(Point p);

  // Hands emit the points to draw on a plot width pixels wide, in the
  // line's order: the first point, the extremes of each group of runs, the
  // last point; at most width of them (and at least the first and last).
  template <class Emit>
  void draw(unsigned width, Emit emit) const {
    if (!count) return;
    const unsigned pairs = std::max(width, 4u) / 2 - 1;
    // A line no longer than the plot is wide is drawn point by point.
    const unsigned group = runLength == 1 && count + 2 <= std::max(width, 4u) ? 1 : (count + pairs - 1) / pairs;
    emit(first);
    for (unsigned start = 0; start < count; start += group) {
      Run run = runs[start];
      for (unsigned i = start + 1; i < std::min(count, start + group); i++) absorb(run, runs[i]);
      emit(run.lowFirst ? run.low : run.high);
      if (!(run.low == run.high)) emit(run.lowFirst ? run.high : run.low);
    }
    emit(last);
  }

  // Folds a later run into an earlier one.
  static void absorb(Run& into, const Run& later);
};
