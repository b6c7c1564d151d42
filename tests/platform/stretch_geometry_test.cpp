/*
 * Checks how a control's rectangle follows a change in its dialog's size. Each row's rectangle and
 * change go to platform::StretchGeometry with one fixed crossing point, and the four resulting
 * edges are compared with the row's.
 */
#include "platform/stretch_geometry.h"

#include <gtest/gtest.h>

#include "tests/named_case.h"

namespace {

struct StretchCase : NamedCase {
  platform::Rect templateGeometry;
  // Signed, width before height: -30 takes a right edge of 150 to 120.
  platform::Size change;
  platform::Rect expected;
};

// The lines cross at (100, 50); the dialog is 30 pixels wider and 20 taller than its template,
// or smaller where the change is negative.
constexpr platform::Point kStretch{100, 50};

// Shares its name with the function under test, so the call in the test body needs the platform::
// qualifier.
class StretchGeometry : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchGeometry, MovesWhatLiesBeyondTheLineAndGrowsWhatCrossesIt) {
  const StretchCase& c = GetParam();
  const platform::Rect shown = platform::StretchGeometry(c.templateGeometry, kStretch, c.change);
  // A left edge on the line moves, 100 to 130.
  EXPECT_EQ(shown.left, c.expected.left);
  EXPECT_EQ(shown.top, c.expected.top);
  // A right edge on the line stays at 100. Shrinking stops at the left edge: 110 less 50 would be
  // 60, but 90 is expected.
  EXPECT_EQ(shown.right, c.expected.right);
  EXPECT_EQ(shown.bottom, c.expected.bottom);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Controls, StretchGeometry,
    testing::Values(
        // name, template geometry, change, expected geometry
        StretchCase{"LeftOfAndAboveBothLinesStays", {10, 10, 90, 40}, {30, 20}, {10, 10, 90, 40}},
        StretchCase{"RightOfTheLineMoves", {110, 10, 150, 40}, {30, 20}, {140, 10, 180, 40}},
        StretchCase{"StartingOnTheLineMoves", {100, 10, 150, 40}, {30, 20}, {130, 10, 180, 40}},
        StretchCase{"BelowTheLineMovesDown", {10, 60, 90, 80}, {30, 20}, {10, 80, 90, 100}},
        StretchCase{"CrossingBothLinesGrowsBothWays", {10, 10, 150, 80}, {30, 20}, {10, 10, 180, 100}},
        StretchCase{"EndingOnTheLineStays", {10, 10, 100, 50}, {30, 20}, {10, 10, 100, 50}},
        StretchCase{"SmallerDialogShrinksWhatCrosses", {10, 10, 150, 80}, {-30, -20}, {10, 10, 120, 60}},
        StretchCase{"ShrinksNoFurtherThanToNothing", {90, 45, 110, 55}, {-50, -50}, {90, 45, 90, 45}}),
    CaseName());
// clang-format on

}  // namespace
