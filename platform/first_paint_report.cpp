#include "platform/first_paint_report.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

bool FirstPaintReport::Wanted() {
  static const bool wanted = std::getenv("TARNEL_EXIT_AFTER_FIRST_PAINT") != nullptr;
  return wanted;
}

void FirstPaintReport::RowsPainted(std::chrono::steady_clock::duration paintTime) {
  if (!Wanted()) return;
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(paintTime);
  std::printf("first-rows-painted %lld\n", static_cast<long long>(nanoseconds.count()));
  std::fflush(stdout);
  // The table was only read: nothing is lost by leaving without tearing the windows down.
  std::_Exit(0);
}

}  // namespace platform
