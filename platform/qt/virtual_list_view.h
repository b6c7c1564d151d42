#pragma once

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QStandardItemModel>
#include <cstddef>
#include <cstdint>

#include "platform/qt/text_conversion.h"

class QPainter;

namespace platform {

class DialogWindow;

// A single-selection report list that holds no text. It keeps its row count (changed by
// SetItemCount alone, so that a repaint never asks for a row that the dialog no longer
// has), its selection, its focused row and its columns; it asks the dialog for cell texts
// and has the dialog paint every visible row, so a million rows cost no more than ten.
class VirtualListView final : public QAbstractScrollArea {
 public:
  VirtualListView(DialogWindow& owner, int controlId, QWidget* parent);

  // The width is in pixels at the template's font, as are the row heights the dialog
  // measures: both grow with the dialog's font.
  void InsertColumn(int column, const QString& caption, int templateWidth);
  QString ColumnCaption(int column) const;
  // The encoding the rows' texts are painted in.
  void SetTextCodec(const TextCodec& codec);
  int ColumnWidth(int column) const;
  QHeaderView* Header() const { return m_header; }

  void SetItemCount(int32_t count);
  // Draws `text`, lines of bytes in `encodingName`, out of sight in the rows' font, so that the
  // glyphs it needs, from fallback fonts too, are ready before the rows holding them are first
  // painted.
  void PrepareGlyphs(const char* text, size_t length, const char* encodingName);
  int32_t ItemCount() const { return m_count; }
  // Asks the owner once for the height of every row.
  void MeasureRows();
  int RowHeight() const { return m_rowHeight; }

  void UpdateItem(int32_t item);
  int GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size);
  // The cell's whole text, as the dialog gives it, in the rows' encoding.
  QString CellText(int32_t item, int column);

  void SetSelectionMark(int32_t item) { m_selectionMark = item; }
  int32_t SelectionMark() const { return m_selectionMark; }
  // Selects the row and leaves the focused row where it is, as the program does.
  void SelectItem(int32_t item);
  // What a click on a row or a key does: the row becomes the selected and the focused one.
  void SelectAndFocusItem(int32_t item);
  int32_t SelectedItem() const { return m_selected; }
  // The row the keys move on from, which shows a focus rectangle while the list has the
  // focus: the first one until a click or a key moves it; -1 in an empty list.
  int32_t FocusedItem() const { return m_focused; }
  // Drops the selection, reporting the row that loses it.
  void DropSelection();
  void EnsureVisible(int32_t item, bool partialOk);

  int32_t TopItem() const;
  // Where the row lies in the viewport, across every column.
  QRect ItemRect(int32_t item) const;
  // The row at `y` of the viewport, or -1 below the last row.
  int32_t ItemAt(int y) const;
  // Whether some of the row is scrolled into the viewport.
  bool IsItemShown(int32_t item) const;
  // Where the cell lies on the screen; item -1 is the column's header, column -1 the whole
  // row.
  QRect CellScreenRect(int32_t item, int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The last column grows and shrinks with the list's width.
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // Shows the whole text of a cell that its column cuts in a tip, while the pointer rests on
  // it.
  bool viewportEvent(QEvent* event) override;

 private:
  // Paints the visible rows that the event's area touches.
  void PaintRows(QPaintEvent* event);
  int TotalColumnWidth() const;
  int WholeRowsVisible() const;
  void UpdateScrollBars();
  void LayoutHeader();
  // Gives the last column its width for the list's: as inserted at the template's width, what
  // is left of the list's width beside the other columns when wider.
  void FitLastColumn();
  void NotifyItemChanged(int32_t item);
  void DrawFocusRect(QPainter& painter, const QRect& rowRect);

  DialogWindow& m_owner;
  int m_controlId;
  QStandardItemModel m_columns;  // column captions only; the header needs a model
  QHeaderView* m_header;
  int32_t m_count = 0;
  int32_t m_selected = -1;
  int32_t m_focused = -1;  // the row clicks and keys last went to; the keys move on from it
  int32_t m_selectionMark = -1;
  int m_rowHeight = 20;
  int m_templateWidth = -1;   // the list's width when first laid out; -1 before
  int m_lastColumnWidth = 0;  // the last column's width as inserted
  TextCodec m_codec;
};

}  // namespace platform
