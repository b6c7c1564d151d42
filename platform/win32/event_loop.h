#pragma once

namespace platform {

// Runs the thread's message loop until none of the program's main windows, the dialog
// windows that belong to no other, shows any more. Returns the exit code.
int RunEventLoop();

// Ends a running loop when no main window shows; for a main window that has just hidden or
// gone. Outside the loop it does nothing: a program that shows only modal dialogs has none.
void EndLoopIfNoMainWindowShows();

}  // namespace platform
