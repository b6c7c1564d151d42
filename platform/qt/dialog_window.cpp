/*
 * Builds a dialog's Qt controls from its template and passes what happens in them to the Dialog
 * object through Dispatch. The constructor fixes the font first, because the dialog units, the
 * template size and the places of the controls are all measured from it. Later, resize events feed
 * the stretch layout, and the first show fits a resizable window to the screen, with one more fit
 * if the frame turns out larger. m_fittedFrame and m_fittedToLateFrame keep these fits from
 * repeating. The control map only points at the widgets, which Qt owns through their parent
 * window.
 */
#include "platform/qt/dialog_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "platform/accelerator.h"
#include "platform/dialog.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/control_hook_filter.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/latin_line_edit.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_paint_context.h"
#include "platform/qt/stretch_layout.h"
#include "platform/qt/text_conversion.h"
#include "platform/qt/virtual_list_view.h"
#include "platform/window_placement.h"
#include "platform/window_slot.h"

namespace platform {

namespace {
QLabel* CreateStaticText(const ControlTemplate& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  // Before the text, whose setting makes the label known to assistive technology.
  if (control.styles & kStyleDecorative) MarkDecorative(label);
  // Set before the text, so that markup in a template's text shows as typed instead of being
  // interpreted.
  label->setTextFormat(Qt::PlainText);
  label->setText(TextFromBytes(control.text));
  Qt::Alignment alignment = Qt::AlignTop;
  if (control.styles & kStyleCenterVertically) {
    alignment = Qt::AlignVCenter;  // a vertically centred text is a single line
  } else {
    label->setWordWrap(true);
  }
  alignment |= (control.styles & kStyleCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(alignment);
  if (control.styles & kStyleSunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

// The key as accelerator tables name it; 0 for any key they cannot name.
int AcceleratorKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return key;  // Qt numbers these keys by their ASCII characters, as the tables do
  }
  if (key == Qt::Key_Delete) return kKeyDelete;
  // Qt numbers the function keys consecutively, so F3 becomes kKeyF1 + 2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return kKeyF1 + (key - Qt::Key_F1);
  return 0;
}

uint32_t AcceleratorModifiersOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  // Other held modifiers, such as Meta or the keypad flag, are dropped: a 5 on the keypad gives
  // the same press as the 5 above the letters.
  uint32_t modifiers = kModifierNone;
  if (held & Qt::ControlModifier) modifiers |= kModifierCtrl;
  if (held & Qt::ShiftModifier) modifiers |= kModifierShift;
  if (held & Qt::AltModifier) modifiers |= kModifierAlt;
  return modifiers;
}

QLabel* CreateStaticIcon(const ControlTemplate& control, QWidget* parent) {
  auto* label = new QLabel(parent);
  // An icon control's text holds its resource id in decimal, such as "101"; text that does not
  // begin with a number gives 0.
  label->setPixmap(IconPixmap(Icon::Load(std::atoi(control.text)), 32));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}
}  // namespace

DialogWindow::DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate,
                           const DialogLayout* layout, QWidget* parent)
    : QDialog(parent), m_dialog(dialog), m_fontScale(DesktopFontScale()) {
  InstallAccessibility();
  // CustomizeWindowHint turns off the default title bar hints, so only those named here are asked
  // for. The maximize button comes only with a layout, since a window without one has a fixed
  // size.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout != nullptr) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setWindowTitle(TextFromBytes(dialogTemplate.caption));
  // Must come before the units are measured and the children are made: the units are computed from
  // this font, and the children inherit it.
  setFont(TemplateFont(dialogTemplate.fontFamily, dialogTemplate.fontPoints, m_fontScale));
  const DialogUnits units(font());
  // With a base width of 6 and a base height of 16 pixels, a template of 200 by 100 units becomes
  // 300 by 200 pixels.
  m_templateSize =
      QSize(units.ToPixelsX(dialogTemplate.width), units.ToPixelsY(dialogTemplate.height));
  if (layout != nullptr) {
    m_layout = std::make_unique<StretchLayout>(
        QPoint(units.ToPixelsX(layout->stretchX), units.ToPixelsY(layout->stretchY)),
        m_templateSize);
    // A first limit only: FitToScreen replaces it with the size that the screen's free area
    // allows.
    setMinimumSize(m_templateSize);
    resize(m_templateSize);
    setSizeGripEnabled(true);
  } else {
    setFixedSize(m_templateSize);
  }

  // Children are created in template order, which is also the order Tab visits them in.
  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& control : dialogTemplate.controls) {
    QWidget* widget = CreateControl(control);
    const QRect geometry = units.ToPixels(control.x, control.y, control.width, control.height);
    widget->setGeometry(geometry);
    if (m_layout != nullptr) m_layout->Add(widget, geometry);
    // If an id is repeated, only the later control can be found by it. Controls without an id stay
    // out of the map, so ControlId answers kNoControlId for them.
    if (control.id != kNoControlId) m_controls[control.id] = widget;
    if (control.accessibleName != nullptr) {
      widget->setAccessibleName(TextFromBytes(control.accessibleName));
    }
    // Without tracking, Qt sends mouse moves only while a button is held.
    if (control.styles & kStyleNotify) widget->setMouseTracking(true);
    if (control.styles & kStyleTabStop) {
      widget->setFocusPolicy(Qt::StrongFocus);
      if (previousTabStop != nullptr) {
        setTabOrder(previousTabStop, widget);
      } else {
        m_firstTabStop = widget;
      }
      previousTabStop = widget;
    } else if (widget->focusPolicy() != Qt::NoFocus) {
      // A control that takes focus by default but is no tab stop can still be clicked into; Tab
      // passes it by.
      widget->setFocusPolicy(Qt::ClickFocus);
    }
  }
}

DialogWindow::~DialogWindow() {
  // Window procedures hear that the window goes while their controls still stand.
  ControlHookFilter::DestroyAll(this);
  // The window may go with its parent window before its dialog object does.
  m_dialog.m_window = nullptr;
}

QWidget* DialogWindow::CreateControl(const ControlTemplate& control) {
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(TextFromBytes(control.text), this);
      // An auto-default button takes Enter while it has the focus; otherwise Enter goes to the
      // default button.
      button->setAutoDefault(true);
      button->setDefault((control.styles & kStyleDefaultButton) != 0);
      connect(button, &QPushButton::clicked, this,
              [this, id] { Dispatch(Event::kClicked, id, nullptr); });
      return button;
    }
    case ControlKind::kEdit: {
      const QString text = TextFromBytes(control.text);
      QLineEdit* edit = (control.styles & kStyleNoInputMethod) ? new LatinLineEdit(text, this)
                                                               : new QLineEdit(text, this);
      edit->setFrame((control.styles & kStyleBorder) != 0);
      // textChanged comes for the program's writes as well as the user's, before the write
      // returns.
      connect(edit, &QLineEdit::textChanged, this,
              [this, id] { Dispatch(Event::kEditChanged, id, nullptr); });
      return edit;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(TextFromBytes(control.text), this);
      // clicked, unlike toggled, stays silent when the program sets the check mark itself.
      connect(box, &QCheckBox::clicked, this,
              [this, id] { Dispatch(Event::kClicked, id, nullptr); });
      return box;
    }
    case ControlKind::kStaticText:
      return CreateStaticText(control, this);
    case ControlKind::kStaticIcon:
      return CreateStaticIcon(control, this);
    case ControlKind::kVirtualList: {
      auto* list = new VirtualListView(*this, id, this);
      if (control.styles & kStyleBorder) {
        list->setFrameStyle(QFrame::Box | QFrame::Plain);
      } else {
        list->setFrameStyle(QFrame::NoFrame);
      }
      return list;
    }
  }
  // A kind without a case above stops the program, rather than handing the constructor a null
  // widget that it would use at once.
  std::abort();
}

QWidget* DialogWindow::Control(int controlId) const {
  const auto found = m_controls.find(controlId);
  return found != m_controls.end() ? found->second : nullptr;
}

// Null both for an unknown id and for a control that is not a list.
VirtualListView* DialogWindow::List(int controlId) const {
  return dynamic_cast<VirtualListView*>(Control(controlId));
}

// Searches the map by value. A null widget, as when nothing has the focus, matches no entry and
// gives kNoControlId.
int DialogWindow::ControlId(const QWidget* widget) const {
  for (const auto& [id, control] : m_controls) {
    if (control == widget) return id;
  }
  return kNoControlId;
}

void DialogWindow::MeasureLists() {
  for (const auto& [id, control] : m_controls) {
    if (auto* list = dynamic_cast<VirtualListView*>(control)) list->MeasureRows();
  }
}

int DialogWindow::ScaledPixels(int pixels) const {
  return ScalePixels(pixels, m_fontScale);
}

void DialogWindow::Dispatch(Event event, int controlId, void* arguments) {
  m_dialog.Dispatch(event, controlId, arguments);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  const QWidget* focus = QApplication::focusWidget();
  const KeyPress press{AcceleratorKeyOf(*event), AcceleratorModifiersOf(*event), ControlId(focus),
                       qobject_cast<const QLineEdit*>(focus) != nullptr};
  // An accelerator that is taken ends here; other keys go on to QDialog, which handles Enter, and
  // Escape by way of reject.
  if (m_dialog.TranslateAccelerator(press)) return;
  QDialog::keyPressEvent(event);
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (m_layout != nullptr) m_layout->Apply(size());
  FitToLateFrame();
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show fits the window, so that hiding and showing it again keeps the size the
  // user gave it.
  if (m_layout == nullptr || m_fittedFrame.has_value()) return;
  // Must precede FitToScreen, which reads the slot's index for a window without a parent.
  if (parentWidget() == nullptr) {
    m_slot = std::make_unique<WindowSlot>(QCoreApplication::applicationName().toUtf8().constData());
  }
  FitToScreen();
}

void DialogWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  FitToLateFrame();
}

// What the frame adds around the client area: a frame of 648 by 516 around 640 by 480 gives 8 by
// 36.
QSize DialogWindow::FrameSize() const {
  return frameGeometry().size() - size();
}

void DialogWindow::FitToScreen() {
  const bool mainWindow = parentWidget() == nullptr;
  // Recorded before the resize and move below, whose events can reach FitToLateFrame: it then
  // compares with the current frame and finds no growth.
  m_fittedFrame = FrameSize();
  const WindowPlacement placement =
      PlaceWindow(Size{m_templateSize.width(), m_templateSize.height()},
                  Size{m_fittedFrame->width(), m_fittedFrame->height()},
                  FromQRect(screen()->availableGeometry()), mainWindow ? m_slot->Index() : 0);
  const QSize clientSize(placement.clientSize.width, placement.clientSize.height);
  // Where the template does not fit, the window opens as large as the area and the list is
  // shorter; it may not be made smaller than that.
  setMinimumSize(clientSize);
  resize(clientSize);
  // A window with a parent is only resized here; its position is left as it is.
  if (mainWindow) move(ToQPoint(placement.frameTopLeft));
}

void DialogWindow::FitToLateFrame() {
  // There is nothing to correct before the first fit or after the second. A maximised or minimised
  // window is left alone, and as the flag stays unset, a later move or resize can still bring the
  // fit.
  if (!m_fittedFrame.has_value() || m_fittedToLateFrame || windowState() != Qt::WindowNoState) {
    return;
  }
  const QSize frame = FrameSize();
  // Growth in one direction is enough: a frame recorded as 0 by 0 that is now 8 by 36 leads to a
  // second fit.
  if (frame.width() <= m_fittedFrame->width() && frame.height() <= m_fittedFrame->height()) return;
  // Set first, because the resize and move in FitToScreen can call this method again before they
  // return.
  m_fittedToLateFrame = true;
  FitToScreen();
}

// QDialog::reject is not called, so this alone does not close the window: that is left to the
// dialog's handling of the click, which is sent even if the template has no kIdCancel button.
void DialogWindow::reject() {
  Dispatch(Event::kClicked, kIdCancel, nullptr);
}

}  // namespace platform
