#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/ui/driven_dialog_test.h"

// "thank" is in the phrase of row 0, the comp of row 2 and, in capitals, the phrase of row 3.
inline constexpr char kFindSample[] =
    "ab = Thank you\r\n"
    "bc = nothing here\r\n"
    "thank = merci\r\n"
    "ty = THANK YOU\r\n"
    "xie = \xE8\xAC\x9D\xE8\xAC\x9D\r\n";

// The main dialog with its Find window.
class FindTest : public DrivenDialogTest {
 protected:
  // Opens the Find window as F3 does while there is nothing to find yet.
  void OpenFindWindow() {
    dialog.FindEntry(CTextMatcher::Direction::kNext);
    FindShownWindow();
  }
  void FindShownWindow() {
    findWindow = ui_driver::WindowDriver::Shown(kIdFindText);
    ASSERT_TRUE(findWindow.has_value());
  }

  void Search(std::string_view text, bool matchCase) {
    findWindow->Type(kIdFindText, text);
    if (findWindow->IsChecked(kIdFindMatchCase) != matchCase) findWindow->Click(kIdFindMatchCase);
  }

  void Press(int buttonId) { findWindow->Click(buttonId); }

  // The selected row and what the boxes show, as "row comp=phrase".
  std::string Shown() { return std::to_string(SelectedRow()) + " " + Boxes(); }

  std::optional<ui_driver::WindowDriver> findWindow;
};
