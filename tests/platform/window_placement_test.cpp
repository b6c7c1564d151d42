#include "platform/window_placement.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase : NamedCase {
  platform::Size wanted;
  platform::Size frame;
  platform::Rect available;
  int slot;
  platform::Point frameTopLeft;
  platform::Size clientSize;
};

class PlaceWindow : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceWindow, KeepsTheWindowInTheFreeAreaAndAStepFromTheOthers) {
  const PlacementCase& c = GetParam();
  const platform::WindowPlacement placement =
      platform::PlaceWindow(c.wanted, c.frame, c.available, c.slot);
  EXPECT_EQ(placement.frameTopLeft.x, c.frameTopLeft.x);
  EXPECT_EQ(placement.frameTopLeft.y, c.frameTopLeft.y);
  EXPECT_EQ(placement.clientSize.width, c.clientSize.width);
  EXPECT_EQ(placement.clientSize.height, c.clientSize.height);
  // The whole frame lies in the free area.
  EXPECT_GE(placement.frameTopLeft.x, c.available.left);
  EXPECT_GE(placement.frameTopLeft.y, c.available.top);
  EXPECT_LE(placement.frameTopLeft.x + placement.clientSize.width + c.frame.width,
            c.available.right);
  EXPECT_LE(placement.frameTopLeft.y + placement.clientSize.height + c.frame.height,
            c.available.bottom);
}

// A panel along the top leaves the area from y 30 on; frames add 10 x 30 pixels. The free
// areas are given by their edges, the right and bottom ones just outside.
// One row per case reads better than one field per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screen, PlaceWindow,
    testing::Values(
        // name, wanted, frame, available, slot, frame corner, client size
        PlacementCase{"CentredWhereItFits", {862, 546}, {10, 30}, {0, 30, 1920, 1080}, 0,
                      {524, 267}, {862, 546}},
        PlacementCase{"NextCopyAStepOn", {862, 546}, {10, 30}, {0, 30, 1920, 1080}, 1,
                      {556, 299}, {862, 546}},
        PlacementCase{"TooTallOpensAsHighAsTheArea", {862, 546}, {10, 30}, {0, 30, 960, 540}, 0,
                      {44, 30}, {862, 480}},
        PlacementCase{"TooTallNextCopyGivesUpAStep", {862, 546}, {10, 30}, {0, 30, 960, 540}, 1,
                      {76, 62}, {862, 448}},
        PlacementCase{"TooSmallBothWays", {862, 546}, {0, 0}, {100, 0, 700, 400}, 0,
                      {100, 0}, {600, 400}},
        PlacementCase{"CopiesStepWhileThereIsRoom", {400, 300}, {0, 0}, {0, 0, 800, 600}, 4,
                      {328, 278}, {400, 300}},
        PlacementCase{"ThenStartAgainAtTheCentre", {400, 300}, {0, 0}, {0, 0, 800, 600}, 5,
                      {200, 150}, {400, 300}}),
    CaseName());
// clang-format on

}  // namespace
