#include "ui/phrase_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/dialog_window.h"

namespace {

// The program as it starts: the main dialog runs modally, Escape ends it, and no event loop
// follows. Nothing is saved, so the file beside the test program stays as it is.
TEST(PhraseAppTest, InitInstanceRunsTheMainDialogModallyAndEndsWithIt) {
  CPhraseApp application;
  QString caption;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* window = dynamic_cast<platform::DialogWindow*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    caption = window->windowTitle();
    QTest::keyClick(window, Qt::Key_Escape);
  });
  watcher.start();
  EXPECT_FALSE(application.InitInstance());
  EXPECT_EQ(caption, QStringLiteral("TarnelDemo"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
