#pragma once

#include <functional>

#include "faulty_calls.h"  // from posix/ or windows/: FaultyCall and SetCallError

// Makes a call of the phrase library fail with a chosen error, or runs an action just before
// it: failures and events that no file system condition here brings about on cue. The test
// executable is linked with --wrap for these calls, so they all pass through the system's
// call_wrappers.cpp; with nothing armed, they go straight to the real ones.
class CallFault {
 public:
  // Call number `nth` (1 for the next one) of `call` fails with `error` (errno's, or
  // GetLastError's on Windows), and with `andAfterwards` every later one too, until
  // destruction.
  CallFault(FaultyCall call, int nth, int error, bool andAfterwards = false);
  // Call number `nth` of `call` runs `action` and then goes ahead, until destruction.
  CallFault(FaultyCall call, int nth, std::function<void()> action);
  ~CallFault();

  CallFault(const CallFault&) = delete;
  CallFault& operator=(const CallFault&) = delete;

  // Whether the armed call was reached.
  bool Reached() const { return m_reached; }

  // Whether this call of `call` is to fail; sets the system's error if so.
  bool ShouldFail(FaultyCall call);

 private:
  FaultyCall m_call;
  int m_remaining;
  int m_error = 0;
  bool m_andAfterwards = false;
  std::function<void()> m_action;
  bool m_reached = false;
};

// For the wrappers: whether this call of `call` is to fail, counted by every armed fault;
// sets the system's error if so.
bool ArmedFailure(FaultyCall call);
