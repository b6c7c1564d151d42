#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/output_sink.h"
#include "cli/phrases_tool.h"
#include "cli/windows/console_stream.h"
#include "phrases/windows/wide_text.h"

// The arguments arrive in UTF-16 whatever the code page; the program works in UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int index = 0; index < argc; ++index) arguments.push_back(Utf8FromWide(argv[index]));
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());

  // A pipe or a file gets the UTF-8 bytes as they are, with LF line ends as on other systems.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A console shows what is written to it in its code page, which is seldom UTF-8: there the
  // text goes through WriteConsoleW.
  ConsoleStream out(GetStdHandle(STD_OUTPUT_HANDLE), stdout);
  ConsoleStream err(GetStdHandle(STD_ERROR_HANDLE), stderr);
  // What goes to the console is escaped as on a terminal.
  if (out.Stream() != stdout) cli::TreatAsTerminal(out.Stream());
  const int status = cli::RunPhrasesTool(argc, pointers.data(), out.Stream(), err.Stream());
  out.Finish();
  err.Finish();
  return status;
}
