#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/message_map.h"
#include "platform/resources.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/windows_api.h"

namespace platform {

class Dialog;
class EncodedEdit;
class VirtualListView;
class WindowSlot;
struct KeyPress;

// A font that the dialog made, deleted with it.
struct GdiFontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using GdiFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiFontDeleter>;

// The window of a Dialog: made by the dialog manager from the dialog's template, it hands
// the controls' notifications to the dialog's message map. A dialog with a layout opens
// within the work area and moves and stretches its controls as it is resized; one without
// opens centred over the window it belongs to. Moved to a screen of another resolution, it
// scales itself to it.
class DialogWindow {
 public:
  // `layout` is null for a dialog of fixed size. `owner` is the window the dialog belongs to,
  // or null.
  DialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate, const DialogLayout* layout,
               HWND owner);
  ~DialogWindow();

  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // The DialogWindow whose window `handle` is; null for any other window.
  static DialogWindow* FromHandle(HWND handle);

  // Makes the window and waits until End; returns the result given to End.
  int RunModal();
  // Makes the window and shows it without waiting.
  void CreateModeless();
  // A modal window ends its wait; a modeless one hides, to be shown again.
  void End(int result);

  // Null until the window is made and after it is gone.
  HWND Handle() const { return m_handle; }
  // The control with this id; null when there is none.
  HWND Control(int controlId) const;
  // The list with this id, made with the window; null when there is none.
  VirtualListView* List(int controlId) const;
  // Gives the edit box the encoding's limits; see Dialog::SetEditEncoding.
  void SetEditEncoding(int controlId, const char* encodingName, int maxBytes, int refusalMessageId);
  // The edit box's encoding limits; null for a box without them.
  EncodedEdit* Encoded(int controlId) const;

  void Dispatch(Event event, int controlId, void* arguments);
  // A size in pixels that the dialog's code gives a control, such as a list's row height,
  // grown as the dialog's font grows with the resolution of the screen the dialog is on.
  // `window` is the dialog or one of its controls.
  static int ScaledPixels(HWND window, int pixels);
  // The resolution the dialog is drawn for: the screen's when it opened, then the one each
  // move to a screen of another resolution announced.
  UINT Dpi() const { return m_dpi; }

  bool IsModal() const { return m_modal; }
  // Sends the command of the dialog's accelerator that the key press matches; false when
  // none does.
  bool TranslateAccelerator(const KeyPress& press);

 private:
  // A control of a dialog with a layout, and where its template puts it, in client pixels.
  struct Placement {
    HWND control;
    RECT geometry;
  };

  static INT_PTR CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  // What the dialog does with one message; false for what the dialog manager is to handle.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int controlId, int notification);
  // Makes the lists' handles and switches the input method off where the template says so.
  void SetUpControls();
  bool OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Gives the controls what the template alone cannot: the icons of the static icons.
  void CompleteControls();
  // Sizes and places the window before it shows.
  void Place();
  // Moves and sizes the controls to their places for the window's present size.
  void Stretch() const;
  // Draws the dialog afresh for a screen of `dpi`, in the window rectangle `suggested`.
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  // Gives the controls and the dialog's tips the dialog's font and text sizes for `dpi`.
  void ScaleFonts(UINT previous, UINT dpi);

  Dialog& m_dialog;
  const DialogLayout* m_layout;
  DialogTemplateBuilder m_template;
  HWND m_owner;
  const DialogTemplate& m_source;
  HWND m_handle = nullptr;
  bool m_modal = false;
  std::map<int, std::unique_ptr<VirtualListView>> m_lists;
  std::map<int, std::unique_ptr<EncodedEdit>> m_encodedEdits;
  SIZE m_templateSize{};                // the client area as the template makes it, at m_dpi
  SIZE m_minimumFrame{};                // the least the user may size the window to, frame included
  POINT m_stretch{};                    // the layout's point, in client pixels
  std::vector<Placement> m_placements;  // the controls' places at the template's size, at m_dpi
  UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
  // Once the resolution changed, the dialog font and the tips' font at m_dpi.
  GdiFontHandle m_scaledFont;
  GdiFontHandle m_scaledTipFont;
  std::unique_ptr<WindowSlot> m_slot;  // a main window's place in the cascade
};

}  // namespace platform
