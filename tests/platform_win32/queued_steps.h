#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win32/windows_api.h"

// A step returns false while what it waits for has not come yet, as a window that does not
// show yet; it is tried again on the next tick.
using Step = std::function<bool()>;

// Runs test steps one after the other from inside whatever message loop the thread is in (a
// modal dialog's, a message box's), each once the messages the one before posted have all
// been handled: a timer comes only when the queue holds nothing else. While it lives, it is
// the thread's only set of steps. A step still waiting after a few seconds fails the test and
// cancels the active window, so that a failing test does not hang in its loop.
class QueuedSteps {
 public:
  explicit QueuedSteps(std::deque<Step> steps) : m_steps(std::move(steps)) {
    s_current = this;
    m_timer = SetTimer(nullptr, 0, 10, &QueuedSteps::OnTimer);
  }
  ~QueuedSteps() {
    KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }

  QueuedSteps(const QueuedSteps&) = delete;
  QueuedSteps& operator=(const QueuedSteps&) = delete;

  bool Done() const { return m_steps.empty(); }
  size_t Remaining() const { return m_steps.size(); }

 private:
  static constexpr int kMostTries = 300;

  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    QueuedSteps* self = s_current;
    if (self == nullptr || self->m_steps.empty()) return;
    // A step may open a modal box, whose loop runs the next ticks: it leaves the queue first.
    Step step = std::move(self->m_steps.front());
    self->m_steps.pop_front();
    if (step()) {
      self->m_tries = 0;
    } else if (++self->m_tries < kMostTries) {
      self->m_steps.push_front(std::move(step));
    } else {
      ADD_FAILURE() << "a step waited in vain";
      self->m_tries = 0;
      PostMessageW(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    }
  }

  static inline QueuedSteps* s_current = nullptr;
  std::deque<Step> m_steps;
  UINT_PTR m_timer = 0;
  int m_tries = 0;
};

// A step that waits until `window` has been the active window for a while, making it active
// again meanwhile: the window system may tell of another window's activation late, after
// this one has taken it, and so make the other active again.
inline Step WaitUntilActive(std::function<HWND()> window) {
  auto activeTicks = std::make_shared<int>(0);
  return [window = std::move(window), activeTicks] {
    const HWND target = window();
    if (GetActiveWindow() != target) {
      *activeTicks = 0;
      SetActiveWindow(target);
      return false;
    }
    return ++*activeTicks >= 10;
  };
}

// Posts a key press to `window`, with the modifiers `held` (VK_CONTROL, VK_SHIFT) down in the
// thread's key state, which is what the code that reads the modifiers asks.
inline void PostKey(HWND window, WPARAM key, const std::vector<int>& held = {}) {
  BYTE state[256] = {};
  for (const int modifier : held) state[modifier] = 0x80;
  SetKeyboardState(state);
  PostMessageW(window, WM_KEYDOWN, key, 0);
  PostMessageW(window, WM_KEYUP, key, 0);
}

// Lets go of every modifier again.
inline void ReleaseModifiers() {
  BYTE state[256] = {};
  SetKeyboardState(state);
}
