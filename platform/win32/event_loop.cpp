/*
 * Pumps the thread's messages until WM_QUIT, which is posted once no visible dialog window without
 * an owner is left. The g_looping flag keeps that quit from being posted while no loop runs to
 * take it.
 */
#include "platform/win32/event_loop.h"

#include "platform/win32/dialog_keyboard.h"
#include "platform/win32/dialog_window.h"

namespace platform {

namespace {

bool g_looping = false;

BOOL CALLBACK FindShownMainWindow(HWND window, LPARAM found) {
  if (DialogWindow::FromHandle(window) != nullptr && GetWindow(window, GW_OWNER) == nullptr &&
      IsWindowVisible(window)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int RunEventLoop() {
  g_looping = true;
  // Without this check, a start with no window showing could wait in GetMessageW for good.
  EndLoopIfNoMainWindowShows();
  MSG message{};
  // An error, -1, ends the loop as WM_QUIT's 0 does.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslateDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  g_looping = false;
  return static_cast<int>(message.wParam);
}

void EndLoopIfNoMainWindowShows() {
  if (!g_looping) return;
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), FindShownMainWindow, reinterpret_cast<LPARAM>(&found));
  if (!found) PostQuitMessage(0);
}

}  // namespace platform
