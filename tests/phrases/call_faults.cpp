/*
 * Keeps a list of the live faults and lets each of them count the calls reported through
 * ArmedFailure. The list holds bare pointers, entered by the constructors and taken out by the
 * destructor.
 */
#include "call_faults.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<CallFault*> g_armed;
}  // namespace

bool ArmedFailure(FaultyCall call) {
  bool fail = false;
  // Every armed fault counts the call, so that each reaches its own nth one.
  for (CallFault* fault : g_armed) fail = fault->ShouldFail(call) || fail;
  return fail;
}

CallFault::CallFault(FaultyCall call, int nth, int error, bool andAfterwards)
    : m_call(call), m_remaining(nth), m_error(error), m_andAfterwards(andAfterwards) {
  g_armed.push_back(this);
}

CallFault::CallFault(FaultyCall call, int nth, std::function<void()> action)
    : m_call(call), m_remaining(nth), m_action(std::move(action)) {
  g_armed.push_back(this);
}

CallFault::~CallFault() {
  g_armed.erase(std::find(g_armed.begin(), g_armed.end(), this));
}

bool CallFault::ShouldFail(FaultyCall call) {
  if (call != m_call) return false;
  if (m_remaining > 0) --m_remaining;
  // With nth 3 the counter goes 2, 1, 0 and the third call fires.
  if (m_remaining > 0 || (m_reached && !m_andAfterwards)) return false;
  // Set before the action runs, so a counted call made inside it cannot start it again.
  m_reached = true;
  if (m_action) {
    m_action();
    return false;
  }
  SetCallError(m_error);
  return true;
}
