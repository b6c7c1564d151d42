// A sequence of keyed operations on the phrase table, some of them with an allocation armed
// to fail, checked after every step against a std::map and the container's own verifier.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "checked_calls.h"
#include "container/allocation.h"
#include "container/block_array.h"
#include "fuzz_support.h"
#include "phrases/phrase_table.h"

namespace {

// Enough entries for a third block, so that splits and compactions happen, while the check
// of the whole table after every step stays cheap.
constexpr size_t kMostEntries = kBlockCapacity * 12 / 5;

// Comps come from this alphabet: comp bytes and a few that break the rule.
constexpr char kCompAlphabet[] =
    "abcz.-yx"
    "abcdefghijklmnopqrstuvwxyz.-"
    "A0# ";

std::string DecodeComp(FuzzInput& input) {
  const uint8_t length = input.Byte() % 24;  // up to 23: over the limit of 20 as well
  std::string comp;
  for (uint8_t i = 0; i < length; ++i) {
    comp += kCompAlphabet[input.Byte() % (sizeof(kCompAlphabet) - 1)];
  }
  return comp;
}

std::string DecodePhrase(FuzzInput& input) {
  const uint8_t length = input.Byte();
  if (length < 200) {
    std::string phrase(input.Bytes(length));
    for (char& c : phrase) c = c == '\0' ? '0' : c;
    return phrase;
  }
  // Long phrases around the limit of 1000 bytes, without spending the input on them.
  static constexpr size_t kLongLengths[] = {300, 500, 999, 1000, 1001, 1500};
  return std::string(kLongLengths[length % 6], static_cast<char>('a' + length % 26));
}

// The comp rule for typed input, stated on its own so that the table's is checked.
bool ModelValidComp(const std::string& comp) {
  if (comp.size() > 20 || (!comp.empty() && comp[0] == '.')) return false;
  for (const char c : comp) {
    if (!((c >= 'a' && c <= 'z') || c == '.' || c == '-')) return false;
  }
  return true;
}

// At most 1000 bytes, none of them a LF, CR or Ctrl-Z, which the file cannot keep.
bool ModelValidPhrase(const std::string& phrase) {
  const bool leadingBlank = !phrase.empty() && (phrase[0] == ' ' || phrase[0] == '\t');
  return phrase.size() <= 1000 && !leadingBlank &&
         phrase.find_first_of("\n\r\x1a") == std::string::npos;
}

// The comp order: bytes as signed chars, a proper prefix first. std::string compares bytes as
// unsigned chars, which is the same order for the comp bytes.
using Model = std::map<std::string, std::string>;

class TableUnderTest {
 public:
  void Run(FuzzInput& input) {
    while (!input.Empty()) {
      Step(input);
      Check();
    }
  }

 private:
  void Step(FuzzInput& input) {
    const uint8_t operation = input.Byte();
    switch (operation % 8) {
      case 0:
        Add(DecodeComp(input), DecodePhrase(input));
        break;
      case 1:
        Remove(DecodeComp(input));
        break;
      case 2:
        Modify(DecodeComp(input), DecodePhrase(input));
        break;
      case 3:
        Find(DecodeComp(input));
        break;
      case 4:
        AddMany(input.Byte());
        break;
      case 5:
        RemoveRun(input.Byte(), input.Byte());
        break;
      case 6:
        m_failure.Arm(input.Byte());
        break;
      default:
        // Rarely, so that the table has a chance to grow.
        if (operation >= 0xF0) RemoveAll();
        break;
    }
  }

  void Add(const std::string& comp, const std::string& phrase) {
    int32_t result = 0;
    const auto [allocations, failed] =
        m_failure.Run([&] { result = m_table.Add(comp.c_str(), phrase.c_str()); });
    if (!ModelValidComp(comp)) {
      Require(result == CPhraseTable::kBadComp, "Add took a comp that breaks the rule");
      Require(allocations == 0, "Add allocated for a refused comp");
      return;
    }
    if (!ModelValidPhrase(phrase)) {
      Require(result == CPhraseTable::kBadPhrase, "Add took a phrase the file cannot keep");
      Require(allocations == 0, "Add allocated for a refused phrase");
      return;
    }
    if (failed) {
      // The comp check may come first, and then nothing is stored either way.
      const bool present = m_model.count(comp) != 0;
      Require(result == CPhraseTable::kNoMemory || (present && result == CPhraseTable::kNotFound),
              "Add without memory answered other than kNoMemory");
      return;
    }
    const bool inserted = m_model.emplace(comp, phrase).second;
    if (!inserted) {
      Require(result == CPhraseTable::kNotFound, "Add of a present comp did not answer -1");
      return;
    }
    Require(IsIndexOf(result, comp), "Add answered another index than where the entry stands");
    m_modified = 1;
  }

  void AddMany(uint8_t count) {
    for (uint8_t i = 0; i < count && m_model.size() < kMostEntries; ++i, ++m_generated) {
      std::string comp;
      for (uint32_t number = m_generated; comp.size() < 3; number /= 26) {
        comp += static_cast<char>('a' + number % 26);
      }
      Add(comp, "generated " + comp);
    }
  }

  void Remove(const std::string& comp) {
    int32_t result = 0;
    const uint64_t allocations =
        m_failure.Run([&] { result = m_table.Remove(comp.c_str()); }).allocations;
    Require(allocations == 0, "Remove allocated");
    const auto position = m_model.find(comp);
    if (position == m_model.end()) {
      Require(result == CPhraseTable::kNotFound, "Remove found a comp that is absent");
      return;
    }
    m_model.erase(position);
    Require(IsIndexOfRemoved(result, comp), "Remove answered another index");
    m_modified = 1;
  }

  // Removes `length` entries from position `start` on, which leaves free space behind.
  void RemoveRun(uint8_t start, uint8_t length) {
    if (m_model.empty()) return;
    auto position = std::next(m_model.begin(), start * m_model.size() / 256);
    for (uint8_t i = 0; i < length && position != m_model.end(); ++i) {
      const std::string comp = (position++)->first;
      Remove(comp);
    }
  }

  void Modify(const std::string& comp, const std::string& phrase) {
    int32_t result = 0;
    const auto [allocations, failed] =
        m_failure.Run([&] { result = m_table.Modify(comp.c_str(), phrase.c_str()); });
    if (!ModelValidComp(comp)) {
      Require(result == CPhraseTable::kBadComp, "Modify took a comp that breaks the rule");
      return;
    }
    if (!ModelValidPhrase(phrase)) {
      Require(result == CPhraseTable::kBadPhrase, "Modify took a phrase the file cannot keep");
      return;
    }
    const auto position = m_model.find(comp);
    if (position == m_model.end()) {
      Require(result == CPhraseTable::kNotFound, "Modify found a comp that is absent");
      Require(allocations == 0, "Modify allocated for an absent comp");
      return;
    }
    if (failed) {
      Require(result == CPhraseTable::kNoMemory, "Modify without memory did not say so");
      return;
    }
    Require(IsIndexOf(result, comp), "Modify answered another index");
    position->second = phrase;
    m_modified = 1;
  }

  void Find(const std::string& comp) {
    int32_t result = 0;
    const uint64_t allocations =
        m_failure.Run([&] { result = m_table.Find(comp.c_str()); }).allocations;
    Require(allocations == 0, "Find allocated");
    if (ModelValidComp(comp) && m_model.count(comp) != 0) {
      Require(IsIndexOf(result, comp), "Find answered another index");
    } else {
      Require(result == CPhraseTable::kNotFound, "Find found a comp that is absent");
    }
  }

  void RemoveAll() {
    const uint64_t allocations = m_failure.Run([&] { m_table.RemoveAll(); }).allocations;
    Require(allocations == 0, "RemoveAll allocated");
    m_model.clear();
    m_modified = 1;
  }

  std::string CompAt(int32_t index) {
    std::string comp;
    WithoutMovingTheCursor(m_table, [&] {
      const PhraseEntry* entry = m_table.GetAt(index);
      comp.assign(entry->comp, static_cast<size_t>(entry->compLen));
    });
    return comp;
  }

  // Whether `comp` stands at `index`. The order of the whole table is checked after each
  // step, so this pins the index down.
  bool IsIndexOf(int32_t index, const std::string& comp) {
    return index >= 0 && index < m_table.m_count && CompAt(index) == comp;
  }

  // Whether `index` is where `comp` stood before it was removed.
  bool IsIndexOfRemoved(int32_t index, const std::string& comp) {
    return index >= 0 && index <= m_table.m_count && (index == 0 || CompAt(index - 1) < comp) &&
           (index == m_table.m_count || comp < CompAt(index));
  }

  void Check() {
    WithoutMovingTheCursor(m_table, [&] { CheckAgainstTheModel(); });
  }

  void CheckAgainstTheModel() {
    const char* broken = m_table.Verify();
    if (broken != nullptr) PropertyBroken(std::string("the container is broken: ") + broken);
    Require(m_table.m_count == static_cast<int32_t>(m_model.size()), "the count differs");
    Require(m_table.m_modified == m_modified, "the modified flag differs");
    int32_t index = 0;
    for (const auto& [comp, phrase] : m_model) {
      const PhraseEntry* entry = m_table.GetAt(index++);
      Require(std::string_view(entry->comp, static_cast<size_t>(entry->compLen)) == comp &&
                  entry->comp[entry->compLen] == '\0',
              "a comp differs from the model");
      Require(std::string_view(entry->phrase, static_cast<size_t>(entry->phraseLen)) == phrase &&
                  entry->phrase[entry->phraseLen] == '\0',
              "a phrase differs from the model");
    }
  }

  CPhraseTable m_table;
  Model m_model;
  int32_t m_modified = 0;
  uint32_t m_generated = 0;
  ArmedFailure m_failure;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ArmedFailure::ReportCheckedCallsAtExit("table_operations");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  TableUnderTest().Run(input);
  allocation::Disarm();
  return 0;
}
