// A line's summary against the line itself: what it draws are points of the
// line in its order, its first and last point and its lowest and highest
// values among them, and no more points than the plot is wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "voduva/line_summary.h"

TEST(LineSummaryTest, DrawsThePointsThatShowTheWholeLine) {
  const struct {
    int points;
    unsigned width;
  } cases[] = {{1, 400}, {5, 4}, {4096, 400}, {4097, 3000}, {8193, 0}, {5000, 399}, {100000, 400}, {300001, 1600}};
  std::mt19937 random(7);
  for (const auto& c : cases) {
    std::vector<LineSummary::Point> line;
    std::normal_distribution<double> value(0, 1);
    for (int i = 0; i < c.points; i++) line.push_back({double(i), value(random)});
    auto summary = std::make_unique<LineSummary>();
    summary->reset();
    for (const auto& p : line) summary->add(p);
    std::vector<LineSummary::Point> drawn;
    summary->draw(c.width, [&](LineSummary::Point p) { drawn.push_back(p); });

    SCOPED_TRACE(testing::Message() << c.points << " points, " << c.width << " pixels");
    EXPECT_LE(drawn.size(), std::max(c.width, 4u));
    EXPECT_TRUE(drawn.front() == line.front());
    EXPECT_TRUE(drawn.back() == line.back());
    for (size_t i = 0; i < drawn.size(); i++) {
      const auto at = static_cast<size_t>(drawn[i].x);
      ASSERT_TRUE(line[at] == drawn[i]) << "not a point of the line: " << i;
      if (i) {
        EXPECT_LE(drawn[i - 1].x, drawn[i].x) << "out of order: " << i;
      }
    }
    const auto byY = [](const auto& a, const auto& b) { return a.y < b.y; };
    EXPECT_EQ(std::ranges::min_element(drawn, byY)->y, std::ranges::min_element(line, byY)->y);
    EXPECT_EQ(std::ranges::max_element(drawn, byY)->y, std::ranges::max_element(line, byY)->y);
  }
}

// A line no wider than the plot is drawn whole: every point, in order.
TEST(LineSummaryTest, ALineNoWiderThanThePlotIsDrawnWhole) {
  const struct {
    const char* shape;
    int points;
    unsigned width;
    double (*y)(int);
  } cases[] = {
      {"distinct values", 150, 400, [](int i) { return double(i % 17); }},
      {"steps of two equal values", 300, 400, [](int i) { return double(i / 2 % 5); }},
      {"a flat line", 390, 400, [](int) { return 1.0; }},
      {"on a wide plot", 3000, 3800, [](int i) { return double(i % 17); }},
  };
  for (const auto& c : cases) {
    std::vector<LineSummary::Point> line;
    for (int i = 0; i < c.points; i++) line.push_back({double(i), c.y(i)});
    auto summary = std::make_unique<LineSummary>();
    summary->reset();
    for (const auto& p : line) summary->add(p);
    std::vector<LineSummary::Point> drawn;
    summary->draw(c.width, [&](LineSummary::Point p) {
      if (drawn.empty() || !(drawn.back() == p)) drawn.push_back(p);
    });
    EXPECT_TRUE(drawn == line) << c.shape << ": " << drawn.size() << " of " << line.size() << " points drawn";
  }
}
