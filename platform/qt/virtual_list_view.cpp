#include "platform/qt/virtual_list_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItem>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "platform/first_paint_report.h"
#include "platform/list_notifications.h"
#include "platform/qt/accessible_list.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/system_colors.h"

namespace platform {

namespace {

// The widest a cut cell's tip grows before its text wraps.
constexpr int kMaxTipWidth = 500;  // pixels

}  // namespace

VirtualListView::VirtualListView(DialogWindow& owner, int controlId, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_owner(owner),
      m_controlId(controlId),
      m_header(new QHeaderView(Qt::Horizontal, this)) {
  m_header->setModel(&m_columns);
  m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_header->setSectionsClickable(false);
  m_header->setStretchLastSection(false);
  m_header->setSectionResizeMode(QHeaderView::Interactive);
  connect(m_header, &QHeaderView::sectionResized, this, [this](int column) {
    // A column dragged wider or narrower moves the phrase column's start, which then still
    // reaches the list's edge.
    if (column != m_header->count() - 1) FitLastColumn();
    UpdateScrollBars();
    viewport()->update();
  });
  setFocusPolicy(Qt::StrongFocus);
  verticalScrollBar()->setSingleStep(1);  // the vertical scroll bar counts rows
  LayoutHeader();
}

void VirtualListView::InsertColumn(int column, const QString& caption, int templateWidth) {
  const int width = m_owner.ScaledPixels(templateWidth);
  m_columns.insertColumn(column);
  m_columns.setHorizontalHeaderItem(column, new QStandardItem(caption));
  m_header->resizeSection(column, width);
  if (column == m_header->count() - 1) m_lastColumnWidth = width;
  FitLastColumn();
  LayoutHeader();
  UpdateScrollBars();
}

QString VirtualListView::ColumnCaption(int column) const {
  return m_columns.headerData(column, Qt::Horizontal).toString();
}

int VirtualListView::ColumnWidth(int column) const {
  return m_header->sectionSize(column);
}

void VirtualListView::SetItemCount(int32_t count) {
  m_count = std::max<int32_t>(count, 0);
  if (m_selected >= m_count) m_selected = -1;
  // The keyboard user sees where the keys work from before any row is selected.
  if (m_focused < 0 || m_focused >= m_count) m_focused = m_count > 0 ? 0 : -1;
  if (m_selectionMark >= m_count) m_selectionMark = -1;
  AnnounceRowsReset(*this);
  UpdateScrollBars();
  viewport()->update();
}

void VirtualListView::PrepareGlyphs(const char* text, size_t length, const char* encodingName) {
  // One row's worth of image, each line drawn over the last as a cell is, cut to the width
  // with an ellipsis, since that measures the text too: only the glyphs and their metrics
  // matter.
  QImage scratch(std::max(viewport()->width(), 1), m_rowHeight, QImage::Format_RGB32);
  QPainter painter(&scratch);
  painter.setFont(font());
  const TextCodec codec(encodingName);
  QtPaintContext paint(painter, &codec);
  const Rect cell = FromQRect(scratch.rect());
  const char* const end = text + length;
  std::string line;
  for (const char* start = text; start < end;) {
    const char* const stop = std::find(start, end, '\n');
    line.assign(start, stop);
    paint.DrawText(line.c_str(), cell, kDrawTextEndEllipsis);
    start = stop + 1;
  }
}

void VirtualListView::MeasureRows() {
  MeasureItemInfo measure{m_controlId, m_rowHeight};
  m_owner.Dispatch(Event::kMeasureItem, m_controlId, &measure);
  if (measure.itemHeight > 0) m_rowHeight = m_owner.ScaledPixels(measure.itemHeight);
  UpdateScrollBars();
}

void VirtualListView::UpdateItem(int32_t item) {
  if (item < 0 || item >= m_count) return;
  viewport()->update(ItemRect(item));
}

int VirtualListView::GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size) {
  if (size <= 0) return 0;
  buffer[0] = '\0';
  DisplayInfoRequest request{
      m_controlId, DisplayInfoRequest::kText, item, subItem, buffer, size, 0};
  m_owner.Dispatch(Event::kGetDisplayInfo, m_controlId, &request);
  return static_cast<int>(std::strlen(buffer));
}

QString VirtualListView::CellText(int32_t item, int column) {
  if (item < 0 || item >= m_count) return QString();
  // Room for more than any cell of the program holds, so the text comes whole.
  std::string text(4096, '\0');
  text.resize(static_cast<size_t>(
      GetItemText(item, column, text.data(), static_cast<int32_t>(text.size()))));
  return m_codec.ToText(text.data(), static_cast<qsizetype>(text.size()));
}

void VirtualListView::SelectItem(int32_t item) {
  if (item < 0 || item >= m_count || item == m_selected) return;
  DropSelection();
  m_selected = item;
  UpdateItem(item);
  AnnounceSelection(*this, item, true);
  NotifyItemChanged(item);
}

void VirtualListView::SelectAndFocusItem(int32_t item) {
  if (item < 0 || item >= m_count || (item == m_selected && item == m_focused)) return;
  // A row the program selected has not had the focus yet, so a click on it is still a change,
  // and it is reported like any other.
  if (item != m_selected) DropSelection();
  const int32_t previousFocus = std::exchange(m_focused, item);
  if (previousFocus >= 0 && previousFocus != item) {
    UpdateItem(previousFocus);  // its focus rectangle goes
    NotifyItemChanged(previousFocus);
  }
  const bool newlySelected = item != m_selected;
  m_selected = item;
  UpdateItem(item);
  if (newlySelected) AnnounceSelection(*this, item, true);
  if (previousFocus != item) AnnounceFocusedRow(*this, item);
  NotifyItemChanged(item);
}

void VirtualListView::DropSelection() {
  const int32_t previous = std::exchange(m_selected, -1);
  if (previous < 0) return;
  UpdateItem(previous);
  AnnounceSelection(*this, previous, false);
  NotifyItemChanged(previous);
}

void VirtualListView::EnsureVisible(int32_t item, bool partialOk) {
  if (item < 0 || item >= m_count) return;
  const int32_t top = TopItem();
  const int partlyVisible = (viewport()->height() + m_rowHeight - 1) / m_rowHeight;
  const int32_t visible = partialOk ? partlyVisible : WholeRowsVisible();
  if (item < top) {
    verticalScrollBar()->setValue(item);
  } else if (item >= top + visible) {
    verticalScrollBar()->setValue(item - WholeRowsVisible() + 1);
  }
}

int32_t VirtualListView::TopItem() const {
  return verticalScrollBar()->value();
}

QRect VirtualListView::ItemRect(int32_t item) const {
  return QRect(-horizontalScrollBar()->value(), (item - TopItem()) * m_rowHeight,
               TotalColumnWidth(), m_rowHeight);
}

int32_t VirtualListView::ItemAt(int y) const {
  const int64_t row = int64_t{TopItem()} + y / m_rowHeight;
  return y >= 0 && row < m_count ? static_cast<int32_t>(row) : -1;
}

bool VirtualListView::IsItemShown(int32_t item) const {
  return item >= 0 && item < m_count && ItemRect(item).intersects(viewport()->rect());
}

QRect VirtualListView::CellScreenRect(int32_t item, int column) const {
  const QWidget* area = item < 0 ? static_cast<const QWidget*>(m_header) : viewport();
  QRect cell = item < 0 ? QRect(0, 0, 0, m_header->height()) : ItemRect(item);
  if (column >= 0) {
    cell.setLeft(m_header->sectionViewportPosition(column));
    cell.setWidth(m_header->sectionSize(column));
  }
  return QRect(area->mapToGlobal(cell.topLeft()), cell.size());
}

void VirtualListView::SetTextCodec(const TextCodec& codec) {
  m_codec = codec;
  viewport()->update();
}

void VirtualListView::paintEvent(QPaintEvent* event) {
  const auto started = std::chrono::steady_clock::now();
  PaintRows(event);
  if (m_count != 0 && FirstPaintReport::Wanted()) {
    FirstPaintReport::RowsPainted(std::chrono::steady_clock::now() - started);
  }
}

void VirtualListView::PaintRows(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  // Where no row lies, the list shows the desktop's own background for lists.
  painter.fillRect(event->rect(), ToQColor(GetSystemColor(SystemColor::kWindow)));
  QtPaintContext paint(painter, &m_codec);
  const int32_t top = TopItem();
  const int32_t end = std::min<int64_t>(
      m_count, int64_t{top} + (viewport()->height() + m_rowHeight - 1) / m_rowHeight);
  for (int32_t row = top; row < end; ++row) {
    const QRect rowRect = ItemRect(row);
    if (!event->rect().intersects(rowRect)) continue;
    DrawItemInfo draw{m_controlId, row, row == m_selected ? DrawItemInfo::kSelected : 0u, &paint,
                      FromQRect(rowRect)};
    m_owner.Dispatch(Event::kDrawItem, m_controlId, &draw);
    if (row == m_focused && hasFocus()) DrawFocusRect(painter, rowRect);
  }
}

void VirtualListView::DrawFocusRect(QPainter& painter, const QRect& rowRect) {
  // A dotted outline over what the dialog painted, as far as the viewport shows the row. Its
  // dots invert what lies beneath, so that they show on the colours of every row and leave the
  // row's own colours as they were.
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rowRect.intersected(viewport()->rect()).adjusted(0, 0, -1, -1));
  painter.restore();
}

void VirtualListView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const int32_t row = ItemAt(event->position().toPoint().y());
  if (row >= 0) {
    SelectAndFocusItem(row);
  } else if (m_selected >= 0) {
    // Below the last row no row stays selected: a change that covers every row, reported
    // once as row -1.
    const int32_t previous = std::exchange(m_selected, -1);
    UpdateItem(previous);
    AnnounceSelection(*this, previous, false);
    NotifyItemChanged(-1);
  }
}

void VirtualListView::keyPressEvent(QKeyEvent* event) {
  // The keys move on from the focused row, which a selection made by the program leaves alone.
  const int32_t current = std::max(m_focused, 0);
  int64_t target;
  switch (event->key()) {
    case Qt::Key_Up:
      target = current - 1;
      break;
    case Qt::Key_Down:
      target = m_focused + 1;
      break;
    case Qt::Key_Space:  // selects the focused row itself
      target = current;
      break;
    case Qt::Key_PageUp:
      target = current - WholeRowsVisible();
      break;
    case Qt::Key_PageDown:
      target = int64_t{current} + WholeRowsVisible();
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = m_count - 1;
      break;
    default:
      // Enter, Escape and Tab belong to the dialog.
      event->ignore();
      return;
  }
  if (m_count == 0) return;
  const auto row = static_cast<int32_t>(std::clamp<int64_t>(target, 0, m_count - 1));
  SelectAndFocusItem(row);
  EnsureVisible(row, false);
}

void VirtualListView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The selected row is drawn differently with the focus, and the focused row shows its
  // rectangle.
  viewport()->update();
  AnnounceFocusedRow(*this, m_focused);
}

void VirtualListView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void VirtualListView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The list is first laid out at its template's size. The viewport's resizes come here too,
  // so the widths are read from the widgets.
  if (m_templateWidth < 0) m_templateWidth = width();
  FitLastColumn();
  LayoutHeader();
  UpdateScrollBars();
}

void VirtualListView::FitLastColumn() {
  const int last = m_header->count() - 1;
  if (last < 0 || m_templateWidth < 0) return;
  // Narrower than its template, the list gives up the width from the last column, so the
  // columns still end at its edge; wider, the last column reaches the edge, and a wider
  // window shows more of the longest texts.
  const int change = width() - m_templateWidth;
  int lastWidth = m_lastColumnWidth + std::min(change, 0);
  if (change > 0) {
    const int others = m_header->length() - m_header->sectionSize(last);
    lastWidth = std::max(m_lastColumnWidth, viewport()->width() - others);
  }
  lastWidth = std::max(lastWidth, m_header->minimumSectionSize());
  if (lastWidth != m_header->sectionSize(last)) m_header->resizeSection(last, lastWidth);
}

void VirtualListView::scrollContentsBy(int, int) {
  m_header->setOffset(horizontalScrollBar()->value());
  viewport()->update();
}

bool VirtualListView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int32_t row = ItemAt(help->pos().y());
  const int column = m_header->logicalIndexAt(help->pos().x());
  if (row < 0 || column < 0) {
    QToolTip::hideText();
    return true;
  }
  const QString whole = CellText(row, column);
  const int width = m_header->sectionSize(column);
  if (fontMetrics().horizontalAdvance(whole) <= width) {
    QToolTip::hideText();
    return true;
  }
  const QRect cell(m_header->sectionViewportPosition(column), ItemRect(row).top(), width,
                   m_rowHeight);
  // As rich text, escaped and with its blanks kept, so that markup in it shows as typed. Left
  // to itself a wrapped tip is made a narrow column; a table as wide as the text, up to a
  // readable line, wraps only a text longer than that.
  const int tipWidth = std::min(fontMetrics().horizontalAdvance(whole) + 1, kMaxTipWidth);
  QToolTip::showText(
      help->globalPos(),
      QStringLiteral("<table width=\"%1\"><tr><td style=\"white-space:pre-wrap\">").arg(tipWidth) +
          whole.toHtmlEscaped() + QStringLiteral("</td></tr></table>"),
      viewport(), cell);
  return true;
}

int VirtualListView::TotalColumnWidth() const {
  return m_header->length();
}

int VirtualListView::WholeRowsVisible() const {
  return std::max(viewport()->height() / m_rowHeight, 1);
}

void VirtualListView::UpdateScrollBars() {
  const int wholeRows = WholeRowsVisible();
  verticalScrollBar()->setRange(0, std::max(m_count - wholeRows, 0));
  verticalScrollBar()->setPageStep(wholeRows);
  const int width = viewport()->width();
  horizontalScrollBar()->setRange(0, std::max(TotalColumnWidth() - width, 0));
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setSingleStep(m_rowHeight);
}

void VirtualListView::LayoutHeader() {
  const int height = m_header->sizeHint().height();
  setViewportMargins(0, height, 0, 0);
  const QRect area = viewport()->geometry();
  m_header->setGeometry(area.left(), area.top() - height, area.width(), height);
}

void VirtualListView::NotifyItemChanged(int32_t item) {
  ItemChangedNotification notification{m_controlId, item, 0};
  m_owner.Dispatch(Event::kItemChanged, m_controlId, &notification);
}

}  // namespace platform
