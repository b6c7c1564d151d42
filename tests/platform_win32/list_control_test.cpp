/*
 * Tests the virtual list by placing it in a modal dialog and sending it the messages that Windows
 * would. The list holds a row count but no text: it asks the dialog through OnGetDisplayInfo,
 * which serves kRows as GBK bytes, and OnDrawItem paints rows with text fetched the same way.
 * WithDialog runs each test body at the end of OnInitDialog, when columns and rows are in place,
 * and then ends the dialog. The dialog records changed items and text requests, from which tests
 * tell what was reported and in what order.
 */
#include "platform/list_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/tip_window.h"
#include "platform/win32/virtual_list_view.h"
#include "platform/win32/windows_api.h"
#include "tests/platform_win32/window_bitmap.h"

namespace {

constexpr int kIdListDialog = 1;
constexpr int kIdList = 10;
constexpr int kIdOther = 11;
constexpr int kRowHeight = 20;
constexpr int kCompWidth = 80;
constexpr int kPhraseWidth = 200;

// The painting tests tell a row's state by these colours, so they must stay distinct.
constexpr platform::Color kBlue{0, 0, 255};
constexpr platform::Color kRed{255, 0, 0};
constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kBlack{0, 0, 0};

using platform::ControlKind;

// The button is there to take the focus away from the list.
constexpr platform::ControlTemplate kControls[] = {
    {kIdList, ControlKind::kVirtualList, "", 7, 7, 200, 120,
     platform::kStyleBorder | platform::kStyleTabStop},
    {kIdOther, ControlKind::kPushButton, "Other", 7, 131, 50, 14, platform::kStyleTabStop},
};
constexpr platform::DialogTemplate kDialogs[] = {
    {kIdListDialog, 214, 150, "List", "Arial", 10, kControls},
};
const platform::ResourceBundle kBundle{kDialogs, {}, {}, {"Test", 1, 0, 0, 0}, {}, {}};

// GBK bytes: "zhong", 中文 ("Chinese"), and a phrase far wider than its column.
const std::vector<std::pair<std::string, std::string>> kRows = {
    {"a", "\xD6\xD0\xCE\xC4"},
    {"zhong", "\xD6\xD0"},
    {"long", std::string(60, 'W')},
    {"d", "d"},
    {"e", "e"},
    {"f", "f"},
    {"g", "g"},
    {"h", "h"},
};

// A dialog with one list, whose rows come from kRows and are painted as the editor paints
// them: a selected row blue, with red text while the list has the focus and white without.
class ListDialog : public platform::Dialog {
 public:
  explicit ListDialog(std::function<void(ListDialog&)> onInit)
      : Dialog(kIdListDialog), m_onInit(std::move(onInit)) {}

  platform::ListControl list;
  // Rows in the order their changes were reported; tests clear it before the action they check.
  std::vector<int32_t> changedItems;
  // Counts calls of OnGetDisplayInfo, to show that one request by the list reaches the dialog
  // once.
  int textRequests = 0;

  HWND ListHandle() const { return GetDlgItem(Window()->Handle(), kIdList); }
  platform::VirtualListView& View() const { return *Window()->List(kIdList); }
  using Dialog::GetFocusId;

 protected:
  // The list is attached before it is used. The count comes after the encoding and the columns,
  // and the test last, so that it meets a finished list.
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    AttachList(kIdList, list);
    list.SetTextEncoding("GBK");
    list.InsertColumn(0, "Comp", kCompWidth);
    list.InsertColumn(1, "Phrase", kPhraseWidth);
    list.SetItemCount(static_cast<int32_t>(kRows.size()));
    m_onInit(*this);
    return true;
  }

  // The table is static because the returned span only points to it and is read after this
  // function has returned.
  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapGetDisplayInfo<&ListDialog::OnGetDisplayInfo>(kIdList),
        platform::MapItemChanged<&ListDialog::OnItemChanged>(kIdList),
        platform::MapDrawItem<&ListDialog::OnDrawItem>(),
        platform::MapMeasureItem<&ListDialog::OnMeasureItem>(),
    };
    return kEntries;
  }

 private:
  // Copies bytes, not characters, and cuts to the room given: textMax counts the NUL, so a textMax
  // of 8 leaves 7 bytes for text. It must be at least 1. An item beyond kRows makes at() throw.
  void OnGetDisplayInfo(platform::DisplayInfoRequest& request) {
    ++textRequests;
    const auto& row = kRows.at(static_cast<size_t>(request.item));
    const std::string& text = request.subItem == 0 ? row.first : row.second;
    const size_t count = std::min(text.size(), static_cast<size_t>(request.textMax - 1));
    std::memcpy(request.text, text.data(), count);
    request.text[count] = '\0';
  }
  void OnItemChanged(platform::ItemChangedNotification& notification) {
    changedItems.push_back(notification.item);
  }
  // The focus is looked up at each painting, so a row's text colour follows the focus without any
  // stored state. The background is filled first, as the text goes over it.
  void OnDrawItem(platform::DrawItemInfo& item) {
    const bool selected = (item.itemState & platform::DrawItemInfo::kSelected) != 0;
    const bool focused = GetFocusId() == item.controlId;
    item.paint->FillRect(item.rect, selected ? kBlue : kWhite);
    item.paint->SetTextColor(selected ? (focused ? kRed : kWhite) : kBlack);
    char text[256];
    list.GetItemText(item.itemId, 0, text, sizeof text);
    platform::Rect cell = item.rect;
    // Cells are laid out from the row's own left edge: the first is as wide as column 0, and the
    // second takes the rest up to the row's right edge.
    cell.right = cell.left + list.GetColumnWidth(0);
    item.paint->DrawText(text, cell, platform::kDrawTextEndEllipsis);
    list.GetItemText(item.itemId, 1, text, sizeof text);
    cell.left = cell.right;
    cell.right = item.rect.right;
    item.paint->DrawText(text, cell, platform::kDrawTextEndEllipsis);
  }
  void OnMeasureItem(platform::MeasureItemInfo& measure) { measure.itemHeight = kRowHeight; }

  std::function<void(ListDialog&)> m_onInit;
};

class ListControlTest : public testing::Test {
 protected:
  // Registers the list view's window class, without which the dialog could not create its list.
  // Once for the suite is enough, as the registration holds for the process.
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
  }

  // Runs `test` on the dialog once it stands, then ends it.
  static void WithDialog(const std::function<void(ListDialog&)>& test) {
    ListDialog dialog([&test](ListDialog& made) {
      test(made);
      made.EndDialog(platform::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  }

  platform::Application application{kBundle};
};

RECT RowRect(HWND list, int32_t item) {
  RECT row{};
  // The message reads this field as the part wanted, here the whole row, and then overwrites it
  // with the left edge.
  row.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row));
  return row;
}

// Asks as the list view's own callers do, in UTF-16. The units include the NUL, so 2 units bring
// back one character at most; the string is then cut at that NUL.
std::wstring TextAsTheListAsksIt(HWND list, int32_t item, int column, int units) {
  std::wstring text(static_cast<size_t>(units), L'\0');
  LVITEMW request{};
  request.iSubItem = column;
  request.pszText = text.data();
  request.cchTextMax = units;
  SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
  text.resize(wcslen(text.c_str()));
  return text;
}

TEST_F(ListControlTest, RowsAreMeasuredAndTheirTextIsAskedForInTheFilesEncoding) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    const RECT row = RowRect(list, 0);
    EXPECT_EQ(row.bottom - row.top, kRowHeight);
    EXPECT_EQ(dialog.list.GetColumnWidth(0), kCompWidth);
    EXPECT_EQ(dialog.list.GetColumnWidth(1), kPhraseWidth);
    // The list's own request goes to the dialog at once, and GBK comes out as UTF-16.
    dialog.textRequests = 0;
    EXPECT_EQ(TextAsTheListAsksIt(list, 0, 1, 16), L"\x4E2D\x6587");
    EXPECT_EQ(dialog.textRequests, 1);
    EXPECT_EQ(TextAsTheListAsksIt(list, 1, 0, 16), L"zhong");
    // Cut to the room the list gives: two units and the NUL leave room for one character.
    EXPECT_EQ(TextAsTheListAsksIt(list, 0, 1, 2), L"\x4E2D");
    char bytes[8];
    // The dialog's side gets the file's own bytes: two GBK characters, hence a length of 4 where
    // the request above gave two UTF-16 units.
    EXPECT_EQ(dialog.list.GetItemText(0, 1, bytes, sizeof bytes), 4);
    EXPECT_STREQ(bytes, "\xD6\xD0\xCE\xC4");
  });
}

TEST_F(ListControlTest, TheLastColumnReachesTheEdgeOfAWiderListAndGivesWayInANarrowerOne) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    RECT window{};
    GetWindowRect(list, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const auto resize = [&](int newWidth) {
      SetWindowPos(list, nullptr, 0, 0, newWidth, height, SWP_NOMOVE | SWP_NOZORDER);
    };
    resize(width + 300);
    RECT client{};
    GetClientRect(list, &client);
    // The phrase column takes what the first column leaves of the client width, so the scroll bar
    // and border are not counted in.
    EXPECT_EQ(dialog.list.GetColumnWidth(1), client.right - kCompWidth);
    resize(width - 50);
    // Narrowed by 50 from its first width, the list takes those pixels from the phrase column: 200
    // - 50 = 150.
    EXPECT_EQ(dialog.list.GetColumnWidth(1), kPhraseWidth - 50);
    // A comp column dragged wider keeps the phrase column at the list's edge.
    resize(width + 300);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(kCompWidth + 40, 0));
    // The client width is the one measured above, as the list is back at that size. The 40 pixels
    // that the first column gained are lost by the last.
    EXPECT_EQ(dialog.list.GetColumnWidth(1), client.right - kCompWidth - 40);
  });
}

TEST_F(ListControlTest, SelectionChangesAreReportedLosingRowFirst) {
  WithDialog([](ListDialog& dialog) {
    platform::ListControl& list = dialog.list;
    // Hands over the rows recorded so far and leaves the record empty, so each check sees the
    // changes since the one before.
    const auto changes = [&dialog] { return std::exchange(dialog.changedItems, {}); };
    list.SelectItem(2);
    EXPECT_EQ(changes(), std::vector<int32_t>{2});
    list.SelectItem(5);
    // Row 2 loses the selection and is reported before row 5 gains it.
    EXPECT_EQ(changes(), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(list.GetSelectedItem(), 5);
    list.SelectItem(5);
    EXPECT_EQ(changes(), std::vector<int32_t>{});
    // The program's selection left the focus alone, so a click on the row still changes it.
    list.SelectItemAsClicked(5);
    EXPECT_EQ(changes(), std::vector<int32_t>{5});
    list.SelectItemAsClicked(5);
    EXPECT_EQ(changes(), std::vector<int32_t>{});
    list.ClearSelection();
    EXPECT_EQ(changes(), std::vector<int32_t>{5});
    EXPECT_EQ(list.GetSelectedItem(), -1);
    // The rows run from 0 to 7, so 8 is one past the end; nothing is selected and nothing is
    // reported.
    list.SelectItem(kRows.size());  // no such row
    EXPECT_EQ(changes(), std::vector<int32_t>{});
  });
}

TEST_F(ListControlTest, ClicksAndKeysSelectAsInAnyList) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    const RECT row = RowRect(list, 3);
    // Five pixels in from the left and halfway down the row, in the client coordinates that mouse
    // messages carry.
    const LPARAM onRow = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onRow);
    SendMessageW(list, WM_LBUTTONUP, 0, onRow);
    EXPECT_EQ(dialog.list.GetSelectedItem(), 3);
    EXPECT_EQ(dialog.GetFocusId(), kIdList);
    dialog.changedItems.clear();
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(dialog.list.GetSelectedItem(), 4);
    ASSERT_FALSE(dialog.changedItems.empty());
    EXPECT_EQ(dialog.changedItems.back(), 4);
    // The row that lost the selection must be reported too; its place in the record is left open
    // here, apart from row 4 coming last.
    EXPECT_NE(std::find(dialog.changedItems.begin(), dialog.changedItems.end(), 3),
              dialog.changedItems.end());
  });
}

// The list view changes nothing for a click on the row already selected; the row the program
// selected is reported all the same, and the keys move on from it. Clicked again, the row is
// selected and focused already, as on Linux: no change, nothing reported.
TEST_F(ListControlTest, AClickOnTheRowTheProgramSelectedIsReportedOnce) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    dialog.list.SelectItem(2);
    dialog.changedItems.clear();
    const RECT row = RowRect(list, 2);
    const LPARAM onRow = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
    // The second click goes through the same messages and must add nothing, so the record below
    // holds row 2 once.
    for (int click = 0; click < 2; ++click) {
      SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onRow);
      SendMessageW(list, WM_LBUTTONUP, 0, onRow);
    }
    EXPECT_EQ(dialog.changedItems, (std::vector<int32_t>{2}));
    // Down moves on from the list view's focused row. Landing on 3 shows that the click gave row 2
    // the focus as well as the selection.
    SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(dialog.list.GetSelectedItem(), 3);
  });
}

TEST_F(ListControlTest, RowsShowTheDialogsColoursWithAndWithoutTheFocus) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    dialog.list.SelectItem(1);
    SetFocus(list);
    // A picture taken now, which later focus changes do not alter; the row rectangles are reused
    // for the second picture, as no row moves.
    const WindowBitmap focused(list);
    const RECT plain = RowRect(list, 0);
    const RECT selected = RowRect(list, 1);
    // Two pixels in from the row's top right corner lies outside the short text, so the point
    // shows the background.
    EXPECT_EQ(focused.At(plain.right - 2, plain.top + 2), kWhite);
    EXPECT_TRUE(focused.Holds(plain, kBlack));
    EXPECT_EQ(focused.At(selected.right - 2, selected.top + 2), kBlue);
    EXPECT_TRUE(focused.Holds(selected, kRed));
    // White is the text colour without the focus and also the plain background, so its absence
    // rules out both in the selected row.
    EXPECT_FALSE(focused.Holds(selected, kWhite));

    // The selection stays on row 1, so the difference between the two pictures comes from the
    // focus.
    SetFocus(GetDlgItem(dialog.Window()->Handle(), kIdOther));
    const WindowBitmap unfocused(list);
    EXPECT_EQ(unfocused.At(selected.right - 2, selected.top + 2), kBlue);
    EXPECT_TRUE(unfocused.Holds(selected, kWhite));
    EXPECT_FALSE(unfocused.Holds(selected, kRed));
  });
}

TEST_F(ListControlTest, ACutCellShowsItsWholeTextInATip) {
  WithDialog([](ListDialog& dialog) {
    const HWND list = dialog.ListHandle();
    const HWND tip = dialog.View().Tip();
    // Takes x from the row's left edge: with the first column 80 wide, 10 lies in it and 80 + 10 =
    // 90 lies in the phrase column.
    const auto pointAt = [list](int32_t item, int x) {
      const RECT row = RowRect(list, item);
      SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(row.left + x, (row.top + row.bottom) / 2));
    };
    pointAt(2, kCompWidth + 10);
    // The tip holds the full 60 letters, though the painted cell ends in an ellipsis.
    EXPECT_EQ(platform::TipText(tip), std::wstring(60, L'W'));
    pointAt(2, 10);  // "long" fits its column
    // An empty text also shows that the tip of the cell before is taken back when the pointer
    // moves to one that fits.
    EXPECT_EQ(platform::TipText(tip), L"");
    pointAt(0, kCompWidth + 10);
    EXPECT_EQ(platform::TipText(tip), L"");
  });
}

}  // namespace
