// The phrase file: load, save and load again gives the same table, and saving that gives the
// same bytes. A table built by Add round-trips too, except where the format cannot carry a
// phrase: leading blanks are lost on loading, and a LF or a Ctrl-Z cuts the file apart.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "phrases/phrase_table.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(CPhraseTable& table) {
  Require(table.Verify() == nullptr, table.Verify() != nullptr ? table.Verify() : "");
  Entries entries;
  for (int32_t index = 0; index < table.m_count; ++index) {
    const PhraseEntry* entry = table.GetAt(index);
    entries.emplace_back(std::string(entry->comp, static_cast<size_t>(entry->compLen)),
                         std::string(entry->phrase, static_cast<size_t>(entry->phraseLen)));
  }
  return entries;
}

// Saves `table`, loads the file into a fresh table and checks that the table came back as
// `expected`; returns the saved bytes.
std::string SaveAndReload(CPhraseTable& table, const Entries& expected, const char* name) {
  const std::string path = ScratchDirectory() + "/" + name;
  Require(table.Save(path.c_str()) == 1, "Save failed");
  CPhraseTable reloaded;
  Require(reloaded.Load(path.c_str()) == reloaded.m_count, "Load miscounted the lines taken");
  Require(EntriesOf(reloaded) == expected, "the saved table did not load back the same");
  return ReadWholeFile(path);
}

// Mode 1: the input is the file. Every table that Load makes can be carried by the format.
void LoadSaveLoad(std::string_view file) {
  CPhraseTable table;
  const int32_t taken = table.Load(WriteScratchFile("input", file).c_str());
  Require(taken == table.m_count, "Load miscounted the lines taken");
  Require(table.m_modified == 0, "Load left the table marked modified");
  const Entries loaded = EntriesOf(table);
  for (const auto& [comp, phrase] : loaded) {
    Require(phrase.find_first_of("\n\x1A") == std::string::npos, "a loaded phrase holds LF");
    Require(phrase.empty() || (phrase[0] != ' ' && phrase[0] != '\t'),
            "a loaded phrase starts with a blank");
  }
  const std::string saved = SaveAndReload(table, loaded, "first");
  CPhraseTable reloaded;
  reloaded.Load((ScratchDirectory() + "/first").c_str());
  Require(SaveAndReload(reloaded, loaded, "second") == saved,
          "saving the reloaded table gave other bytes");
}

// Mode 2: the input is a list of entries given to Add; each phrase's bytes come unchanged.
void AddSaveLoad(FuzzInput& input) {
  CPhraseTable table;
  while (!input.Empty()) {
    const std::string comp(input.Bytes(input.Byte() % 8));
    std::string phrase(input.Bytes(input.Byte()));
    phrase.resize(std::strlen(phrase.c_str()));
    table.Add(comp.c_str(), phrase.c_str());
  }
  Entries expected;
  for (const auto& [comp, phrase] : EntriesOf(table)) {
    if (phrase.find_first_of("\n\x1A") != std::string::npos) return;  // cut apart on reading
    expected.emplace_back(comp,
                          phrase.substr(std::min(phrase.find_first_not_of(" \t"), phrase.size())));
  }
  const std::string saved = SaveAndReload(table, expected, "first");
  CPhraseTable reloaded;
  reloaded.Load((ScratchDirectory() + "/first").c_str());
  const std::string resaved = SaveAndReload(reloaded, expected, "second");
  bool blanksLost = false;
  for (const auto& [comp, phrase] : EntriesOf(table)) {
    blanksLost = blanksLost || (!phrase.empty() && (phrase[0] == ' ' || phrase[0] == '\t'));
  }
  Require(blanksLost || resaved == saved, "saving the reloaded table gave other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  if (input.Byte() % 2 == 0) {
    LoadSaveLoad(input.Rest());
  } else {
    AddSaveLoad(input);
  }
  return 0;
}
