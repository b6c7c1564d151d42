#include "ui/phrase_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "tests/ui/modal_dialog_watcher.h"

namespace {

// The program as it starts: the main dialog runs modally, Escape ends it, and no event loop
// follows. Nothing is saved, so the file beside the test program stays as it is.
TEST(PhraseAppTest, InitInstanceRunsTheMainDialogModallyAndEndsWithIt) {
  CPhraseApp application;
  QString caption;
  const ModalDialogWatcher watcher([&](platform::DialogWindow& window) {
    caption = window.windowTitle();
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  EXPECT_FALSE(application.InitInstance());
  EXPECT_EQ(caption, QStringLiteral("TarnelDemo"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
