#include "platform/qt/window_placement.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase : NamedCase {
  QSize wanted;
  QSize frame;
  QRect available;
  int slot;
  QPoint frameTopLeft;
  QSize clientSize;
};

class PlaceWindow : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceWindow, KeepsTheWindowInTheFreeAreaAndAStepFromTheOthers) {
  const PlacementCase& c = GetParam();
  const platform::WindowPlacement placement =
      platform::PlaceWindow(c.wanted, c.frame, c.available, c.slot);
  EXPECT_EQ(placement.frameTopLeft, c.frameTopLeft);
  EXPECT_EQ(placement.clientSize, c.clientSize);
  EXPECT_TRUE(c.available.contains(QRect(placement.frameTopLeft, placement.clientSize + c.frame)));
}

// A panel along the top leaves the area from y 30 on; frames add 10 x 30 pixels.
// One row per case reads better than one field per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screen, PlaceWindow,
    testing::Values(
        // name, wanted, frame, available, slot, frame corner, client size
        PlacementCase{"CentredWhereItFits", {862, 546}, {10, 30}, {0, 30, 1920, 1050}, 0,
                      {524, 267}, {862, 546}},
        PlacementCase{"NextCopyAStepOn", {862, 546}, {10, 30}, {0, 30, 1920, 1050}, 1,
                      {556, 299}, {862, 546}},
        PlacementCase{"TooTallOpensAsHighAsTheArea", {862, 546}, {10, 30}, {0, 30, 960, 510}, 0,
                      {44, 30}, {862, 480}},
        PlacementCase{"TooTallNextCopyGivesUpAStep", {862, 546}, {10, 30}, {0, 30, 960, 510}, 1,
                      {76, 62}, {862, 448}},
        PlacementCase{"TooSmallBothWays", {862, 546}, {0, 0}, {100, 0, 600, 400}, 0,
                      {100, 0}, {600, 400}},
        PlacementCase{"CopiesStepWhileThereIsRoom", {400, 300}, {0, 0}, {0, 0, 800, 600}, 4,
                      {328, 278}, {400, 300}},
        PlacementCase{"ThenStartAgainAtTheCentre", {400, 300}, {0, 0}, {0, 0, 800, 600}, 5,
                      {200, 150}, {400, 300}}),
    CaseName());
// clang-format on

}  // namespace
