#pragma once

// The Windows API for the backend, in place of <windows.h> itself. The API names its A and W
// functions through macros, several of which (SetWindowText, GetDlgItemText, ...) are also the
// names of the window layer's own members; they are removed here, so that the backend calls
// the W functions by their full names and the layer's members keep theirs.
#include <windows.h>

#include <commctrl.h>
#include <imm.h>

#undef DrawText
#undef GetDlgItemText
#undef GetWindowText
#undef LoadAccelerators
#undef SetDlgItemText
#undef SetWindowText
#undef TextOut
#undef TranslateAccelerator
