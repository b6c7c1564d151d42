#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_text.h"
#include "cli/tool_streams.h"
#include "phrases/phrase_table.h"

namespace cli {

// One entry offered to a TableMerge.
struct OfferedEntry {
  std::string comp{};
  std::string phrase{};  // in the encoding of the table's file
  std::string source{};  // a file, or FILE:LINE
  // Why the phrase could not be had in the encoding of the table's file; empty when it could.
  std::string refusal{};
  // For imported records: the input they come from (numbered by the caller in the order of
  // the offers), of which only the first record that the table takes for a comp counts, and
  // its line; -1 where every offer counts.
  int32_t input = -1;
  int64_t line = 0;
};

// Takes entries from elsewhere into a table by the table's rules (Add, Modify): a comp it lacks
// is added; a comp it holds with another phrase is a conflict, settled for the table's own
// phrase or, with `preferTheirs`, for the one offered. The offers are collected and settled
// together, in one pass over the table, with the outcome of one Add or Modify per offer in
// their order: the refusals are told on the error stream, in the order of the offers and the
// records left out, and a line for each change and conflict is kept for the caller to show.
class TableMerge {
 public:
  // How the table takes the changes: in one pass (one insertion each when memory for the pass
  // runs out, or when the changes are too few against the table for the pass to pay), or one
  // insertion each, the way to compare it with.
  enum class Insertion { kOnePass, kEachRecord };

  // `text` is the table's file's, for showing its phrases.
  TableMerge(CPhraseTable* table, const FileText& text, bool preferTheirs,
             const ToolStreams& streams, Insertion insertion = Insertion::kOnePass);

  void Offer(const OfferedEntry& entry);
  // The same without the strings of an OfferedEntry, for callers that offer many.
  void Offer(std::string_view comp, std::string_view phrase, std::string_view source,
             std::string_view refusal, int32_t input = -1, int64_t line = 0);
  // Room for `offers` more offers whose texts (comp, phrase, source and refusal) come to about
  // `bytes`, so that collecting them moves none of those before.
  void Reserve(size_t offers, size_t bytes);
  // A record of `source` that makes no entry, with the comp when it has one, counted as left
  // out.
  void LeaveOut(const std::string& source, const std::string& reason);
  void LeaveOut(const std::string& source, const std::string& comp, const std::string& reason);
  // A line about `source` for the log, such as a header row skipped.
  void Note(const std::string& source, const std::string& text);

  // Decides every offer, changes the table and tells what is told, once; the counts and the
  // log below are those of the offers settled.
  void Settle();

  int64_t Added() const { return m_added; }
  int64_t Replaced() const { return m_replaced; }
  int64_t Conflicts() const { return m_conflicts; }
  int64_t LeftOut() const { return m_leftOut + m_furtherPhrases; }
  bool Changed() const { return m_added + m_replaced > 0; }
  // A line for each entry added or replaced, each conflict and each note, in the order of the
  // offers.
  const std::string& Log() const { return m_log; }

  // "N added, N replaced, N conflicts", then the further phrases and the records left out
  // when there are any.
  std::string Summary() const;

 private:
  // The first offer of an input that the table took for a comp.
  struct FirstTaken {
    int32_t input;
    int64_t line;
  };
  struct Decision {
    enum class Kind : uint8_t {
      kLeftOut,
      kFurtherPhrase,  // a later record of an input for a comp it gave already
      kAdded,
      kSame,             // the table holds the phrase offered
      kKept,             // a conflict, the table's phrase kept
      kReplaced,         // a conflict, the phrase offered taken
      kConflictLeftOut,  // a conflict whose phrase offered the table refused
    };
    Kind kind = Kind::kSame;
    // Into m_decisionTexts: the table's phrase for kKept and kReplaced, the reason for
    // kLeftOut and kConflictLeftOut.
    uint32_t text = kNoText;
    int64_t firstLine = 0;
    bool Takes() const;  // counts as the input's first record for the comp
  };
  static constexpr uint32_t kNoText = UINT32_MAX;
  // An offer as it is kept: its texts lie one after another in m_offerBytes (comp, phrase,
  // source, refusal), each followed by a NUL so that the table's checks take them as they are.
  // A hundred thousand records are some bytes each in one array, not four strings and an
  // object of their own, and every pass over them reads memory in order.
  struct StoredOffer {
    size_t at;
    uint32_t compSize;
    uint32_t phraseSize;
    uint32_t sourceSize;
    uint32_t refusalSize;
    int64_t line;
    int32_t input;
  };
  // A stored offer's texts; `comp.data()` and `phrase.data()` end with a NUL.
  struct Offered {
    std::string_view comp;
    std::string_view phrase;
    std::string_view source;
    std::string_view refusal;
    int32_t input;
    int64_t line;
  };
  Offered OfferAt(size_t offer) const;
  // What is told between the offers: the records left out before they became offers, notes.
  struct Event {
    enum class Kind { kLeaveOut, kNote };
    Kind kind;
    std::string source{};
    std::string text{};  // the reason left out, or the note
    size_t beforeOffer = 0;
  };

  // What an offer makes of a comp whose entry holds `ours` (none: no entry), the first taken
  // of its input being `first`.
  Decision Decide(const Offered& offer, std::optional<std::string_view> ours,
                  const std::optional<FirstTaken>& first);
  uint32_t KeepText(std::string text);
  // Whether the offer's outcome depends on the table; the others have the same with any.
  static bool MeetsTheTable(const Offered& offer);
  // What became of one comp so far, for the offers of it still to decide.
  struct CompState {
    std::optional<std::string_view> ours;  // in one pass: the comp's phrase now
    std::optional<FirstTaken> first;
    bool changed = false;
  };
  static constexpr uint32_t kNoComp = UINT32_MAX;
  // The comps of the offers that meet the table, in comp order, each once, and for each offer
  // the index of its comp among them or kNoComp.
  struct CompsOfOffers {
    // The comps' bytes one after another, in comp order, so that every later pass over them
    // reads memory in order rather than the offers' strings at random.
    std::vector<char> bytes;
    std::vector<std::string_view> comps;  // into `bytes`
    std::vector<uint32_t> compOf;
  };
  CompsOfOffers GroupByComp() const;
  // The decisions in the order of the offers. In one pass each comp's phrase is its state's,
  // and the changes are left to be made at once; otherwise the table is asked for it and each
  // change made by one Add or Modify.
  std::vector<Decision> DecideInOrder(const CompsOfOffers& grouped, std::vector<CompState>& states,
                                      bool onePass);
  void Tell(const std::vector<Decision>& decisions);
  // "SOURCE: conflict over COMP" with OUTCOME, the table's phrase, BETWEEN and the one offered.
  void LogConflict(const Offered& offer, std::string_view outcome, std::string_view ours,
                   std::string_view between);
  void TellEvent(const Event& event);
  void TellLeftOut(std::string_view source, std::string_view reason);
  // `phrase` in quotes onto the log, as people are shown a phrase of a line.
  void AppendShown(std::string_view phrase);

  CPhraseTable* m_table;
  const FileText& m_text;
  bool m_preferTheirs;
  ToolStreams m_streams;
  Insertion m_insertion;
  std::vector<StoredOffer> m_offers;
  std::string m_offerBytes;
  std::vector<Event> m_events;
  std::vector<std::string> m_decisionTexts;
  int64_t m_added = 0;
  int64_t m_replaced = 0;
  int64_t m_conflicts = 0;
  int64_t m_leftOut = 0;
  int64_t m_furtherPhrases = 0;
  std::string m_log;
};

}  // namespace cli
