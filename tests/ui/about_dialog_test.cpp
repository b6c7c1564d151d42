#include "ui/about_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "platform/control_hook.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/tooltip_window.h"
#include "res/resource_ids.h"
#include "tests/ui/link_pixels.h"
#include "tests/ui/message_box_watcher.h"
#include "tests/ui/modal_dialog_watcher.h"
#include "tests/ui/test_application.h"
#include "tests/ui/url_catcher.h"
#include "ui/hyperlink.h"
#include "ui/main_dlg.h"

namespace {

constexpr char kAddress[] = "https://www.tarnel.org/";
constexpr int kPatience = 2000;  // milliseconds to wait for a timer-driven change

class AboutBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // Off every window, so that pointing at a control is a move even where the last test
    // left the pointer on the same spot.
    QCursor::setPos(0, 0);
    about.Create();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about.Window()));
    ASSERT_NE(State(), nullptr);
  }

  QWidget* Label() { return about.Window()->Control(kIdAboutLink); }
  QWidget* OkButton() { return about.Window()->Control(platform::kIdOk); }
  LinkState* State() {
    return static_cast<LinkState*>(platform::GetDlgItem(about, kIdAboutLink).GetUserData());
  }
  QImage Grab() { return Label()->grab().toImage(); }

  int TextWidth() { return QFontMetrics(about.Window()->font()).horizontalAdvance(kAddress); }
  int UnderlineRow() { return QFontMetrics(about.Window()->font()).height() - 1; }
  bool IsUnderlined() { return RowIsLine(Grab(), UnderlineRow(), TextWidth(), kLinkOrange); }

  // Moves the pointer onto the label, or off it onto the OK button, as a person would.
  void PointAtLabel() { QTest::mouseMove(Label(), kInside); }
  void PointAtOk() { QTest::mouseMove(OkButton(), OkButton()->rect().center()); }

  static constexpr QPoint kInside{5, 4};

  TestApplication application;
  CAboutDlg about;
};

TEST_F(AboutBoxTest, TheBoxStandsAsItsTemplateSaysInAChineseFont) {
  // "宋体" 9 point resolves to WenQuanYi Micro Hei at 12 pixels, whose 52 letters average 7
  // pixels and whose height is 14.
  const QFontInfo font(about.Window()->font());
  EXPECT_EQ(font.family(), QStringLiteral("WenQuanYi Micro Hei"));
  EXPECT_EQ(font.pixelSize(), 12);
  const platform::DialogUnits units(about.Window()->font());
  EXPECT_EQ(units.BaseWidth(), 7);
  EXPECT_EQ(units.BaseHeight(), 14);
  EXPECT_EQ(about.Window()->size(), QSize(411, 166));  // 235 x 95 units
  EXPECT_EQ(about.Window()->windowTitle(), QStringLiteral("About tarnelDemo"));

  EXPECT_EQ(OkButton()->geometry(), units.ToPixels(178, 7, 50, 14));
  EXPECT_EQ(Label()->geometry(), units.ToPixels(37, 46, 97, 8));
  EXPECT_TRUE(static_cast<QPushButton*>(OkButton())->isDefault());
  EXPECT_EQ(QApplication::focusWidget(), OkButton());

  QStringList texts;
  for (const QLabel* label : about.Window()->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) {
      EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
    }
    texts.append(label->text());
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("tarnelDemo version: 1.0")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Copyright (C) 2026 Tarnel")));
}

TEST_F(AboutBoxTest, TheLabelShowsOpensAndTipsItsOwnText) {
  EXPECT_STREQ(State()->text, kAddress);
  EXPECT_STREQ(State()->url, kAddress);
  EXPECT_EQ(State()->hover, 0);
  EXPECT_EQ(State()->visited, 0);
  const QImage image = Grab();
  EXPECT_GT(CountPixels(image, kLinkBlue), 0);
  EXPECT_EQ(CountPixels(image, kLinkOrange), 0);

  platform::Tooltip* tip = State()->tooltip;
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isVisible());
  PointAtLabel();
  EXPECT_EQ(Label()->cursor().shape(), Qt::PointingHandCursor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, kPatience));
  EXPECT_EQ(tip->text(), QString::fromUtf8(kAddress));
  EXPECT_LT(tip->height(), 2 * tip->fontMetrics().height()) << "a tip that fits has wrapped";
}

TEST_F(AboutBoxTest, TheFirstMoveTurnsItOrangeAndUnderlinedUntilThePointerLeaves) {
  EXPECT_FALSE(IsUnderlined());
  PointAtLabel();
  EXPECT_EQ(State()->hover, 1);
  const QImage hovered = Grab();
  EXPECT_GT(CountPixels(hovered, kLinkOrange), 0);
  EXPECT_EQ(CountPixels(hovered, kLinkBlue), 0);
  EXPECT_TRUE(IsUnderlined());

  // The timer ticks while the pointer rests on the label and finds it still there.
  QTest::qWait(350);
  EXPECT_EQ(State()->hover, 1);

  PointAtOk();
  EXPECT_EQ(State()->hover, 0);
  EXPECT_FALSE(IsUnderlined());
  EXPECT_GT(CountPixels(Grab(), kLinkBlue), 0);
}

TEST_F(AboutBoxTest, WithThePointerOutsideTheNextTimerTickReturnsIt) {
  // The pointer rests on the OK button, but the label hears a move: Qt sends it no leave, as
  // the pointer never came, so only the hover timer can find that it is outside.
  PointAtOk();
  QMouseEvent move(QEvent::MouseMove, QPointF(kInside), Label()->mapToGlobal(QPointF(kInside)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Label(), &move);
  EXPECT_EQ(State()->hover, 1);
  EXPECT_GT(CountPixels(Grab(), kLinkOrange), 0);

  ASSERT_TRUE(QTest::qWaitFor([&] { return State()->hover == 0; }, kPatience));
  const QImage image = Grab();
  EXPECT_GT(CountPixels(image, kLinkBlue), 0);
  EXPECT_EQ(CountPixels(image, kLinkOrange), 0);
}

TEST_F(AboutBoxTest, AClickMarksItVisitedTakesTheFocusAndOpensTheAddress) {
  UrlCatcher browser(QStringLiteral("https"));
  PointAtLabel();
  QTest::mouseClick(Label(), Qt::LeftButton, {}, kInside);
  ASSERT_EQ(browser.urls.size(), 1u);
  EXPECT_EQ(browser.urls[0], QUrl(QString::fromUtf8(kAddress)));
  EXPECT_EQ(State()->visited, 1);
  EXPECT_EQ(QApplication::focusWidget(), Label());

  // Orange while the pointer is over it, visited or not; purple once it has left.
  EXPECT_GT(CountPixels(Grab(), kLinkOrange), 0);
  EXPECT_EQ(CountPixels(Grab(), kLinkPurple), 0);
  PointAtOk();
  const QImage left = Grab();
  EXPECT_GT(CountPixels(left, kLinkPurple), 0);
  EXPECT_EQ(CountPixels(left, kLinkBlue), 0);
  EXPECT_EQ(CountPixels(left, kLinkOrange), 0);
}

TEST_F(AboutBoxTest, AnAddressTheDesktopCannotOpenIsToldWithTheAddress) {
  UrlCatcher browser(QStringLiteral("https"), UrlCatcher::Answer::kRefuse);
  MessageBoxWatcher boxes;
  PointAtLabel();
  QTest::mouseClick(Label(), Qt::LeftButton, {}, kInside);
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_TRUE(boxes.messages[0].contains(QString::fromUtf8(kAddress)))
      << boxes.messages[0].toStdString();
  EXPECT_EQ(State()->visited, 1);
}

TEST_F(AboutBoxTest, AnOpenedAddressIsNotTold) {
  UrlCatcher browser(QStringLiteral("https"));
  MessageBoxWatcher boxes;
  QTest::mouseClick(Label(), Qt::LeftButton, {}, kInside);
  ASSERT_EQ(browser.urls.size(), 1u);
  QTest::qWait(20);  // time for a box, were one to open
  EXPECT_TRUE(boxes.messages.empty());
}

TEST(AboutFromTheMainDialogTest, AboutRunsTheBoxModallyAndOkEndsIt) {
  TestApplication application;
  CMainDlg dialog;
  dialog.Create();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));

  QString caption;
  bool linked = false;
  const QWidget* owner = nullptr;
  const ModalDialogWatcher watcher([&](platform::DialogWindow& box) {
    caption = box.windowTitle();
    linked = box.Control(kIdAboutLink)->hasMouseTracking();
    owner = box.parentWidget();
    QTest::mouseClick(box.Control(platform::kIdOk), Qt::LeftButton);
  });
  QTest::mouseClick(dialog.Window()->Control(kIdAbout), Qt::LeftButton);
  EXPECT_EQ(caption, QStringLiteral("About tarnelDemo"));
  EXPECT_TRUE(linked);
  // Owned by the window it was opened from, the box opens over it and carries its icon,
  // wherever the user has moved that window.
  EXPECT_EQ(owner, dialog.Window());
}

}  // namespace
