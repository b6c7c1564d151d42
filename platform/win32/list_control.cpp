#include "platform/list_control.h"

#include "platform/win32/encoded_wide_text.h"
#include "platform/win32/gdi_paint_context.h"
#include "platform/win32/list_view_messages.h"
#include "platform/win32/virtual_list_view.h"

// The list view keeps the rows' state itself: what does not concern the dialog's own part of
// the list goes to it straight, by its messages.
namespace platform {

namespace {

constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;

bool IsRow(HWND list, int32_t item) {
  return item >= 0 && item < ItemCount(list);
}

void SetItemState(HWND list, int32_t item, UINT state, UINT mask) {
  LVITEMW change{};
  change.state = state;
  change.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&change));
}

}  // namespace

void ListControl::InsertColumn(int column, const char* caption, int width) {
  m_view->InsertColumn(column, caption, width);
}

void ListControl::SetTextEncoding(const char* encodingName) {
  m_view->SetTextEncoding(EncodingOrUtf8(encodingName));
}

int ListControl::GetColumnWidth(int column) const {
  return ColumnWidth(m_view->Handle(), column);
}

void ListControl::SetItemCount(int32_t count) {
  m_view->SetItemCount(count);
}

void ListControl::PrepareGlyphs(const char* text, size_t length, const char* encodingName) {
  m_view->PrepareGlyphs(text, length, encodingName);
}

void ListControl::Update(int32_t item) {
  if (IsRow(m_view->Handle(), item)) SendMessageW(m_view->Handle(), LVM_REDRAWITEMS, item, item);
}

int ListControl::GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size) {
  return m_view->GetItemText(item, subItem, buffer, size);
}

void ListControl::SetSelectionMark(int32_t item) {
  SendMessageW(m_view->Handle(), LVM_SETSELECTIONMARK, 0, item);
}

void ListControl::SelectItem(int32_t item) {
  if (!IsRow(m_view->Handle(), item) || item == GetSelectedItem()) return;
  ClearSelection();
  SetItemState(m_view->Handle(), item, LVIS_SELECTED, LVIS_SELECTED);
}

void ListControl::ClearSelection() {
  // Row by row: a change to every row at once would be reported as one for row -1.
  const int32_t selected = GetSelectedItem();
  if (selected >= 0) SetItemState(m_view->Handle(), selected, 0, LVIS_SELECTED);
}

void ListControl::SelectItemAsClicked(int32_t item) {
  if (!IsRow(m_view->Handle(), item)) return;
  // The list reports the row losing the focus itself, before the row gaining it. Selecting
  // the selected row again would have the list drop every selection, and report it, first.
  const bool selected = item == GetSelectedItem();
  if (!selected) ClearSelection();
  SetItemState(m_view->Handle(), item, kSelectedAndFocused,
               selected ? LVIS_FOCUSED : kSelectedAndFocused);
  SetSelectionMark(item);
}

int32_t ListControl::GetSelectedItem() const {
  return static_cast<int32_t>(SendMessageW(m_view->Handle(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void ListControl::EnsureVisible(int32_t item, bool partialOk) {
  if (IsRow(m_view->Handle(), item))
    SendMessageW(m_view->Handle(), LVM_ENSUREVISIBLE, item, partialOk);
}

Rect ListControl::GetItemScreenRect(int32_t item) const {
  const HWND list = m_view->Handle();
  RECT row{};
  row.left = LVIR_BOUNDS;
  if (!IsRow(list, item) ||
      !SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row))) {
    return Rect{};
  }
  // Rows scrolled up lie under the header.
  RECT visible{};
  GetClientRect(list, &visible);
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT headerRect{};
  if (header != nullptr && IsWindowVisible(header) && GetWindowRect(header, &headerRect)) {
    visible.top += headerRect.bottom - headerRect.top;
  }
  RECT shown{};
  if (!IntersectRect(&shown, &row, &visible)) return Rect{};
  MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown), 2);
  return FromRECT(shown);
}

}  // namespace platform
