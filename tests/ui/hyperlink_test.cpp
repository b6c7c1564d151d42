/*
 * Attaches links to the labels of a small two-label dialog and checks what each label holds and
 * does as a link, up to its destruction. The fixture creates the dialog, a test builds descriptors
 * and passes them to AttachLinks, and the resulting LinkState is read back through the control's
 * user data. One test installs its own procedure before attaching, to see which events the link
 * passes on. That procedure writes to a global log, which SetUp resets before each test.
 */
#include "ui/hyperlink.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPointer>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "platform/qt/tooltip_window.h"
#include "tests/ui/test_application.h"
#include "tests/ui/url_catcher.h"

namespace {

using Kind = platform::ControlEventKind;

constexpr int kIdLinkDialog = 9;
constexpr int kIdFirst = 20;
constexpr int kIdSecond = 21;
constexpr int kIdMissing = 99;

constexpr platform::ControlTemplate kLinkControls[] = {
    {kIdFirst, platform::ControlKind::kStaticText, "first label", 4, 4, 80, 10, 0},
    {kIdSecond, platform::ControlKind::kStaticText, "second label", 4, 20, 80, 10, 0},
};
constexpr platform::DialogTemplate kLinkTemplates[] = {
    {kIdLinkDialog, 120, 40, "Links", "Arial", 10, kLinkControls},
};
const platform::ResourceBundle kLinkResources{kLinkTemplates,        {}, {},
                                              {"Links", 1, 0, 0, 0}, {}, {}};

LinkDescriptor Descriptor(int ctrlId, const char* text = "", const char* url = "",
                          const char* tip = "") {
  // Zeroed first because strncpy adds no terminator when it fills its limit: the byte after each
  // copy's limit must already be zero.
  LinkDescriptor descriptor{};
  descriptor.ctrlId = ctrlId;
  std::strncpy(descriptor.text, text, kLinkTextSize - 1);
  std::strncpy(descriptor.url, url, kLinkTextSize - 1);
  std::strncpy(descriptor.tip, tip, kLinkTextSize - 1);
  return descriptor;
}

// The procedure a control had before it became a label: it sees what the label passes on,
// and at kDestroy what is left of the label by then.
struct EarlierProcedureLog {
  std::vector<Kind> events;
  QPointer<QWidget> tip;
  // The flags start false, so a kDestroy that never arrives fails the test too.
  bool userDataClearedAtDestroy = false;
  bool restoredAtDestroy = false;
  bool tipGoneAtDestroy = false;
};
EarlierProcedureLog g_earlier;

bool EarlierProc(platform::ControlWindow window, const platform::ControlEvent& event) {
  g_earlier.events.push_back(event.kind);
  // The window is questioned while kDestroy is being delivered, because after dialog.reset() there
  // is no control left to ask.
  if (event.kind == Kind::kDestroy) {
    g_earlier.userDataClearedAtDestroy = window.GetUserData() == nullptr;
    g_earlier.restoredAtDestroy = window.GetWindowProc() == &EarlierProc;
    g_earlier.tipGoneAtDestroy = g_earlier.tip.isNull();
  }
  return false;
}

class HyperlinkTest : public testing::Test {
 protected:
  void SetUp() override {
    g_earlier = EarlierProcedureLog{};
    QCursor::setPos(0, 0);  // off every window, so that pointing at a label is a move
    // Held by pointer so that a test can destroy the dialog in its own body and still look at the
    // log afterwards.
    dialog = std::make_unique<platform::Dialog>(kIdLinkDialog);
    dialog->Create();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog->Window()));
  }

  platform::ControlWindow Window(int id) { return platform::GetDlgItem(*dialog, id); }
  QWidget* Control(int id) { return dialog->Window()->Control(id); }
  LinkState* State(int id) { return static_cast<LinkState*>(Window(id).GetUserData()); }
  // Checks the four traces a link leaves on a control: procedure, state, mouse tracking and a
  // child tip window. The trace adds the id, since a failure here would otherwise not tell which
  // label it was.
  void ExpectPlain(int id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Window(id).GetWindowProc(), nullptr);
    EXPECT_EQ(Window(id).GetUserData(), nullptr);
    EXPECT_FALSE(Control(id)->hasMouseTracking());
    EXPECT_TRUE(Control(id)->findChildren<QWidget*>().isEmpty()) << "it has a tip window";
  }

  TestApplication application{kLinkResources};
  std::unique_ptr<platform::Dialog> dialog;
};

TEST_F(HyperlinkTest, CountZeroLoadsTheHandCursorAndChangesNoControl) {
  // The cursor is global and may be loaded already by an earlier test in the same process, so it
  // is emptied to make the check below prove a load.
  g_linkCursor = platform::Cursor();
  const LinkDescriptor descriptor = Descriptor(kIdFirst);
  AttachLinks(*dialog, &descriptor, 0);
  EXPECT_FALSE(g_linkCursor.IsEmpty());
  EXPECT_EQ(g_linkCursor.Shape(), platform::SystemCursor::kHand);
  ExpectPlain(kIdFirst);
  ExpectPlain(kIdSecond);
}

TEST_F(HyperlinkTest, AMissingControlIsSkippedAndTheDescriptorsOwnTextsServe) {
  // The missing control comes first: an AttachLinks that stopped at it would leave kIdFirst
  // without its state.
  const LinkDescriptor descriptors[] = {
      Descriptor(kIdMissing, "lost"),
      Descriptor(kIdFirst, "shown text", "https://example.org/page", "a tip"),
  };
  AttachLinks(*dialog, descriptors, 2);
  LinkState* state = State(kIdFirst);
  ASSERT_NE(state, nullptr);
  EXPECT_STREQ(state->text, "shown text");
  EXPECT_STREQ(state->url, "https://example.org/page");
  ASSERT_NE(state->tooltip, nullptr);
  EXPECT_EQ(state->tooltip->text(), QStringLiteral("a tip"));
  EXPECT_EQ(Window(kIdFirst).GetWindowProc(), &LinkWndProc);
  EXPECT_TRUE(Control(kIdFirst)->hasMouseTracking());
  ExpectPlain(kIdSecond);
}

TEST_F(HyperlinkTest, ALongTipWrapsAtFiveHundredPixelsAndAClickHidesIt) {
  std::string tip;
  // 30 times the nine characters of "wrapping " make 270, meant to need more than two lines at 500
  // pixels.
  for (int word = 0; word < 30; ++word) tip += "wrapping ";
  // The click opens the address; the catcher stands in for the browser.
  const UrlCatcher browser(QStringLiteral("https"));
  const LinkDescriptor descriptor = Descriptor(kIdFirst, "", "https://example.org/", tip.c_str());
  AttachLinks(*dialog, &descriptor, 1);
  platform::Tooltip* tooltip = State(kIdFirst)->tooltip;
  QTest::mouseMove(Control(kIdFirst), QPoint(5, 5));
  // The tip need not show at once, so the event loop runs for up to two seconds until it does.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tooltip->isVisible(); }, 2000));
  EXPECT_LE(tooltip->width(), 500);
  EXPECT_GT(tooltip->height(), 2 * tooltip->fontMetrics().height()) << "the tip did not wrap";

  QTest::mouseClick(Control(kIdFirst), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(tooltip->isVisible());
}

TEST_F(HyperlinkTest, TheLabelPassesOnWhatItDoesNotPaintAndLetsGoBeforeTheControlDoes) {
  // Set before AttachLinks, so that this is the procedure the link finds and keeps in oldWndProc.
  Window(kIdFirst).SetWindowProc(&EarlierProc);
  const LinkDescriptor descriptor = Descriptor(kIdFirst);
  AttachLinks(*dialog, &descriptor, 1);
  ASSERT_EQ(State(kIdFirst)->oldWndProc, &EarlierProc);
  g_earlier.tip = State(kIdFirst)->tooltip;
  // A pointer that was null from the start would make tipGoneAtDestroy true without any tip having
  // been deleted.
  ASSERT_FALSE(g_earlier.tip.isNull());

  Control(kIdFirst)->repaint();
  QTest::mouseMove(Control(kIdFirst), QPoint(5, 5));
  // Destroys the label with its dialog, so kDestroy is in the log by the time this returns.
  dialog.reset();

  const std::vector<Kind> passedOn = {Kind::kMouseMove, Kind::kDestroy};
  EXPECT_EQ(g_earlier.events, passedOn) << "paints and cursor requests are the label's own";
  EXPECT_TRUE(g_earlier.tipGoneAtDestroy);
  EXPECT_TRUE(g_earlier.userDataClearedAtDestroy);
  EXPECT_TRUE(g_earlier.restoredAtDestroy);
}

}  // namespace
