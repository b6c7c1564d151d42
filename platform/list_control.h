#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"

namespace platform {

class VirtualListView;

// A handle on a virtual report list of a dialog, attached with Dialog::AttachList. The list
// holds no text: it keeps its row count, its selection and its column widths, asks the
// dialog for a cell's text when it needs one and has the dialog paint every row.
class ListControl {
 public:
  // `width` is in pixels at the dialog template's own font size; with a larger desktop font
  // the column is as much wider as the font is larger. GetColumnWidth tells the width as
  // shown.
  void InsertColumn(int column, const char* caption, int width);
  // The encoding of the cell texts the rows are painted with, as iconv knows it; UTF-8 until
  // set.
  void SetTextEncoding(const char* encodingName);
  int GetColumnWidth(int column) const;

  // The only way the row count changes; the list repaints every row.
  void SetItemCount(int32_t count);
  // Makes ready the glyphs of `text` (lines of `length` bytes in the encoding `encodingName`,
  // as iconv knows it) for the rows' font, so that rows holding them paint without first
  // loading fonts and drawing glyphs.
  void PrepareGlyphs(const char* text, size_t length, const char* encodingName);
  // Repaints one row; a row outside the list has no effect.
  void Update(int32_t item);
  // Asks the dialog for the text of a cell into `buffer` of `size` bytes; returns its length.
  int GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size);

  void SetSelectionMark(int32_t item);
  // Selects the row. The row that loses the selection is reported first, then this one.
  void SelectItem(int32_t item);
  // Leaves no row selected; the row that loses the selection is reported.
  void ClearSelection();
  // Selects the row as a click on it does: it also becomes the row the keys move on from, and
  // it is reported even when the program had selected it already.
  void SelectItemAsClicked(int32_t item);
  // The selected row, or -1.
  int32_t GetSelectedItem() const;
  // Scrolls until the row is visible: wholly, unless `partialOk` lets a part do.
  void EnsureVisible(int32_t item, bool partialOk);
  // Where the row shows on the screen: the part of it that the list's visible area holds, in
  // screen pixels; empty while the row is scrolled out of sight.
  Rect GetItemScreenRect(int32_t item) const;

 private:
  friend class Dialog;

  VirtualListView* m_view = nullptr;
};

}  // namespace platform
