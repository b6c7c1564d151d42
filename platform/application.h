#pragma once

#include <string>

#include "platform/resources.h"

namespace platform {

// The one application object of a program: it owns the resources and starts the program's
// work in InitInstance. A program derives from it, constructs one instance and calls Run.
class Application {
 public:
  explicit Application(const ResourceBundle& resources);
  virtual ~Application();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Sets up the window system, then calls InitInstance; when that returns true, runs the
  // event loop until the last window closes. Returns the process exit code.
  int Run(int argc, char** argv);

  // The program's work. Returning false ends the program without an event loop, which is
  // what a program whose only window is a modal dialog does.
  virtual bool InitInstance() { return false; }

  // The directory of the running executable, without a trailing separator.
  virtual std::string ExecutableDirectory() const;

  const ResourceBundle& Resources() const { return m_resources; }

  // The application that is running; there is at most one at a time.
  static Application& Current();

 private:
  const ResourceBundle& m_resources;
};

}  // namespace platform
