#pragma once

#include <functional>
#include <string>

// Runs `body` in a forked child, where it may change what the whole process may do (drop
// capabilities, enter a mount namespace) without touching the test process, and returns
// the text it reports. The child ends with _exit, so nothing of it outlives the call.
std::string RunInChild(const std::function<std::string()>& body);

// Reports starting with this prefix mean that the machine cannot provide the condition.
inline constexpr const char kSkipPrefix[] = "skip: ";

// Takes from the calling process the capabilities that let root read or write where the
// permission bits forbid it, and checks that `probe` can no longer be opened for writing
// (created, if it does not exist). Empty on success, else a report starting with kSkipPrefix
// or saying what failed. For a child of RunInChild.
std::string DropOverrideCapabilities(const std::string& probe);
