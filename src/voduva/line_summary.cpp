#include "voduva/line_summary.h"

void LineSummary::reset() {
  count = 0;
  runLength = 1;
  inLast = 0;
}

// A full summary folds its runs pairwise into runs twice as long.
void LineSummary::add(Point p) {
  if (!count) first = p;
  last = p;
  if (count && inLast < runLength) {
    Run& run = runs[count - 1];
    absorb(run, Run{p, p, true});
    inLast++;
    return;
  }
  if (count == Capacity) {
    for (unsigned i = 0; i < Capacity / 2; i++) {
      runs[i] = runs[2 * i];
      absorb(runs[i], runs[2 * i + 1]);
    }
    count = Capacity / 2;
    runLength *= 2;
  }
  runs[count++] = Run{p, p, true};
  inLast = 1;
}

// On a tie the earlier point stays.
void LineSummary::absorb(Run& into, const Run& later) {
  const bool lowLater = later.low.y < into.low.y, highLater = later.high.y > into.high.y;
  if (lowLater && highLater) into.lowFirst = later.lowFirst;
  else if (lowLater) into.lowFirst = false;
  else if (highLater) into.lowFirst = true;
  if (lowLater) into.low = later.low;
  if (highLater) into.high = later.high;
}
