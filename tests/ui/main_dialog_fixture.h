#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "tests/ui/message_box_watcher.h"
#include "tests/ui/test_application.h"
#include "ui/main_dlg.h"

// The table most dialog tests open: three entries in comp order, the first comp a prefix of the
// second; and its rows as "comp=phrase", separated by blanks.
inline constexpr char kSampleTable[] = "ab = first\r\nabc = second\r\nxyz = third\r\n";
inline constexpr char kSampleTableRows[] = "ab=first abc=second xyz=third";

// The main dialog on real widgets, with its own phrase file. Every message box that opens
// is answered by clicking the next button queued with Answer ("OK" when none is queued), and
// its text is kept in `messages`, so no box is ever left open.
class MainDialogTest : public testing::Test {
 protected:
  // Writes `content` as the phrase file, then opens the dialog.
  void OpenWith(const std::string& content) {
    std::ofstream(application.PhraseFilePath(), std::ios::binary) << content;
    Open();
  }

  // The same for a file whose bytes leave its encoding open, as a word or two outside ASCII
  // do: takes the message that says so at start as read.
  void OpenWithAmbiguousEncoding(const std::string& content) {
    OpenWith(content);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(messages[0].startsWith(Message(kIdsReadingAmbiguous).section("%1", 0, 0)));
    messages.clear();
    boxes.owners.clear();
  }

  void Open() {
    dialog.Create();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
  }

  QWidget* Control(int id) { return dialog.Window()->Control(id); }
  QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(Control(id)); }
  platform::VirtualListView* List() { return dialog.Window()->List(kIdPhraseList); }

  // Replaces the box's text the way a user does: select all, then type.
  void Type(int editId, const QString& text) { Type(Edit(editId), text); }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    for (QChar character : text) {
      if (character.unicode() < 0x80) {
        QTest::keyClick(edit, character.toLatin1());
      } else {
        // A character no key of the test keyboard has, as an input method would send it.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
      }
    }
  }

  void Click(int buttonId) { QTest::mouseClick(Control(buttonId), Qt::LeftButton); }
  void ClickRow(int row) {
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->ItemRect(row).center());
  }

  void Answer(const char* buttonName) { boxes.Answer(buttonName); }

  // The text of a cell, asked of the dialog as the list asks for it when it paints.
  std::string Cell(int row, int column) {
    char text[1001];
    List()->GetItemText(row, column, text, sizeof text);
    return text;
  }

  // Replaces the phrase file as another program's Save would: a new file renamed over it.
  void OtherProgramSaves(const std::string& content) {
    const std::string path = application.PhraseFilePath();
    std::ofstream(path + ".other", std::ios::binary) << content;
    ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
  }

  std::string PhraseFile() const {
    std::ifstream file(application.PhraseFilePath(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  static QString Message(int stringId) {
    return QString::fromUtf8(platform::FindString(TarnelResources(), stringId));
  }

  MessageBoxWatcher boxes;
  TestApplication application;
  CMainDlg dialog;
  std::vector<QString>& messages = boxes.messages;
};
