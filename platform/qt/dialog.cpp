/*
 * Turns a dialog template into a Qt window and passes the dialog's calls on to that window and its
 * controls. Create() or DoModal() runs Build(), which sets m_window; apart from EndDialog() and
 * IsWindowVisible(), the calls that use the window expect it to exist already. Edit boxes given an
 * encoding exchange raw bytes through their validator, and other controls exchange converted text.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QtGlobal>
#include <cstring>

#include "platform/application.h"
#include "platform/list_control.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/encoded_text_validator.h"
#include "platform/qt/owner_window.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/qt/text_conversion.h"
#include "platform/qt/virtual_list_view.h"
#include "platform/qt/widget_text.h"

namespace platform {

Dialog::~Dialog() {
  // Does nothing for a dialog that was never built.
  delete m_window;
}

void Dialog::Build(bool modal) {
  // A modal dialog without a parent belongs to the window it is opened from, so that it
  // opens over that window and carries its icon; the program's first dialog has none.
  QWidget* parentWindow = m_parent != nullptr ? m_parent->Window()
                          : modal             ? OwnerWindow()
                                              : nullptr;
  const ResourceBundle& resources = Application::Current().Resources();
  const DialogTemplate* dialogTemplate = FindDialogTemplate(resources, m_templateId);
  if (dialogTemplate == nullptr) qFatal("dialog template %d is missing", m_templateId);
  // Set before OnInitDialog() runs, so that the override can already reach the controls.
  m_window = new DialogWindow(*this, *dialogTemplate, FindDialogLayout(resources, m_templateId),
                              parentWindow);
  m_window->MeasureLists();
  // A false result leaves the focus where OnInitDialog() put it. The first tab stop is looked up
  // afterwards, so it reflects what initialisation changed.
  if (OnInitDialog() && m_window->FirstTabStop() != nullptr) {
    m_window->FirstTabStop()->setFocus(Qt::OtherFocusReason);
  }
}

void Dialog::Create() {
  if (m_window == nullptr) {
    Build(/*modal=*/false);
    m_window->show();
    return;
  }
  // A later call brings the same window forward, without a second Build() or OnInitDialog().
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
}

int Dialog::DoModal() {
  Build(/*modal=*/true);
  // Blocks in an event loop of its own until done() is called, as EndDialog() does, and returns
  // the result given there.
  return m_window->exec();
}

void Dialog::EndDialog(int result) {
  if (m_window != nullptr) m_window->done(result);
}

bool Dialog::IsWindowVisible() const {
  return m_window != nullptr && m_window->isVisible();
}

// The widget's own frame geometry can be out of date under a window manager that tells the
// frame's size late; the window asks the window system each time.
Rect Dialog::GetWindowRect() const {
  return FromQRect(m_window->windowHandle()->frameGeometry());
}

void Dialog::MoveWindow(Point frameTopLeft) {
  // Places the frame, not the contents, so a top left taken from GetWindowRect() can be passed
  // back unchanged. The native window has to exist, as windowHandle() is null before that.
  m_window->windowHandle()->setFramePosition(QPoint(frameTopLeft.x, frameTopLeft.y));
}

void Dialog::SetWindowText(const char* text) {
  m_window->setWindowTitle(TextFromBytes(text));
}

int Dialog::GetWindowText(char* buffer, int size) const {
  return CopyTextToBytes(m_window->windowTitle(), buffer, size);
}

Rect Dialog::GetWorkArea() const {
  // Leaves out space the desktop reserves, such as a taskbar, on the screen that holds this
  // window.
  return FromQRect(m_window->screen()->availableGeometry());
}

void Dialog::AttachList(int controlId, ListControl& list) {
  list.m_view = m_window->List(controlId);
  if (list.m_view == nullptr) qFatal("control %d is not a list", controlId);
}

void Dialog::LoadAccelerators(int tableId) {
  m_accelerators = FindAcceleratorTable(Application::Current().Resources(), tableId);
  if (m_accelerators == nullptr) qFatal("accelerator table %d is missing", tableId);
}

void Dialog::SetIcon(const Icon& icon) {
  m_window->setWindowIcon(ToQIcon(icon));
}

int Dialog::GetDlgItemText(int controlId, char* buffer, int size) const {
  const QWidget* control = m_window->Control(controlId);
  const EncodedTextValidator* encoded = EncodedTextValidator::Of(control);
  // A size of zero or less must not go further, where size - 1 would be negative and the
  // terminator would have no room.
  if (encoded == nullptr || size <= 0) {
    return CopyTextToBytes(control != nullptr ? WidgetText(control) : QString(), buffer, size);
  }
  // One byte is kept for the terminator: a buffer of 16 asks for at most 15. The bytes may include
  // zeros in some encodings, so the returned count, not the first zero, marks the end.
  const QByteArray bytes = encoded->Bytes(size - 1);
  std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
  buffer[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

void Dialog::SetDlgItemText(int controlId, const char* text, int length) {
  QWidget* control = m_window->Control(controlId);
  if (EncodedTextValidator* encoded = EncodedTextValidator::Of(control)) {
    encoded->SetBytes(text, length);
  } else if (control != nullptr) {
    SetWidgetText(control, TextFromBytes(text, length));
  }
}

void Dialog::SetEditEncoding(int controlId, const char* encodingName, int maxBytes,
                             int refusalMessageId) {
  auto* edit = qobject_cast<QLineEdit*>(m_window->Control(controlId));
  if (edit == nullptr) qFatal("control %d is not an edit box", controlId);
  // Calling again replaces the earlier validator, so the box does not end up with two; the first
  // time there is none and the delete does nothing.
  delete EncodedTextValidator::Of(edit);
  new EncodedTextValidator(TextCodec(encodingName), maxBytes, refusalMessageId, edit);
}

bool Dialog::IsDlgItemTextAsGiven(int controlId) const {
  const EncodedTextValidator* encoded = EncodedTextValidator::Of(m_window->Control(controlId));
  return encoded != nullptr && encoded->ShowsFilledText();
}

int Dialog::GetFocusId() const {
  // The focus is application-wide, so this widget can be null or belong to another window.
  return m_window->ControlId(QApplication::focusWidget());
}

void Dialog::GotoDlgCtrl(int controlId) {
  // The tab reason makes a line edit select its whole text, as if the user had tabbed into it.
  if (QWidget* control = m_window->Control(controlId)) control->setFocus(Qt::TabFocusReason);
}

bool Dialog::IsDlgButtonChecked(int controlId) const {
  const auto* box = qobject_cast<const QCheckBox*>(m_window->Control(controlId));
  // A missing control, or one that is no check box, counts as unchecked.
  return box != nullptr && box->isChecked();
}

}  // namespace platform
