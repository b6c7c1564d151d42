#include "platform/win32/dialog_template_builder.h"

#include <cstdlib>
#include <string>

#include "phrases/windows/wide_text.h"

namespace platform {

namespace {

// The predefined classes a template names by atom rather than by name.
constexpr uint16_t kButtonClassAtom = 0x0080;
constexpr uint16_t kEditClassAtom = 0x0081;
constexpr uint16_t kStaticClassAtom = 0x0082;
// Marks a class or a title given as a number instead of a string.
constexpr uint16_t kOrdinalMark = 0xFFFF;

DWORD StaticTextStyle(uint32_t styles) {
  DWORD style = (styles & kStyleCenter) ? SS_CENTER : SS_LEFT;
  if (styles & kStyleCenterVertically) style |= SS_CENTERIMAGE;
  if (styles & kStyleSunken) style |= SS_SUNKEN;
  if (styles & kStyleNotify) style |= SS_NOTIFY;
  return style;
}

}  // namespace

DWORD ControlWindowStyle(ControlKind kind, uint32_t styles) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (styles & kStyleTabStop) style |= WS_TABSTOP;
  if (styles & kStyleBorder) style |= WS_BORDER;
  switch (kind) {
    case ControlKind::kPushButton:
      return style | ((styles & kStyleDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    case ControlKind::kCheckBox:
      return style | BS_AUTOCHECKBOX;
    case ControlKind::kEdit:
      return style | ES_LEFT | ES_AUTOHSCROLL;
    case ControlKind::kStaticText:
      return style | StaticTextStyle(styles);
    case ControlKind::kStaticIcon:
      // The icon keeps the template's rectangle rather than the size of its picture.
      return style | SS_ICON | SS_REALSIZECONTROL;
    case ControlKind::kVirtualList:
      // Rows are neither held nor drawn by the list: it asks for their text and has the
      // dialog paint them, one row height for all.
      return style | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SINGLESEL |
             LVS_SHOWSELALWAYS;
  }
  return style;
}

DialogTemplateBuilder::DialogTemplateBuilder(const DialogTemplate& dialogTemplate, bool resizable) {
  DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  if (resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  AppendWord(1);             // dlgVer
  AppendWord(kOrdinalMark);  // signature: the extended template
  AppendDword(0);            // helpID
  AppendDword(0);            // exStyle
  AppendDword(style);
  AppendWord(static_cast<uint16_t>(dialogTemplate.controls.size()));
  // Where the window opens is decided when it is shown, within the work area.
  AppendWord(0);
  AppendWord(0);
  AppendWord(static_cast<uint16_t>(dialogTemplate.width));
  AppendWord(static_cast<uint16_t>(dialogTemplate.height));
  AppendWord(0);  // no menu
  AppendWord(0);  // the dialog class
  AppendText(dialogTemplate.caption);
  AppendWord(static_cast<uint16_t>(dialogTemplate.fontPoints));
  AppendWord(FW_NORMAL);
  AppendWord(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, then character set
  AppendText(dialogTemplate.fontFamily);
  for (const ControlTemplate& control : dialogTemplate.controls) AppendControl(control);
}

void DialogTemplateBuilder::AppendDword(uint32_t dword) {
  AppendWord(LOWORD(dword));
  AppendWord(HIWORD(dword));
}

void DialogTemplateBuilder::AppendText(const char* text) {
  const std::wstring wide = WideFromUtf8(text);
  m_words.insert(m_words.end(), wide.begin(), wide.end());
  AppendWord(0);
}

void DialogTemplateBuilder::AlignToDword() {
  if (m_words.size() % 2 != 0) AppendWord(0);
}

void DialogTemplateBuilder::AppendControl(const ControlTemplate& control) {
  AlignToDword();
  AppendDword(0);  // helpID
  AppendDword(0);  // exStyle
  AppendDword(ControlWindowStyle(control.kind, control.styles));
  AppendWord(static_cast<uint16_t>(control.x));
  AppendWord(static_cast<uint16_t>(control.y));
  AppendWord(static_cast<uint16_t>(control.width));
  AppendWord(static_cast<uint16_t>(control.height));
  AppendDword(static_cast<uint32_t>(control.id));
  switch (control.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
      AppendWord(kOrdinalMark);
      AppendWord(kButtonClassAtom);
      break;
    case ControlKind::kEdit:
      AppendWord(kOrdinalMark);
      AppendWord(kEditClassAtom);
      break;
    case ControlKind::kStaticText:
    case ControlKind::kStaticIcon:
      AppendWord(kOrdinalMark);
      AppendWord(kStaticClassAtom);
      break;
    case ControlKind::kVirtualList:
      AppendText("SysListView32");
      break;
  }
  if (control.kind == ControlKind::kStaticIcon) {
    // The icon's resource id, which the template's text gives as a number.
    AppendWord(kOrdinalMark);
    AppendWord(static_cast<uint16_t>(std::atoi(control.text)));
  } else {
    AppendText(control.text);
  }
  AppendWord(0);  // no creation data
}

}  // namespace platform
