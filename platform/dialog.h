#pragma once

#include <span>

#include "platform/geometry.h"
#include "platform/icon.h"
#include "platform/message_map.h"

namespace platform {

class DialogWindow;
class ListControl;
struct AcceleratorTable;
struct KeyPress;

// Command ids of the standard buttons; Escape and the close box send kIdCancel.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The answers Save and Don't Save of the question about unsaved changes.
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// A dialog built from a template of the application's resources. A derived class sets
// itself up in OnInitDialog and receives its controls' events through its message map.
class Dialog {
 public:
  explicit Dialog(int templateId, Dialog* parent = nullptr);
  virtual ~Dialog();

  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Builds the window, runs OnInitDialog and shows the dialog without waiting for it. Once
  // the window stands, shows it again as it was and makes it the active window.
  void Create();
  // Builds the window, runs OnInitDialog and waits until the dialog ends, which it does
  // through EndDialog. Returns the result given to EndDialog.
  int DoModal();
  void EndDialog(int result);

  // The window behind the dialog, null before Create or DoModal. Only the platform layer
  // and its tests look inside it.
  DialogWindow* Window() const { return m_window; }

  // Whether the dialog's window stands and shows.
  bool IsWindowVisible() const;
  // The three below need the window to stand.
  // Where the window lies on the screen, its frame included.
  Rect GetWindowRect() const;
  // Puts the outer corner of the window's frame at `frameTopLeft`, in screen pixels.
  void MoveWindow(Point frameTopLeft);
  // The part of the window's screen that windows may take: the screen without its panels.
  Rect GetWorkArea() const;
  // The window's title, in UTF-8; the template's caption until SetWindowText replaces it. Both
  // need the window to stand. GetWindowText copies at most size - 1 bytes into `buffer` and
  // terminates it, never cutting a character in half, and returns the number of bytes copied.
  void SetWindowText(const char* text);
  int GetWindowText(char* buffer, int size) const;

 protected:
  // Runs DoDataExchange. Returning true puts the focus on the first control with a tab stop.
  virtual bool OnInitDialog();
  // Attaches the control handles of the derived class to their controls.
  virtual void DoDataExchange() {}
  // What kIdOk and kIdCancel do when the message map has no entry for them: end the dialog.
  virtual void OnOK();
  virtual void OnCancel();
  virtual std::span<const MessageMapEntry> GetMessageMap() const { return {}; }

  void AttachList(int controlId, ListControl& list);
  // From now on the keys of the application's accelerator table `tableId` send their
  // commands to the message map.
  void LoadAccelerators(int tableId);
  void SetIcon(const Icon& icon);

  // Copies at most size - 1 bytes of the control's text into `buffer` and terminates it;
  // never cuts a character in half. Returns the number of bytes copied.
  int GetDlgItemText(int controlId, char* buffer, int size) const;
  // Replaces the control's text with `length` bytes of `text`. An edit box delivers its
  // kEditChanged event before this returns.
  void SetDlgItemText(int controlId, const char* text, int length);
  // Gives the edit box's text the encoding `encodingName` (as iconv knows it) in
  // GetDlgItemText and SetDlgItemText, and keeps the box to at most `maxBytes` bytes of it,
  // whole characters only, typed or pasted alike: what does not fit is left out, with a beep.
  // A character the encoding cannot represent is refused with string `refusalMessageId`
  // (%1 the encoding, %2 the character, %3 its code as U+XXXX). As long as the box shows the
  // text SetDlgItemText gave it, GetDlgItemText gives back the very bytes it was given.
  void SetEditEncoding(int controlId, const char* encodingName, int maxBytes, int refusalMessageId);
  // Whether such an edit box shows the text SetDlgItemText gave it, unedited: GetDlgItemText
  // then gives back the very bytes given, which the user neither typed nor pasted.
  bool IsDlgItemTextAsGiven(int controlId) const;
  // The id of the control that has the keyboard focus; kNoControlId when none of them has.
  int GetFocusId() const;
  // Gives the control the focus as Tab does: an edit box's whole text is selected.
  void GotoDlgCtrl(int controlId);
  // Whether the check box is ticked; false for any other control.
  bool IsDlgButtonChecked(int controlId) const;

 private:
  friend class DialogWindow;

  // Builds the window: a child window of the parent dialog's, or else, for a modal dialog, of
  // the window it is opened from (OwnerWindow); a modeless one without a parent stands alone.
  void Build(bool modal);
  // Hands an event to the first matching entry of the message map. kIdOk and kIdCancel
  // that no entry takes reach OnOK and OnCancel.
  void Dispatch(Event event, int controlId, void* arguments);
  // Sends the command of the accelerator that the key press matches; false when none does.
  bool TranslateAccelerator(const KeyPress& press);

  int m_templateId;
  const AcceleratorTable* m_accelerators = nullptr;
  Dialog* m_parent;
  DialogWindow* m_window = nullptr;  // owned; cleared by the window if it goes first
};

}  // namespace platform
