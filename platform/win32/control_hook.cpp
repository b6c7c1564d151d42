#include "platform/control_hook.h"

#include <string>

#include "phrases/windows/wide_text.h"
#include "platform/dialog.h"
#include "platform/utf8_copy.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/gdi_paint_context.h"
#include "platform/win32/native_window.h"

// A control's window procedure, its user data and its events ride on a subclass of the
// control's window: the subclass procedure turns the control's messages into events, hands
// them to the procedure first, and lets the control's own procedure have those it leaves.
namespace platform {

namespace {

constexpr UINT_PTR kHookSubclassId = 0x7A31;
// Holds a control's record too, for finding it from the control.
constexpr wchar_t kRecordProperty[] = L"TarnelControlHook";

// What a control keeps for its window procedure.
struct HookRecord {
  WindowProc procedure = nullptr;
  void* userData = nullptr;
  bool trackingLeave = false;  // whether the system is to tell when the pointer leaves
};

LRESULT CALLBACK HookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR subclassId, DWORD_PTR data);

HookRecord* FindRecord(HWND window) {
  return window != nullptr ? static_cast<HookRecord*>(GetPropW(window, kRecordProperty)) : nullptr;
}

HookRecord& RecordFor(HWND window) {
  if (HookRecord* existing = FindRecord(window)) return *existing;
  auto* record = new HookRecord;
  SetPropW(window, kRecordProperty, record);
  SetWindowSubclass(window, HookProcedure, kHookSubclassId, reinterpret_cast<DWORD_PTR>(record));
  return *record;
}

bool Deliver(HWND window, const HookRecord& record, const ControlEvent& event) {
  return record.procedure != nullptr && record.procedure(ControlWindowOf(window), event);
}

Point PointOf(LPARAM lParam) {
  return Point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Every paint starts with the erase, as the events promise; what the procedure leaves of
// either, the control does as it would have.
void Paint(HWND window, const HookRecord& record) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  {
    GdiPaintContext context(dc);
    context.SelectFont(FontOfWindow(window));
    if (!Deliver(window, record, ControlEvent{ControlEventKind::kEraseBackground, &context})) {
      DefSubclassProc(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }
    if (!Deliver(window, record, ControlEvent{ControlEventKind::kPaint, &context})) {
      DefSubclassProc(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK HookProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
  auto& record = *reinterpret_cast<HookRecord*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, HookProcedure, kHookSubclassId);
    RemovePropW(window, kRecordProperty);
    delete &record;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  if (record.procedure == nullptr) return DefSubclassProc(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;  // erased at the start of the paint
    case WM_PAINT:
      Paint(window, record);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT &&
          Deliver(window, record, ControlEvent{ControlEventKind::kSetCursor})) {
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!record.trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        record.trackingLeave = TrackMouseEvent(&track);
      }
      if (Deliver(window, record,
                  ControlEvent{.kind = ControlEventKind::kMouseMove, .point = PointOf(lParam)})) {
        return 0;
      }
      break;
    case WM_MOUSELEAVE:
      record.trackingLeave = false;
      if (Deliver(window, record, ControlEvent{ControlEventKind::kMouseLeave})) return 0;
      break;
    case WM_LBUTTONDOWN:
      if (Deliver(
              window, record,
              ControlEvent{.kind = ControlEventKind::kLeftButtonDown, .point = PointOf(lParam)})) {
        return 0;
      }
      break;
    case WM_TIMER:
      if (Deliver(window, record,
                  ControlEvent{.kind = ControlEventKind::kTimer,
                               .timerId = static_cast<int>(wParam)})) {
        return 0;
      }
      break;
    case WM_DESTROY:
      Deliver(window, record, ControlEvent{ControlEventKind::kDestroy});
      record.procedure = nullptr;
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

ControlWindow ControlWindow::Parent() const {
  return ControlWindowOf(GetParent(WindowHandle(*this)));
}

int ControlWindow::GetText(char* buffer, int size) const {
  const HWND window = WindowHandle(*this);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return CopyWholeCharacters(Utf8FromWide(text), buffer, size);
}

Rect ControlWindow::ClientRect() const {
  RECT rect;
  GetClientRect(WindowHandle(*this), &rect);
  return FromRECT(rect);
}

Rect ControlWindow::WindowRect() const {
  RECT rect;
  ::GetWindowRect(WindowHandle(*this), &rect);
  return FromRECT(rect);
}

Font ControlWindow::GetFont() const {
  return FontOfWindow(WindowHandle(*this));
}

Color ControlWindow::StaticTextBackground() const {
  // The brush the window gives its static texts to paint their background with, asked as a
  // static text of its own asks it.
  const HWND window = WindowHandle(*this);
  HDC dc = GetDC(window);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  ReleaseDC(window, dc);
  LOGBRUSH description{};
  const COLORREF color = brush != nullptr &&
                                 GetObjectW(brush, sizeof description, &description) != 0 &&
                                 description.lbStyle == BS_SOLID
                             ? description.lbColor
                             : GetSysColor(COLOR_BTNFACE);
  return Color{GetRValue(color), GetGValue(color), GetBValue(color)};
}

void ControlWindow::AddStyle(uint32_t styles) {
  // A static text hears the pointer only with SS_NOTIFY; without it the pointer's messages go
  // through it to the dialog.
  if (!(styles & kStyleNotify)) return;
  const HWND window = WindowHandle(*this);
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | SS_NOTIFY);
}

void ControlWindow::Invalidate() {
  InvalidateRect(WindowHandle(*this), nullptr, TRUE);
}

void ControlWindow::SetFocus() {
  ::SetFocus(WindowHandle(*this));
}

void ControlWindow::SetCursor(Cursor cursor) {
  if (cursor.IsEmpty()) return;
  switch (cursor.Shape()) {
    case SystemCursor::kHand:
      ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_HAND)));
      return;
  }
}

void ControlWindow::SetTimer(int timerId, int milliseconds) {
  // The timer's messages reach the procedure through the control's record.
  RecordFor(WindowHandle(*this));
  ::SetTimer(WindowHandle(*this), static_cast<UINT_PTR>(timerId), static_cast<UINT>(milliseconds),
             nullptr);
}

void ControlWindow::KillTimer(int timerId) {
  ::KillTimer(WindowHandle(*this), static_cast<UINT_PTR>(timerId));
}

WindowProc ControlWindow::GetWindowProc() const {
  const HookRecord* record = FindRecord(WindowHandle(*this));
  return record != nullptr ? record->procedure : nullptr;
}

void ControlWindow::SetWindowProc(WindowProc procedure) {
  RecordFor(WindowHandle(*this)).procedure = procedure;
}

void* ControlWindow::GetUserData() const {
  const HookRecord* record = FindRecord(WindowHandle(*this));
  return record != nullptr ? record->userData : nullptr;
}

void ControlWindow::SetUserData(void* data) {
  RecordFor(WindowHandle(*this)).userData = data;
}

bool ControlWindow::SendEvent(const ControlEvent& event) {
  const HookRecord* record = FindRecord(WindowHandle(*this));
  return record != nullptr && Deliver(WindowHandle(*this), *record, event);
}

ControlWindow GetDlgItem(const Dialog& dialog, int controlId) {
  return ControlWindowOf(dialog.Window() != nullptr ? dialog.Window()->Control(controlId)
                                                    : nullptr);
}

}  // namespace platform
