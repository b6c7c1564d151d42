#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

#include "platform/application.h"
#include "platform/control_hook.h"
#include "platform/dialog.h"
#include "platform/list_control.h"
#include "platform/resources.h"
#include "platform/tooltip.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/virtual_list_view.h"
#include "platform/win32/windows_api.h"
#include "tests/platform_win32/queued_steps.h"
#include "tests/platform_win32/window_geometry.h"

// A dialog moved to a screen of another resolution is told so by WM_DPICHANGED. Wine's screen
// keeps its one resolution, so the tests send the message themselves, as the system would,
// and look at what the dialog made of it.
namespace {

using platform::ControlKind;

constexpr int kIdResizable = 1;
constexpr int kIdFixed = 2;
constexpr int kIdList = 10;
constexpr int kIdBox = 11;
constexpr int kIdButton = 12;
constexpr int kRowHeight = 20;
constexpr int kCompWidth = 80;
constexpr int kPhraseWidth = 120;
constexpr int kTipWidth = 300;

constexpr platform::ControlTemplate kControls[] = {
    {kIdList, ControlKind::kVirtualList, "", 7, 7, 200, 100,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdBox, ControlKind::kEdit, "", 7, 112, 100, 12,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdButton, ControlKind::kPushButton, "Button", 157, 112, 50, 14, platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdResizable, 214, 131, "Resizable", "Arial", 9, kControls},
    {kIdFixed, 214, 131, "Fixed", "Arial", 9, kControls},
};
constexpr platform::DialogLayout kLayouts[] = {{kIdResizable, 150, 105}};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Dpi", 1, 0, 0, 0}, {}, kLayouts};

// A dialog whose list has two columns and rows of kRowHeight pixels, and whose box has a tip,
// as the editor's main dialog does.
class ListDialog : public platform::Dialog {
 public:
  explicit ListDialog(int templateId) : Dialog(templateId) {}
  ~ListDialog() override { platform::DestroyTooltip(tip); }

  platform::ListControl list;
  platform::Tooltip* tip = nullptr;

  HWND Handle() const { return Window()->Handle(); }
  HWND Control(int controlId) const { return GetDlgItem(Handle(), controlId); }

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    AttachList(kIdList, list);
    list.InsertColumn(0, "Comp", kCompWidth);
    list.InsertColumn(1, "Phrase", kPhraseWidth);
    list.SetItemCount(3);
    tip = platform::CreateTooltip(platform::GetDlgItem(*this, kIdBox));
    platform::SetMaxTipWidth(tip, kTipWidth);
    return true;
  }

  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapMeasureItem<&ListDialog::OnMeasureItem>(),
    };
    return kEntries;
  }

 private:
  void OnMeasureItem(platform::MeasureItemInfo& measure) { measure.itemHeight = kRowHeight; }
};

int RowHeight(HWND list) {
  RECT row{};
  row.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  return row.bottom - row.top;
}

int FontHeight(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return std::abs(font.lfHeight);
}

// What the test compares before and after: the sizes that are to double with the resolution.
struct Sizes {
  RECT client, list, box, button;
  int rowHeight, compWidth, fontHeight, tipWidth, listTipWidth;
};

Sizes Measure(const ListDialog& dialog, const platform::VirtualListView& view) {
  const HWND list = dialog.Control(kIdList);
  RECT client;
  GetClientRect(dialog.Handle(), &client);
  return Sizes{
      client,
      ClientGeometryOf(list),
      ClientGeometryOf(dialog.Control(kIdBox)),
      ClientGeometryOf(dialog.Control(kIdButton)),
      RowHeight(list),
      dialog.list.GetColumnWidth(0),
      FontHeight(dialog.Control(kIdButton)),
      static_cast<int>(SendMessageW(reinterpret_cast<HWND>(dialog.tip), TTM_GETMAXTIPWIDTH, 0, 0)),
      static_cast<int>(SendMessageW(view.Tip(), TTM_GETMAXTIPWIDTH, 0, 0))};
}

// Doubled and then moved by `shift`, within the pixel that scaling each figure on its own may
// lose.
void ExpectDoubled(const RECT& after, const RECT& before, POINT shift = {0, 0}) {
  EXPECT_NEAR(after.left, 2 * before.left + shift.x, 2);
  EXPECT_NEAR(after.top, 2 * before.top + shift.y, 2);
  EXPECT_NEAR(after.right, 2 * before.right + shift.x, 2);
  EXPECT_NEAR(after.bottom, 2 * before.bottom + shift.y, 2);
}

class DpiChangeTest : public testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
  }

  platform::Application application{kBundle};
};

TEST_P(DpiChangeTest, TheDialogTakesTheSuggestedRectangleAndScalesWhatItDrawsInPixels) {
  ListDialog dialog(GetParam());
  Sizes before{}, after{};
  RECT suggested{};
  UINT dpi = 0;
  QueuedSteps steps({[&] {
                       dpi = dialog.Window()->Dpi();
                       before = Measure(dialog, *dialog.Window()->List(kIdList));
                       // Twice as large, from the corner where the window stands.
                       const RECT outer = WindowRectOf(dialog.Handle());
                       suggested =
                           RECT{outer.left, outer.top, outer.left + 2 * (outer.right - outer.left),
                                outer.top + 2 * (outer.bottom - outer.top)};
                       SendMessageW(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
                                    reinterpret_cast<LPARAM>(&suggested));
                       return true;
                     },
                     [&] {
                       after = Measure(dialog, *dialog.Window()->List(kIdList));
                       const RECT outer = WindowRectOf(dialog.Handle());
                       EXPECT_TRUE(EqualRect(&outer, &suggested));
                       EXPECT_EQ(dialog.Window()->Dpi(), 2 * dpi);
                       dialog.EndDialog(platform::kIdCancel);
                       return true;
                     }});
  dialog.DoModal();
  ASSERT_TRUE(steps.Done());
  ASSERT_NE(dpi, 0u);
  // The frame does not double with the window, so a resizable dialog's client area grows by
  // more than twice: the layout gives the rest to the controls beyond its point (the list
  // grows, the box moves down, the button both ways), as it does when the user resizes. A
  // dialog of fixed size keeps the rest empty.
  POINT extra{after.client.right - 2 * before.client.right,
              after.client.bottom - 2 * before.client.bottom};
  if (GetParam() == kIdFixed) extra = POINT{0, 0};
  EXPECT_NEAR(after.list.left, 2 * before.list.left, 2);
  EXPECT_NEAR(after.list.top, 2 * before.list.top, 2);
  EXPECT_NEAR(after.list.right, 2 * before.list.right + extra.x, 2);
  EXPECT_NEAR(after.list.bottom, 2 * before.list.bottom + extra.y, 2);
  ExpectDoubled(after.box, before.box, POINT{0, extra.y});
  ExpectDoubled(after.button, before.button, extra);
  EXPECT_EQ(before.rowHeight, kRowHeight * static_cast<int>(dpi) / USER_DEFAULT_SCREEN_DPI);
  EXPECT_EQ(after.rowHeight, 2 * before.rowHeight);
  EXPECT_EQ(after.compWidth, 2 * before.compWidth);
  EXPECT_NEAR(after.fontHeight, 2 * before.fontHeight, 1);
  EXPECT_EQ(after.tipWidth, 2 * before.tipWidth);
  EXPECT_EQ(after.listTipWidth, 2 * before.listTipWidth);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DpiChangeTest, testing::Values(kIdResizable, kIdFixed),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == kIdResizable ? "Resizable" : "Fixed";
                         });

}  // namespace
