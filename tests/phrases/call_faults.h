#pragma once

// Makes one call of fsync, rename, fclose or read, as the phrase library makes it, fail with a
// chosen error: failures that no file system condition here can bring about on cue. The test
// executable is linked with --wrap for these calls, so they all pass through call_faults.cpp;
// unarmed, they go straight to the real ones.
enum class FaultyCall { kFsync, kRename, kFclose, kRead };

class CallFault {
 public:
  // Call number `nth` (1 for the next one) of `call` fails with `error`, until destruction.
  CallFault(FaultyCall call, int nth, int error);
  ~CallFault();

  CallFault(const CallFault&) = delete;
  CallFault& operator=(const CallFault&) = delete;

  // Whether the armed call was reached.
  bool Reached() const { return m_reached; }

  // For the wrappers: whether this call of `call` is the one to fail; sets errno if so.
  bool ShouldFail(FaultyCall call);

 private:
  FaultyCall m_call;
  int m_remaining;
  int m_error;
  bool m_reached = false;
};
