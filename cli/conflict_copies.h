#pragma once

#include <string>
#include <vector>

namespace cli {

// The copies of the file at `path` that file synchronisers leave beside it when two machines
// changed it at once, in name order: for "userdef.txt", "userdef.sync-conflict-….txt",
// "userdef (… conflicted copy …).txt" and "userdef_conflict-….txt".
std::vector<std::string> ConflictCopiesOf(const std::string& path);

// Whether `name` is such a copy's name for the file named `fileName`.
bool IsConflictCopyName(const std::string& name, const std::string& fileName);

}  // namespace cli
