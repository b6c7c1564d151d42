#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "tests/ui/message_box_watcher.h"
#include "tests/ui/phrase_file_test.h"
#include "tests/ui/ui_driver.h"
#include "ui/main_dlg.h"

// The main dialog on real widgets, with its own phrase file. Every message box that opens
// is answered by clicking the next button queued with Answer ("OK" when none is queued), and
// its text is kept in `messages`, so no box is ever left open.
class MainDialogTest : public PhraseFileTest {
 protected:
  // The same for a file whose bytes leave its encoding open, as a word or two outside ASCII
  // do: takes the message that says so at start as read.
  void OpenWithAmbiguousEncoding(const std::string& content) {
    OpenWith(content);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(messages[0].startsWith(Message(kIdsReadingAmbiguous).section("%1", 0, 0)));
    messages.clear();
    boxes.owners.clear();
  }

  void Open() override {
    dialog.Create();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  }

  QWidget* Control(int id) { return dialog.Window()->Control(id); }
  QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(Control(id)); }
  platform::VirtualListView* List() { return dialog.Window()->List(kIdPhraseList); }

  ui_driver::WindowDriver Driver() { return ui_driver::WindowDriver(dialog); }
  void Type(int editId, const QString& text) { Driver().Type(editId, text.toStdString()); }
  void Click(int buttonId) { Driver().Click(buttonId); }
  void ClickRow(int row) { Driver().ClickRow(kIdPhraseList, row); }

  void Answer(const char* buttonName) { boxes.Answer(buttonName); }

  // The text of a cell, asked of the dialog as the list asks for it when it paints.
  std::string Cell(int row, int column) { return Driver().Cell(kIdPhraseList, row, column); }

  static QString Message(int stringId) {
    return QString::fromUtf8(platform::FindString(TarnelResources(), stringId));
  }

  MessageBoxWatcher boxes;
  CMainDlg dialog;
  std::vector<QString>& messages = boxes.messages;
};
