#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

// The behaviour tests on the Win32 backend make real windows: the list views of the templates
// are common controls, registered before any dialog as the program does.
int main(int argc, char** argv) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
