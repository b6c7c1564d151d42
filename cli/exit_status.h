#pragma once

namespace cli {

// What tarnel-phrases tells its caller; scripts rely on these numbers.
inline constexpr int kExitSuccess = 0;
// The command did its work and found something wrong: lines the editor drops, a conflict, an
// entry that is not there or cannot be carried.
inline constexpr int kExitProblemFound = 1;
// Bad usage, or a file that cannot be read or written; nothing was changed.
inline constexpr int kExitFailure = 2;

}  // namespace cli
