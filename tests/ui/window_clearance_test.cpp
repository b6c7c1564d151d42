#include "ui/window_clearance.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Point;
using platform::Rect;

struct ClearanceCase : NamedCase {
  Rect window;
  Rect area;
  std::optional<Point> place;
};

class PlaceClearOf : public testing::TestWithParam<ClearanceCase> {};

// The work area is 1920 x 1050 below a panel of 30 pixels; the window is 400 x 150.
constexpr Rect kWorkArea{0, 30, 1920, 1080};

TEST_P(PlaceClearOf, MovesTheWindowLeastOffTheAreaAndKeepsItInTheWorkArea) {
  const ClearanceCase& c = GetParam();
  const std::optional<Point> place = ::PlaceClearOf(c.window, c.area, kWorkArea);
  ASSERT_EQ(place.has_value(), c.place.has_value());
  if (!place) return;
  EXPECT_EQ(place->x, c.place->x);
  EXPECT_EQ(place->y, c.place->y);
}

// One row per case reads better than one field per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screen, PlaceClearOf,
    testing::Values(
        // name, window, area, place
        ClearanceCase{"NotCoveringStaysPut", {100, 100, 500, 250}, {100, 250, 900, 270}, {}},
        ClearanceCase{"EmptyAreaStaysPut", {100, 100, 500, 250}, {200, 200, 200, 200}, {}},
        ClearanceCase{"NearerToAbove", {100, 300, 500, 450}, {0, 430, 900, 450}, Point{100, 280}},
        ClearanceCase{"NearerToBelow", {100, 300, 500, 450}, {0, 310, 900, 330}, Point{100, 330}},
        ClearanceCase{"NoRoomAboveGoesBelow", {100, 40, 500, 190}, {0, 150, 900, 170},
                      Point{100, 170}},
        ClearanceCase{"NoRoomBelowGoesAbove", {100, 920, 500, 1070}, {0, 940, 900, 960},
                      Point{100, 790}},
        ClearanceCase{"OffTheScreenComesBackOnIt", {1700, 500, 2100, 650}, {0, 560, 1920, 580},
                      Point{1520, 580}},
        ClearanceCase{"ATallAreaIsLeftSideways", {100, 100, 500, 250}, {450, 30, 600, 1080},
                      Point{50, 100}},
        // The area leaves 100 pixels above and below: the window covers as little of it at
        // the top as at the bottom, and the top is nearer.
        ClearanceCase{"NoRoomAnywhereCoversTheLeast", {800, 300, 1200, 450}, {0, 130, 1920, 980},
                      Point{800, 30}}),
    CaseName());
// clang-format on

}  // namespace
