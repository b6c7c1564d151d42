#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>

// The path (UTF-8) of one of the shell's known folders for this user; empty when the system
// does not tell it.
std::string KnownFolderPath(REFKNOWNFOLDERID folder);
