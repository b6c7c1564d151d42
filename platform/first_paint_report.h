#pragma once

#include <chrono>

namespace platform {

// For measuring how long the program takes to open: when the environment variable
// TARNEL_EXIT_AFTER_FIRST_PAINT is set, the first paint of list rows writes one line,
// "first-rows-painted <nanoseconds that paint took>", to standard output and ends the program
// at once, which is harmless as nothing has been changed yet. Without the variable nothing
// happens.
class FirstPaintReport {
 public:
  // Whether the environment asks for the report; read once.
  static bool Wanted();
  // Rows were painted in `paintTime`. Writes the report and ends the program when wanted.
  static void RowsPainted(std::chrono::steady_clock::duration paintTime);
};

}  // namespace platform
