#pragma once

#include <cstdint>

#include "container/allocation.h"

// What the model-based targets share: failures armed for the next call, a look at an array
// that leaves its cursor where it was, and a count of the calls checked.

// What a call asked of the allocator.
struct CallOutcome {
  uint64_t allocations;  // asked for during the call
  bool failed;           // whether the armed failure was reached
};

// An allocation failure for the next call: its nth allocation, or every one from the nth on.
class ArmedFailure {
 public:
  void Arm(uint8_t choice) {
    m_failAt = 1 + choice % 4;
    m_afterwards = (choice & 0x80) != 0;
  }

  // Runs `call` with the failure, if one is armed, which is then used up.
  template <typename Call>
  CallOutcome Run(Call call) {
    const uint64_t failAt = m_failAt;
    allocation::Disarm();
    if (failAt != 0) allocation::FailNth(failAt, m_afterwards);
    m_failAt = 0;
    call();
    CountCheckedCall();
    const uint64_t allocations = allocation::Disarm();
    return {allocations, failAt != 0 && allocations >= failAt};
  }

  // Counts the calls checked in this process, reported on standard error when it ends.
  static void CountCheckedCall() { ++s_checkedCalls; }
  static void ReportCheckedCallsAtExit(const char* target);

 private:
  static inline uint64_t s_checkedCalls = 0;
  uint64_t m_failAt = 0;  // 0: nothing armed
  bool m_afterwards = false;
};

// Runs `look` on `array` and puts its cursor back, so that every call meets the cursor where
// the calls before it left it.
template <typename Array, typename Look>
void WithoutMovingTheCursor(Array& array, Look look) {
  const auto cursorBlock = array.m_cursorBlock;
  const int32_t cursorStart = array.m_cursorStart;
  look();
  array.m_cursorBlock = cursorBlock;
  array.m_cursorStart = cursorStart;
}
