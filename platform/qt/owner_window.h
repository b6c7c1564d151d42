#pragma once

class QWidget;

namespace platform {

// The window that a message box, or a modal dialog given no parent, belongs to: the window
// the user is working in. That is the active window unless a modal window blocks it; a
// modeless window of the modal main dialog (Find) is not blocked. Null while the program
// shows no window, as at start-up.
QWidget* OwnerWindow();

}  // namespace platform
