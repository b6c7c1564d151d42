/*
 * Runs the tool on the standard streams; its result is the exit status.
 */
#include <cstdio>

#include "cli/phrases_tool.h"

int main(int argc, char** argv) {
  return cli::RunPhrasesTool(argc, argv, stdout, stderr);
}
