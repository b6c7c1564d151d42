// Saves the 70,000 generated entries to the file named by its one argument, which must have a
// second name, and ends itself, as a kill would, just before its second write into that file.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "call_faults.h"
#include "killed_save.h"
#include "phrases/phrase_table.h"
#include "phrases/windows/wide_text.h"
#include "table_contents.h"

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count != 2) return 2;
  const std::string target = Utf8FromWide(arguments[1]);
  CPhraseTable table;
  AddGenerated(table, 70000);
  // The first two writes put the new contents into the temporary file (a mebibyte, then the
  // rest at the flush), the third the old ones into the copy, the fourth the note of the copy
  // into the user's cache, the fifth the first mebibyte of the new ones into the file; the end
  // comes before the rest.
  const CallFault end(FaultyCall::kWriteFile, 6,
                      [] { TerminateProcess(GetCurrentProcess(), kKilledSaveStatus); });
  return table.Save(target.c_str()) == 1 ? 0 : 1;
}
