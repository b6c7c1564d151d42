#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What OpenUrl hands to the desktop for UTF-8 `address`, or nothing when it is not to be
// opened. The desktop's "open" would run a program as readily as it shows a page, and a
// handler's command line takes the address as an argument, so only these are let through:
// web and mail addresses (http, https, mailto; "www." alone stands for http), with the
// characters that could end or split an argument written as %XX; and the absolute path of
// an existing file or folder of a kind that is shown rather than run.
std::optional<std::wstring> DesktopTarget(std::string_view address);

// Hands `target` to the desktop's default program for it; false when the desktop has none.
using DesktopOpener = bool (*)(const std::wstring& target);
// The opener OpenUrl uses: the shell's "open", unless a test has put its own in its place.
extern DesktopOpener g_desktopOpener;

}  // namespace platform
