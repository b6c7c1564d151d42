#pragma once

#include <string>

// Leaves what a Save killed while it writes a file in place leaves behind, as the Save of a
// program that is terminated would: another process saves a table of the 70,000 entries that
// AddGenerated makes (about 1.5 MB) to `target`, which must have a second name, and ends
// itself before its second write into `target` (from a wrapped WriteFile). The file then holds the
// first mebibyte of the new contents, and the copy of its old contents lies beside it. "killed"
// when it went so, "saved" or "not saved" when the Save ended by itself.
std::string KillSaveWhileWritingInPlace(const std::string& target);

// The status with which the saving process ends when it is cut short.
inline constexpr unsigned kKilledSaveStatus = 137;
