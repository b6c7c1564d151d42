/*
 * Forwards the calls of a ListControl to the VirtualListView behind m_view, turning byte strings,
 * encoding names and rectangles into Qt's types and back on the way. The view does the work, and
 * no call here checks m_view, so it must be set before use.
 */
#include "platform/list_control.h"

#include "platform/qt/qt_paint_context.h"
#include "platform/qt/text_conversion.h"
#include "platform/qt/virtual_list_view.h"

namespace platform {

void ListControl::InsertColumn(int column, const char* caption, int width) {
  m_view->InsertColumn(column, TextFromBytes(caption), width);
}

void ListControl::SetTextEncoding(const char* encodingName) {
  m_view->SetTextCodec(TextCodec(encodingName));
}

int ListControl::GetColumnWidth(int column) const {
  return m_view->ColumnWidth(column);
}

void ListControl::SetItemCount(int32_t count) {
  m_view->SetItemCount(count);
}

void ListControl::PrepareGlyphs(const char* text, size_t length, const char* encodingName) {
  m_view->PrepareGlyphs(text, length, encodingName);
}

void ListControl::Update(int32_t item) {
  m_view->UpdateItem(item);
}

int ListControl::GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size) {
  return m_view->GetItemText(item, subItem, buffer, size);
}

void ListControl::SetSelectionMark(int32_t item) {
  m_view->SetSelectionMark(item);
}

void ListControl::SelectItem(int32_t item) {
  m_view->SelectItem(item);
}

void ListControl::ClearSelection() {
  m_view->DropSelection();
}

void ListControl::SelectItemAsClicked(int32_t item) {
  m_view->SelectAndFocusItem(item);
}

int32_t ListControl::GetSelectedItem() const {
  return m_view->SelectedItem();
}

void ListControl::EnsureVisible(int32_t item, bool partialOk) {
  m_view->EnsureVisible(item, partialOk);
}

Rect ListControl::GetItemScreenRect(int32_t item) const {
  const QWidget* viewport = m_view->viewport();
  // Clipped to the visible part: a row 20 pixels high starting at 190 in a viewport 200 high gives
  // 10 pixels. A row scrolled out of view gives an empty Rect.
  const QRect shown = m_view->ItemRect(item) & viewport->rect();
  if (shown.isEmpty()) return Rect{};
  // Only the corner needs mapping, since moving to screen coordinates leaves the size unchanged.
  return FromQRect(QRect(viewport->mapToGlobal(shown.topLeft()), shown.size()));
}

}  // namespace platform
