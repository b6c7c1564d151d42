#pragma once

#include "platform/application.h"

// The application: runs the main dialog modally and ends when it closes.
class CPhraseApp : public platform::Application {
 public:
  CPhraseApp();

  bool InitInstance() override;
};
