// The Find window on its own, with an owner that records what it is asked: no main dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "res/resource_ids.h"
#include "tests/ui/test_application.h"
#include "ui/find_dlg.h"

namespace {

using Direction = CTextMatcher::Direction;

// Stands in for the main dialog: it answers with a fixed encoding and, instead of searching, notes
// each direction in the order it was asked for.
class RecordingOwner : public CFindOwner {
 public:
  explicit RecordingOwner(TextEncoding encoding) : m_encoding(encoding) {}

  TextEncoding SearchedEncoding() const override { return m_encoding; }
  void FindEntry(Direction direction) override { searches.push_back(direction); }

  std::vector<Direction> searches;

 private:
  TextEncoding m_encoding;
};

class FindWindowAlone : public testing::Test {
 protected:
  // Waits for the window to be active, since the tests send keys that depend on the focus.
  void Open() {
    findWindow.Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(findWindow.Window()));
  }
  QWidget* Control(int id) { return findWindow.Window()->Control(id); }
  std::string FindText() {
    char text[64];
    // The returned length sets the string's size, so the result does not rest on a terminating
    // zero.
    return std::string(text, static_cast<size_t>(findWindow.GetFindText(text, sizeof text)));
  }

  // Members are built in this order and destroyed in reverse: Qt needs the application before a
  // widget, and the window takes the owner.
  TestApplication application;
  RecordingOwner owner{TextEncoding::kGb18030};
  CFindDlg findWindow{owner, nullptr};
};

// Nothing is typed here, so this also shows that searches with an empty text are passed on to the
// owner.
TEST_F(FindWindowAlone, SendsEverySearchToItsOwnerInItsDirection) {
  Open();
  QTest::mouseClick(Control(kIdFindNext), Qt::LeftButton);
  QTest::mouseClick(Control(kIdFindPrevious), Qt::LeftButton);
  QTest::keyClick(Control(kIdFindText), Qt::Key_F3);
  QTest::keyClick(Control(kIdFindText), Qt::Key_F3, Qt::ShiftModifier);
  // The clicks may have left the focus on a button, which could take Return for itself.
  Control(kIdFindText)->setFocus();
  QTest::keyClick(Control(kIdFindText), Qt::Key_Return);  // Next is the default button
  EXPECT_EQ(owner.searches,
            (std::vector<Direction>{Direction::kNext, Direction::kPrevious, Direction::kNext,
                                    Direction::kPrevious, Direction::kNext}));
}

TEST_F(FindWindowAlone, GivesItsTextInTheOwnersEncodingAndWhetherCaseMatters) {
  EXPECT_EQ(FindText(), "") << "never opened";
  EXPECT_FALSE(findWindow.MatchCase());
  Open();
  // 中 as an input method sends it: D6 D0 in GB18030.
  QTest::sendKeyEvent(QTest::Click, Control(kIdFindText), Qt::Key_unknown,
                      QString::fromUtf8("\xE4\xB8\xAD"), Qt::NoModifier);
  EXPECT_EQ(FindText(), "\xD6\xD0");
  QTest::mouseClick(Control(kIdFindMatchCase), Qt::LeftButton);
  EXPECT_TRUE(findWindow.MatchCase());
  // Neither typing nor ticking the case box starts a search.
  EXPECT_TRUE(owner.searches.empty());
}

}  // namespace
