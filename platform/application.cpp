#include "platform/application.h"

#include <cassert>

// The one application object, the same on every backend; Run and ExecutableDirectory are the
// backend's.
namespace platform {

namespace {
Application* g_current = nullptr;
}  // namespace

Application::Application(const ResourceBundle& resources) : m_resources(resources) {
  assert(g_current == nullptr);
  g_current = this;
}

Application::~Application() {
  g_current = nullptr;
}

Application& Application::Current() {
  assert(g_current != nullptr);
  return *g_current;
}

}  // namespace platform
