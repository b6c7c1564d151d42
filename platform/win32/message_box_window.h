#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace platform {

// A button of a message box: its caption and the answer it gives.
struct BoxButton {
  std::wstring caption;
  int result;
};

// What the box shows beside its text.
enum class BoxSign { kWarning, kQuestion };

// A message box of the dialog class: the sign, the text and a row of buttons in their order,
// over the window the user works in. Unlike the system's own box it holds any number of
// buttons with any captions. Enter presses the default button (or the focused one), Escape
// and the close box the one whose result is `escapeResult`; without one neither does
// anything and the close box is greyed, as in the system's box.
class MessageBoxWindow {
 public:
  MessageBoxWindow(std::wstring caption, std::wstring text, BoxSign sign,
                   std::vector<BoxButton> buttons, int defaultResult,
                   std::optional<int> escapeResult);

  MessageBoxWindow(const MessageBoxWindow&) = delete;
  MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

  ~MessageBoxWindow();

  // Shows the box and waits; returns the result of the button chosen, or kIdCancel when the
  // box could not be shown.
  int Run();

  // The box whose window `handle` is; null for any other window.
  static MessageBoxWindow* FromHandle(HWND handle);
  // Gives a message of the box's loop to the box's own keys first; returns whether it was
  // used up.
  bool TranslateKey(const MSG& message) const;

 private:
  static INT_PTR CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  // Makes the controls and lays them out around the text, then places the box.
  void Build(HWND handle);
  bool HandleMessage(HWND handle, UINT message, WPARAM wParam);
  void CopyText(HWND handle) const;

  std::wstring m_caption;
  std::wstring m_text;
  BoxSign m_sign;
  std::vector<BoxButton> m_buttons;
  int m_defaultResult;
  std::optional<int> m_escapeResult;
  HFONT m_font = nullptr;  // the desktop's message font, owned
};

}  // namespace platform
