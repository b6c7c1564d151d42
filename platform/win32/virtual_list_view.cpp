#include "platform/win32/virtual_list_view.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "phrases/windows/wide_text.h"
#include "platform/first_paint_report.h"
#include "platform/list_notifications.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/encoded_wide_text.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/gdi_paint_context.h"
#include "platform/win32/list_view_messages.h"
#include "platform/win32/tip_window.h"

namespace platform {

namespace {

// The widest a cut cell's tip grows before its text wraps.
constexpr int kMaxTipWidth = 500;  // pixels at the template's font
// Room for more than any cell of the program holds, so the text comes whole.
constexpr int32_t kCellTextSize = 4096;
// The narrowest the last column becomes as the list narrows.
constexpr int kMinColumnWidth = 20;  // pixels at the template's font

Point PointOf(LPARAM lParam) {
  return Point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The width `text` takes in `window`'s font.
int TextWidth(HWND window, const std::wstring& text) {
  const HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, FontHandle(FontOfWindow(window)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return extent.cx;
}

// Which of selected and focused the row is.
UINT SelectionState(HWND list, int32_t row) {
  return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED));
}

}  // namespace

VirtualListView::VirtualListView(DialogWindow& owner, HWND list, int controlId)
    : m_owner(owner),
      m_list(list),
      m_controlId(controlId),
      m_tip(CreateTipWindow(list)),
      m_templateWidth(WindowWidth()) {
  // Every part of a row answers a click on it, and rows repaint without flicker.
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, DialogWindow::ScaledPixels(m_list, kMaxTipWidth));
  SetWindowSubclass(m_list, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

VirtualListView::~VirtualListView() {
  if (m_list == nullptr) return;
  RemoveWindowSubclass(m_list, Procedure, 0);
  DestroyWindow(m_tip);
}

void VirtualListView::InsertColumn(int column, const char* caption, int templateWidth) {
  std::wstring text = WideFromUtf8(caption);
  LVCOLUMNW inserted{};
  inserted.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  inserted.fmt = LVCFMT_LEFT;
  inserted.cx = DialogWindow::ScaledPixels(m_list, templateWidth);
  inserted.pszText = text.data();
  inserted.iSubItem = column;
  SendMessageW(m_list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&inserted));
  if (column == ColumnCount(m_list) - 1) m_lastColumnWidth = inserted.cx;
  FitLastColumn();
}

int VirtualListView::WindowWidth() const {
  RECT window{};
  GetWindowRect(m_list, &window);
  return window.right - window.left;
}

void VirtualListView::FitLastColumn() {
  const int last = ColumnCount(m_list) - 1;
  if (last < 0) return;
  // Narrower than its template, the list gives up the width from the last column, so the
  // columns still end at its edge; wider, the last column reaches the edge, and a wider
  // window shows more of the longest texts.
  const int change = WindowWidth() - m_templateWidth;
  int lastWidth = m_lastColumnWidth + std::min(change, 0);
  if (change > 0) {
    RECT client{};
    GetClientRect(m_list, &client);
    int others = 0;
    for (int column = 0; column < last; ++column) others += ColumnWidth(m_list, column);
    lastWidth = std::max<int>(m_lastColumnWidth, client.right - others);
  }
  lastWidth = std::max(lastWidth, DialogWindow::ScaledPixels(m_list, kMinColumnWidth));
  if (lastWidth != ColumnWidth(m_list, last)) {
    SendMessageW(m_list, LVM_SETCOLUMNWIDTH, last, MAKELPARAM(lastWidth, 0));
  }
}

void VirtualListView::OnDpiChanged(UINT previous, UINT dpi) {
  const auto scaled = [previous, dpi](int pixels) {
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(previous));
  };
  m_templateWidth = scaled(m_templateWidth);
  m_lastColumnWidth = scaled(m_lastColumnWidth);
  // The last column is fitted to the list's new width as the list takes it.
  for (int column = 0; column < ColumnCount(m_list) - 1; ++column) {
    SendMessageW(m_list, LVM_SETCOLUMNWIDTH, column,
                 MAKELPARAM(scaled(ColumnWidth(m_list, column)), 0));
  }
}

void VirtualListView::SetTextEncoding(TextEncoding encoding) {
  m_encoding = encoding;
  InvalidateRect(m_list, nullptr, TRUE);
}

void VirtualListView::SetItemCount(int32_t count) {
  SendMessageW(m_list, LVM_SETITEMCOUNT, std::max<int32_t>(count, 0), 0);
  m_tipItem = -1;  // the cell under the pointer may hold another text now
}

void VirtualListView::PrepareGlyphs(const char* text, size_t length, const char* encodingName) {
  // A bitmap of the list's size, each line drawn over the last as a cell is, cut to the width
  // with an ellipsis, since that measures the text too: only the glyphs matter.
  RECT client{};
  GetClientRect(m_list, &client);
  const HDC listDc = GetDC(m_list);
  const HDC scratch = CreateCompatibleDC(listDc);
  RECT row{0, 0, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
  const HBITMAP bitmap = CreateCompatibleBitmap(listDc, row.right, row.bottom);
  ReleaseDC(m_list, listDc);
  const HGDIOBJ previousBitmap = SelectObject(scratch, bitmap);
  const HGDIOBJ previousFont = SelectObject(scratch, FontHandle(FontOfWindow(m_list)));
  const TextEncoding encoding = EncodingOrUtf8(encodingName);
  const std::string_view lines(text, length);
  for (size_t start = 0; start < lines.size();) {
    const size_t stop = std::min(lines.find('\n', start), lines.size());
    std::wstring line = WideFromEncoded(encoding, lines.substr(start, stop - start));
    DrawTextW(scratch, line.data(), static_cast<int>(line.size()), &row,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    start = stop + 1;
  }
  SelectObject(scratch, previousFont);
  SelectObject(scratch, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(scratch);
}

int VirtualListView::GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size) {
  if (size <= 0) return 0;
  buffer[0] = '\0';
  DisplayInfoRequest request{
      m_controlId, DisplayInfoRequest::kText, item, subItem, buffer, size, 0};
  m_owner.Dispatch(Event::kGetDisplayInfo, m_controlId, &request);
  return static_cast<int>(std::strlen(buffer));
}

std::wstring VirtualListView::CellText(int32_t item, int column) {
  if (item < 0 || item >= ItemCount(m_list)) return {};
  std::string text(kCellTextSize, '\0');
  text.resize(static_cast<size_t>(GetItemText(item, column, text.data(), kCellTextSize)));
  return WideFromEncoded(m_encoding, text);
}

bool VirtualListView::HandleNotify(const NMHDR& header, LRESULT* result) {
  switch (header.code) {
    case LVN_GETDISPINFOW:
      AnswerTextRequest(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
      *result = 0;
      return true;
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const UINT changed = (change.uChanged & LVIF_STATE) ? change.uOldState ^ change.uNewState : 0;
      // A change to every row at once counts for the selection only: the focus is on one row.
      if ((changed & LVIS_SELECTED) || ((changed & LVIS_FOCUSED) && change.iItem >= 0)) {
        NotifyItemChanged(change.iItem);
      }
      *result = 0;
      return true;
    }
    case LVN_ODFINDITEMW:
      // Letters typed in the list find nothing: the rows are found through the boxes.
      *result = -1;
      return true;
  }
  return false;
}

void VirtualListView::AnswerTextRequest(LVITEMW& item) {
  if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
  const std::wstring text = CellText(item.iItem, item.iSubItem);
  size_t units = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
  // A character of two units goes whole or not at all.
  if (units > 0 && units < text.size() && text[units] >= 0xDC00 && text[units] < 0xE000) --units;
  std::wmemcpy(item.pszText, text.data(), units);
  item.pszText[units] = L'\0';
}

int32_t VirtualListView::ProgramSelectedRowAt(LPARAM point) const {
  LVHITTESTINFO hit{};
  const Point client = PointOf(point);
  hit.pt = POINT{client.x, client.y};
  const auto row =
      static_cast<int32_t>(SendMessageW(m_list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return row >= 0 && SelectionState(m_list, row) == LVIS_SELECTED ? row : -1;
}

void VirtualListView::FocusProgramSelectedRow(int32_t row) {
  // The list view changes nothing for a click on the row already selected; the click makes
  // the program's selection the focused row all the same, which is reported. A click on the
  // row that is selected and focused already is no change, and reports nothing: the boxes
  // keep what the user typed since.
  if (SelectionState(m_list, row) != LVIS_SELECTED) return;
  LVITEMW focus{};
  focus.stateMask = LVIS_FOCUSED;
  focus.state = LVIS_FOCUSED;
  // Reported as the focus's change.
  SendMessageW(m_list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&focus));
}

void VirtualListView::NotifyItemChanged(int32_t item) {
  ItemChangedNotification notification{m_controlId, item, 0};
  m_owner.Dispatch(Event::kItemChanged, m_controlId, &notification);
}

void VirtualListView::Draw(const DRAWITEMSTRUCT& draw) {
  {
    GdiPaintContext paint(draw.hDC, m_encoding);
    paint.SelectFont(FontOfWindow(m_list));
    DrawItemInfo info{m_controlId, static_cast<int32_t>(draw.itemID),
                      (draw.itemState & ODS_SELECTED) ? DrawItemInfo::kSelected : 0u, &paint,
                      FromRECT(draw.rcItem)};
    m_owner.Dispatch(Event::kDrawItem, m_controlId, &info);
  }
  // A dotted outline over what the dialog painted; it inverts what lies beneath, so it shows
  // on the colours of every row.
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &draw.rcItem);
}

void VirtualListView::AimTip(POINT point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageW(m_list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (hit.iItem == m_tipItem && hit.iSubItem == m_tipColumn) return;
  m_tipItem = hit.iItem;
  m_tipColumn = hit.iSubItem;
  Rect cell{};
  std::wstring tip;
  RECT row{};
  row.left = LVIR_BOUNDS;
  if (hit.iItem >= 0 &&
      SendMessageW(m_list, LVM_GETITEMRECT, hit.iItem, reinterpret_cast<LPARAM>(&row))) {
    // Columns keep their order, so a column starts where those before it end.
    int left = row.left;
    for (int column = 0; column < hit.iSubItem; ++column) left += ColumnWidth(m_list, column);
    const int width = ColumnWidth(m_list, hit.iSubItem);
    cell = Rect{left, row.top, left + width, row.bottom};
    std::wstring whole = CellText(hit.iItem, hit.iSubItem);
    if (TextWidth(m_list, whole) > width) tip = std::move(whole);
  }
  SetTipTool(m_tip, cell, tip);
}

void VirtualListView::PaintTimed(WPARAM wParam, LPARAM lParam) {
  const auto started = std::chrono::steady_clock::now();
  DefSubclassProc(m_list, WM_PAINT, wParam, lParam);
  if (ItemCount(m_list) != 0 && FirstPaintReport::Wanted()) {
    FirstPaintReport::RowsPainted(std::chrono::steady_clock::now() - started);
  }
}

LRESULT CALLBACK VirtualListView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
  auto* view = reinterpret_cast<VirtualListView*>(data);
  switch (message) {
    case WM_MOUSEMOVE: {
      const Point point = PointOf(lParam);
      view->AimTip(POINT{point.x, point.y});
      RelayMouseMessage(view->m_tip, message, point);
      break;
    }
    case WM_LBUTTONDOWN: {
      RelayMouseMessage(view->m_tip, message, PointOf(lParam));
      const int32_t clicked = view->ProgramSelectedRowAt(lParam);
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (clicked >= 0) view->FocusProgramSelectedRow(clicked);
      return result;
    }
    case WM_PAINT:
      view->PaintTimed(wParam, lParam);
      return 0;
    case WM_SIZE: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      view->FitLastColumn();
      return result;
    }
    case WM_NOTIFY: {
      // A column dragged wider or narrower moves the last column's start, which then still
      // reaches the list's edge.
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      const auto& header = *reinterpret_cast<const NMHEADERW*>(lParam);
      if (header.hdr.code == HDN_ITEMCHANGEDW && header.iItem != ColumnCount(window) - 1) {
        view->FitLastColumn();
      }
      return result;
    }
    case WM_NCDESTROY:
      // The handles may name other windows once these are gone; the tip goes with the dialog.
      RemoveWindowSubclass(window, Procedure, 0);
      view->m_list = nullptr;
      view->m_tip = nullptr;
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace platform
