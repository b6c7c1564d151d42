#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_format.h"
#include "res/resource_ids.h"
#include "tests/ui/phrase_file_test.h"
#include "tests/ui/ui_driver.h"
#include "ui/main_dlg.h"

// The main dialog as a user meets it, through the test driver of whichever backend is built,
// with its own phrase file. Every message box that opens is answered with the next button
// queued with Answer ("OK" when none is queued), and its text is kept, so no box is ever left
// open.
class DrivenDialogTest : public PhraseFileTest {
 protected:
  // The same for a file whose bytes leave its encoding open, as a word or two outside ASCII
  // do: takes the message that says so at start as read.
  void OpenWithAmbiguousEncoding(const std::string& content) {
    OpenWith(content);
    const std::vector<std::string> told = Messages();
    ASSERT_EQ(told.size(), 1u);
    const std::string ambiguous = Message(kIdsReadingAmbiguous);
    ASSERT_EQ(told[0].substr(0, ambiguous.find("%1")), ambiguous.substr(0, ambiguous.find("%1")));
    boxes.Forget();
  }

  void Open() override {
    dialog.Create();
    m_main.emplace(dialog);
    ASSERT_TRUE(m_main->WaitUntilActive());
  }

  ui_driver::WindowDriver& Main() { return *m_main; }

  void Type(int editId, std::string_view text) { Main().Type(editId, text); }
  void Click(int buttonId) { Main().Click(buttonId); }
  std::string Text(int editId) { return Main().Text(editId); }
  // Both boxes, as "comp=phrase".
  std::string Boxes() { return Text(kIdCompEdit) + "=" + Text(kIdPhraseEdit); }

  // A key pressed with the focus in the list, where the table's keys act.
  void PressInList(ui_driver::Key key, unsigned modifiers = ui_driver::kNoModifier) {
    Main().Press(kIdPhraseList, key, modifiers);
  }
  void Undo() { PressInList(ui_driver::Key::kZ, ui_driver::kCtrl); }
  void Redo() { PressInList(ui_driver::Key::kZ, ui_driver::kCtrl | ui_driver::kShift); }

  int RowCount() { return Main().RowCount(kIdPhraseList); }
  int SelectedRow() { return Main().SelectedRow(kIdPhraseList); }
  void ClickRow(int row) { Main().ClickRow(kIdPhraseList, row); }
  // The text of a cell, asked of the dialog as the list asks for it when it paints.
  std::string Cell(int row, int column) { return Main().Cell(kIdPhraseList, row, column); }
  // Every row as "comp=phrase", separated by blanks.
  std::string Rows() {
    std::string rows;
    for (int row = 0; row < RowCount(); ++row) {
      if (row > 0) rows += ' ';
      rows += Cell(row, 0) + "=" + Cell(row, 1);
    }
    return rows;
  }

  void Answer(const char* buttonName) { boxes.Answer(buttonName); }
  std::vector<std::string> Messages() const { return boxes.Messages(); }

  // The string-table text, with %1 to %9 replaced by the arguments.
  static std::string Message(int stringId, std::initializer_list<const char*> arguments = {}) {
    return platform::FormatString(stringId, arguments);
  }

  ui_driver::MessageBoxAnswerer boxes;
  CMainDlg dialog;

 private:
  std::optional<ui_driver::WindowDriver> m_main;
};
