#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

// Makes a call of the phrase library fail with a chosen error, or runs an action just before
// it: failures and events that no file system condition here brings about on cue. The test
// executable is linked with --wrap for these calls, so they all pass through call_faults.cpp;
// with nothing armed, they go straight to the real ones.
enum class FaultyCall {
  kFsync,
  kRead,
  kPread,
  kPwrite,
  kFtruncate,
  kFchmod,
  kLinkat,
  kRenameat,
  kUnnamedOpen,  // openat with O_TMPFILE
};

class CallFault {
 public:
  // Call number `nth` (1 for the next one) of `call` fails with `error`, and with
  // `andAfterwards` every later one too, until destruction.
  CallFault(FaultyCall call, int nth, int error, bool andAfterwards = false);
  // Call number `nth` of `call` runs `action` and then goes ahead, until destruction.
  CallFault(FaultyCall call, int nth, std::function<void()> action);
  ~CallFault();

  CallFault(const CallFault&) = delete;
  CallFault& operator=(const CallFault&) = delete;

  // Whether the armed call was reached.
  bool Reached() const { return m_reached; }

  // For the wrappers: whether this call of `call` is to fail; sets errno if so.
  bool ShouldFail(FaultyCall call);

 private:
  FaultyCall m_call;
  int m_remaining;
  int m_error = 0;
  bool m_andAfterwards = false;
  std::function<void()> m_action;
  bool m_reached = false;
};

// While one exists, notes the permission bits of every file the library creates, as they
// are at the moment of creation.
class CreatedFileModes {
 public:
  CreatedFileModes();
  ~CreatedFileModes();

  CreatedFileModes(const CreatedFileModes&) = delete;
  CreatedFileModes& operator=(const CreatedFileModes&) = delete;

  const std::vector<mode_t>& Modes() const { return m_modes; }
  // For the wrapper of openat.
  void Note(int descriptor);

 private:
  std::vector<mode_t> m_modes;
};
