#include "platform/application.h"

#include "phrases/windows/wide_text.h"
#include "platform/win32/event_loop.h"
#include "platform/win32/windows_api.h"

namespace platform {

int Application::Run(int, char**) {
  // The list views of the templates are common controls, registered before any dialog.
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  // The desktop's "open" of a link may hand the address on through COM.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int exitCode = InitInstance() ? RunEventLoop() : 0;
  CoUninitialize();
  return exitCode;
}

std::string Application::ExecutableDirectory() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t separator = path.find_last_of(L"\\/");
  path.resize(separator == std::wstring::npos ? 0 : separator);
  return Utf8FromWide(path);
}

}  // namespace platform
