/*
 * Shows real message boxes and checks two things: how arguments are put into the text, and which
 * result a button or Escape gives. The call that shows a box returns only once it is closed, so
 * whatever answers it, the watcher or a timer, must be set up beforehand.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/dialog.h"
#include "tests/ui/message_box_watcher.h"
#include "tests/ui/test_application.h"

namespace {

constexpr int kIdArguments = 1;
// Has one placeholder more than the test passes arguments, and a lone "%" at the end; both must
// come through unchanged.
constexpr platform::StringResource kStrings[] = {{kIdArguments, "a %1 b %2 c %3 d %"}};
const platform::ResourceBundle kBoxResources{{}, kStrings, {}, {"Boxes", 1, 0, 0, 0}, {}, {}};

TEST(MessageBoxTest, ArgumentsReplaceTheirPlaceholdersOnceAndOthersStayAsWritten) {
  TestApplication application(kBoxResources);
  MessageBoxWatcher boxes;
  // A path may hold "%2" itself; it must not be taken for the second placeholder.
  platform::ShowMessageBox(kIdArguments, platform::MessageBoxStyle::kOk, {"/tmp/%2", "two"});
  EXPECT_EQ(boxes.messages, std::vector<QString>{QStringLiteral("a /tmp/%2 b two c %3 d %")});
}

TEST(MessageBoxTest, TheSaveQuestionAnswersByButtonAndEscapeCancels) {
  TestApplication application(kBoxResources);
  const auto ask = [] {
    return platform::ShowMessageBox(kIdArguments,
                                    platform::MessageBoxStyle::kQuestionSaveDiscardCancel);
  };
  {
    // Must be gone before the Escape check: with no answer queued it would look for an "OK"
    // button, which this box lacks, and report a failure.
    MessageBoxWatcher boxes;
    boxes.Answer("Save");
    EXPECT_EQ(ask(), platform::kIdYes);
    boxes.Answer("Don't Save");
    EXPECT_EQ(ask(), platform::kIdNo);
    boxes.Answer("Cancel");
    EXPECT_EQ(ask(), platform::kIdCancel);
  }
  // Fires from the box's own event loop while ask() below is waiting.
  QTimer::singleShot(50, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(ask(), platform::kIdCancel);
}

}  // namespace
