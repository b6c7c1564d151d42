// A process that loads the phrase file it is given and exits, leaving the table to the end of
// the process as tarnel-phrases does: the floor of every command of tarnel-phrases that reads
// the whole file.

#include "phrases/phrase_table.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto* table = new CPhraseTable;
  return table->Load(argv[1]) > 0 ? 0 : 1;
}
