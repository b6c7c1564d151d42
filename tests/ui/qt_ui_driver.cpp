// The test driver on the Qt backend: its widgets driven through QTest's key and mouse events.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <utility>

#include "platform/dialog.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "tests/ui/message_box_watcher.h"
#include "tests/ui/ui_driver.h"

namespace ui_driver {

namespace {

// The switch has no default, so a compiler can warn when a new Key lacks its case; the return
// after it serves only values outside the enumeration.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::kReturn:
      return Qt::Key_Return;
    case Key::kEscape:
      return Qt::Key_Escape;
    case Key::kDelete:
      return Qt::Key_Delete;
    case Key::kBackspace:
      return Qt::Key_Backspace;
    case Key::kUp:
      return Qt::Key_Up;
    case Key::kDown:
      return Qt::Key_Down;
    case Key::kEnd:
      return Qt::Key_End;
    case Key::kF3:
      return Qt::Key_F3;
    case Key::kF:
      return Qt::Key_F;
    case Key::kS:
      return Qt::Key_S;
    case Key::kV:
      return Qt::Key_V;
    case Key::kY:
      return Qt::Key_Y;
    case Key::kZ:
      return Qt::Key_Z;
  }
  return Qt::Key_unknown;
}

// Tests each bit on its own, so kCtrl | kShift gives both Qt modifiers, 0 gives none, and other
// bits are ignored.
Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
  Qt::KeyboardModifiers qt;
  if ((modifiers & kCtrl) != 0) qt |= Qt::ControlModifier;
  if ((modifiers & kShift) != 0) qt |= Qt::ShiftModifier;
  return qt;
}

// Right and bottom lie one past the last pixel. They are computed from the size because
// QRect::right() is left + width - 1: a rectangle at left 10 with width 5 gives right 15 here,
// where QRect says 14.
platform::Rect FromQRect(const QRect& rect) {
  return platform::Rect{rect.left(), rect.top(), rect.left() + rect.width(),
                        rect.top() + rect.height()};
}

// Passes the length along, since a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cast from void* is unchecked, so the stored pointer must have been a DialogWindow* when it was
// converted, not a pointer to one of its base classes.
platform::DialogWindow* Window(void* window) {
  return static_cast<platform::DialogWindow*>(window);
}

// Also unchecked: controlId must name a line edit, or the calls made through the result are
// undefined.
QLineEdit* Edit(void* window, int controlId) {
  return static_cast<QLineEdit*>(Window(window)->Control(controlId));
}

platform::VirtualListView* List(void* window, int listId) {
  return Window(window)->List(listId);
}

}  // namespace

WindowDriver::WindowDriver(const platform::Dialog& dialog) : m_window(dialog.Window()) {}

std::optional<WindowDriver> WindowDriver::Shown(int controlId) {
  // allWidgets() promises no order, so controlId should belong to one visible dialog only; with
  // two, either may be returned.
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* window = dynamic_cast<platform::DialogWindow*>(widget);
    if (window == nullptr || !window->isVisible() || window->Control(controlId) == nullptr) {
      continue;
    }
    // Visible is not yet on screen. Waiting for the exposure lets the caller send events and ask
    // for geometry at once; a time-out gives nullopt, as if no window had been found.
    if (!QTest::qWaitForWindowExposed(window)) return std::nullopt;
    return WindowDriver(window);
  }
  return std::nullopt;
}

bool WindowDriver::WaitUntilActive() const {
  return QTest::qWaitForWindowActive(Window(m_window));
}

bool WindowDriver::IsShown() const {
  return Window(m_window)->isVisible();
}

std::string WindowDriver::Title() const {
  return Window(m_window)->windowTitle().toStdString();
}

void WindowDriver::Close() {
  // close() sends a close event, which the window may refuse; the result is dropped here, so
  // IsShown tells whether it went.
  Window(m_window)->close();
}

platform::Rect WindowDriver::Frame() const {
  // The QWindow's frame geometry includes the borders and title bar. windowHandle() is null until
  // the native window exists, so the dialog must have been shown first.
  return FromQRect(Window(m_window)->windowHandle()->frameGeometry());
}

platform::Rect WindowDriver::WorkArea() const {
  return FromQRect(Window(m_window)->screen()->availableGeometry());
}

void WindowDriver::MoveFrameTo(platform::Point topLeft) {
  Window(m_window)->windowHandle()->setFramePosition(QPoint(topLeft.x, topLeft.y));
}

void WindowDriver::Focus(int controlId) {
  Window(m_window)->Control(controlId)->setFocus();
}

bool WindowDriver::HasFocus(int controlId) const {
  // focusWidget() is null while no widget of the application holds the focus, so the window
  // normally has to be active first; see WaitUntilActive.
  return QApplication::focusWidget() == Window(m_window)->Control(controlId);
}

void WindowDriver::Type(int controlId, std::string_view text) {
  SelectAll(controlId);
  // The first typed character replaces the selection, but an empty text types nothing, so Delete
  // has to clear the field.
  if (text.empty()) QTest::keyClick(Edit(m_window, controlId), Qt::Key_Delete);
  TypeAtCursor(controlId, text);
}

void WindowDriver::TypeAtCursor(int controlId, std::string_view text) {
  QLineEdit* edit = Edit(m_window, controlId);
  edit->setFocus();
  // UCS-4 keeps a character beyond U+FFFF whole: U+20000 is sent as one event instead of two
  // surrogate halves.
  for (const char32_t code : FromUtf8(text).toUcs4()) {
    if (code < 0x80) {
      QTest::keyClick(edit, static_cast<char>(code));
    } else {
      // A character no key of the test keyboard has, as an input method would send it.
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&code, 1),
                          Qt::NoModifier);
    }
  }
}

// Takes the same path as a user's Ctrl+V, unlike SetText. The system clipboard is overwritten and
// keeps `text` afterwards.
void WindowDriver::Paste(int controlId, std::string_view text) {
  QGuiApplication::clipboard()->setText(FromUtf8(text));
  Press(controlId, Key::kV, kCtrl);
}

// Bypasses the keyboard: QLineEdit::setText emits textChanged but not textEdited, and clears the
// field's undo history.
void WindowDriver::SetText(int controlId, std::string_view text) {
  Edit(m_window, controlId)->setText(FromUtf8(text));
}

void WindowDriver::SelectAll(int controlId) {
  QLineEdit* edit = Edit(m_window, controlId);
  edit->setFocus();
  edit->selectAll();
}

void WindowDriver::SetCursor(int controlId, int position) {
  Edit(m_window, controlId)->setCursorPosition(position);
}

void WindowDriver::CursorToEnd(int controlId) {
  // false means the move does not extend the selection, so any selection is dropped.
  Edit(m_window, controlId)->end(false);
}

void WindowDriver::Press(int controlId, Key key, unsigned modifiers) {
  QWidget* control = Window(m_window)->Control(controlId);
  control->setFocus();
  QTest::keyClick(control, QtKey(key), QtModifiers(modifiers));
}

void WindowDriver::Click(int controlId) {
  QTest::mouseClick(Window(m_window)->Control(controlId), Qt::LeftButton);
}

std::string WindowDriver::Text(int controlId) const {
  return Edit(m_window, controlId)->text().toStdString();
}

std::string WindowDriver::SelectedText(int controlId) const {
  return Edit(m_window, controlId)->selectedText().toStdString();
}

bool WindowDriver::IsChecked(int controlId) const {
  return static_cast<QAbstractButton*>(Window(m_window)->Control(controlId))->isChecked();
}

int WindowDriver::RowCount(int listId) const {
  return List(m_window, listId)->ItemCount();
}

int WindowDriver::SelectedRow(int listId) const {
  return List(m_window, listId)->SelectedItem();
}

int WindowDriver::SelectionMark(int listId) const {
  return List(m_window, listId)->SelectionMark();
}

std::string WindowDriver::Cell(int listId, int row, int column) const {
  return List(m_window, listId)->CellText(row, column).toStdString();
}

void WindowDriver::ClickRow(int listId, int row) {
  platform::VirtualListView* list = List(m_window, listId);
  // A scroll area gets its mouse events through its viewport, and ItemRect is in the viewport's
  // coordinates. The row's centre must be in view, so call ScrollIntoView first for a distant row.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(row).center());
}

void WindowDriver::ScrollIntoView(int listId, int row) {
  List(m_window, listId)->EnsureVisible(row, false);
}

bool WindowDriver::RowWhollyInView(int listId, int row) const {
  const platform::VirtualListView* list = List(m_window, listId);
  const QRect rect = list->ItemRect(row);
  // QRect::bottom() is the last pixel inside, hence the strict comparison: in a viewport 100 high,
  // a row at top 80 with height 20 has bottom 99 and counts as wholly in view.
  return rect.top() >= 0 && rect.bottom() < list->viewport()->height();
}

platform::Rect WindowDriver::RowOnScreen(int listId, int row) const {
  const platform::VirtualListView* list = List(m_window, listId);
  const QWidget* viewport = list->viewport();
  // Cuts the row to its visible part, so a half-scrolled row yields only what shows. A row out of
  // view leaves nothing and returns an empty Rect, not a place outside the list.
  const QRect shown = list->ItemRect(row) & viewport->rect();
  if (shown.isEmpty()) return platform::Rect{};
  return FromQRect(QRect(viewport->mapToGlobal(shown.topLeft()), shown.size()));
}

int WindowDriver::RowsInView(int listId) const {
  const platform::VirtualListView* list = List(m_window, listId);
  // Integer division leaves out a row that is cut off: a height of 105 with rows of 20 gives 5.
  return list->viewport()->height() / list->RowHeight();
}

struct MessageBoxAnswerer::Watcher {
  MessageBoxWatcher boxes;
};

MessageBoxAnswerer::MessageBoxAnswerer() : m_watcher(std::make_unique<Watcher>()) {}
// Defined here, where Watcher is complete, because unique_ptr cannot delete an incomplete type.
MessageBoxAnswerer::~MessageBoxAnswerer() = default;

void MessageBoxAnswerer::Answer(const char* buttonName) {
  m_watcher->boxes.Answer(buttonName);
}

void MessageBoxAnswerer::AnswerByKey(Key key) {
  m_watcher->boxes.AnswerByKey(QtKey(key));
}

void MessageBoxAnswerer::WhileAsking(std::function<void()> action) {
  m_watcher->boxes.WhileAsking(std::move(action));
}

std::vector<std::string> MessageBoxAnswerer::Messages() const {
  std::vector<std::string> messages;
  for (const QString& message : m_watcher->boxes.messages)
    messages.push_back(message.toStdString());
  return messages;
}

bool MessageBoxAnswerer::WaitForMessages(size_t count) {
  // qWaitFor keeps processing events while it waits, so boxes can still open. More messages than
  // `count` also satisfy it; a time-out returns false.
  return QTest::qWaitFor([&] { return m_watcher->boxes.messages.size() >= count; });
}

std::vector<std::string> MessageBoxAnswerer::Owners() const {
  std::vector<std::string> owners;
  for (const QWidget* owner : m_watcher->boxes.owners) {
    // An owner may be a control inside a dialog, so window() goes up to its top-level window. The
    // title is read now, not when the box was shown, so the owner must still exist.
    owners.push_back(owner->window()->windowTitle().toStdString());
  }
  return owners;
}

// Clears both records together, so they go on describing the same boxes, and WaitForMessages
// counts from zero again.
void MessageBoxAnswerer::Forget() {
  m_watcher->boxes.messages.clear();
  m_watcher->boxes.owners.clear();
}

}  // namespace ui_driver
