#pragma once

#include <functional>
#include <string>

// Runs `body` in a forked child, where it may change what the whole process may do (drop
// capabilities, enter a mount namespace) without touching the test process, and returns
// the text it reports. The child ends with _exit, so nothing of it outlives the call.
std::string RunInChild(const std::function<std::string()>& body);

// Reports starting with this prefix mean that the machine cannot provide the condition.
inline constexpr const char kSkipPrefix[] = "skip: ";
