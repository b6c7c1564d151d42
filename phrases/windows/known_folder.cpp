/*
 * Gets a known folder's path from the shell as UTF-8.
 */
#include "phrases/windows/known_folder.h"

#include "phrases/windows/wide_text.h"

std::string KnownFolderPath(REFKNOWNFOLDERID folder) {
  wchar_t* path = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path))) {
    result = Utf8FromWide(path);
  }
  // Due even after a failure; a null pointer is ignored.
  CoTaskMemFree(path);
  return result;
}
