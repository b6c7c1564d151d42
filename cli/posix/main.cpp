#include <cstdio>

#include "cli/phrase_file_session.h"
#include "cli/phrases_tool.h"

int main(int argc, char** argv) {
  // The process ends right after the command; the system takes the table back at once.
  cli::KeepTablesUntilExit();
  return cli::RunPhrasesTool(argc, argv, stdout, stderr);
}
