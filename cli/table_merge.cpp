#include "cli/table_merge.h"

#include <unordered_map>

#include "cli/display_text.h"
#include "cli/table_entries.h"
#include "phrases/bulk_puts.h"

namespace cli {

namespace {

std::string LeftOutText(const std::string& comp, const std::string& reason) {
  return "left out \"" + DisplayText(comp) + "\": " + reason;
}

}  // namespace

TableMerge::TableMerge(CPhraseTable* table, const FileText& text, bool preferTheirs,
                       const ToolStreams& streams, Insertion insertion)
    : m_table(table),
      m_text(text),
      m_preferTheirs(preferTheirs),
      m_streams(streams),
      m_insertion(insertion) {}

void TableMerge::Offer(OfferedEntry entry) {
  m_events.push_back({.kind = Event::Kind::kOffer, .offer = m_offers.size()});
  m_offers.push_back(std::move(entry));
}

void TableMerge::LeaveOut(const std::string& source, const std::string& reason) {
  m_events.push_back({.kind = Event::Kind::kLeaveOut, .source = source, .text = reason});
}

void TableMerge::LeaveOut(const std::string& source, const std::string& comp,
                          const std::string& reason) {
  LeaveOut(source, LeftOutText(comp, reason));
}

void TableMerge::Note(const std::string& source, const std::string& text) {
  m_events.push_back({.kind = Event::Kind::kNote, .source = source, .text = text});
}

bool TableMerge::Decision::Takes() const {
  return kind == Kind::kAdded || kind == Kind::kSame || kind == Kind::kKept ||
         kind == Kind::kReplaced;
}

bool TableMerge::MeetsTheTable(const OfferedEntry& offer) {
  // An offer refused for its comp alone is refused whatever the table holds, and, never taken,
  // it is no input's first record for the comp either.
  return !offer.comp.empty() && offer.comp.find('\0') == std::string::npos &&
         CPhraseTable::IsValidComp(offer.comp.c_str());
}

TableMerge::Decision TableMerge::Decide(const OfferedEntry& offer,
                                        std::optional<std::string_view> ours,
                                        const std::optional<FirstTaken>& first) const {
  using Kind = Decision::Kind;
  // Several phrases for one key are the candidates of an input method, the first one on top.
  if (offer.input >= 0 && first && first->input == offer.input) {
    return {.kind = Kind::kFurtherPhrase, .firstLine = first->line};
  }
  if (!offer.refusal.empty()) return {.kind = Kind::kLeftOut, .reason = offer.refusal};
  // The table takes texts up to their first NUL; one inside would cut the entry short.
  if (offer.comp.find('\0') != std::string::npos || offer.phrase.find('\0') != std::string::npos) {
    return {.kind = Kind::kLeftOut, .reason = "it holds a NUL byte"};
  }
  if (offer.comp.empty()) return {.kind = Kind::kLeftOut, .reason = "the comp is empty"};
  if (!CPhraseTable::IsValidComp(offer.comp.c_str())) {
    return {.kind = Kind::kLeftOut,
            .reason = RefusalInWords(CPhraseTable::kBadComp, offer.comp, offer.phrase)};
  }
  const bool phraseValid = CPhraseTable::IsValidPhrase(offer.phrase.c_str()) != 0;
  const auto badPhrase = [&] {
    return RefusalInWords(CPhraseTable::kBadPhrase, offer.comp, offer.phrase);
  };
  if (!ours) {
    if (!phraseValid) return {.kind = Kind::kLeftOut, .reason = badPhrase()};
    return {.kind = Kind::kAdded};
  }
  if (*ours == offer.phrase) return {.kind = Kind::kSame};
  if (!m_preferTheirs) return {.kind = Kind::kKept, .ours = std::string(*ours)};
  if (!phraseValid) return {.kind = Kind::kConflictLeftOut, .reason = badPhrase()};
  return {.kind = Kind::kReplaced, .ours = std::string(*ours)};
}

bool TableMerge::DecideInOnePass(std::vector<Decision>* decisions) {
  decisions->resize(m_offers.size());
  // The offers that meet the table, each comp's together in the order of the offers: a comp's
  // outcomes follow one another, and those of different comps do not meet.
  std::vector<size_t> meeting;
  std::vector<std::string_view> meetingComps;
  for (size_t i = 0; i < m_offers.size(); ++i) {
    if (MeetsTheTable(m_offers[i])) {
      meeting.push_back(i);
      meetingComps.push_back(m_offers[i].comp);
    } else {
      (*decisions)[i] = Decide(m_offers[i], std::nullopt, std::nullopt);
    }
  }
  std::vector<size_t> order = InCompOrder(meetingComps);
  std::vector<std::string_view> comps;
  for (size_t& index : order) {
    if (comps.empty() || meetingComps[index] != comps.back()) comps.push_back(meetingComps[index]);
    index = meeting[index];
  }
  const std::vector<std::optional<std::string_view>> inTable = PhrasesOf(*m_table, comps);
  std::vector<EntryPut> puts;
  size_t next = 0;
  for (size_t c = 0; c < comps.size(); ++c) {
    std::optional<std::string_view> ours = inTable[c];
    std::optional<FirstTaken> first;
    bool changed = false;
    for (; next < order.size() && m_offers[order[next]].comp == comps[c]; ++next) {
      // The offers are visited out of their order: fetched some ahead, their reads overlap.
      constexpr size_t kAhead = 8;
      if (next + kAhead < order.size()) {
        const OfferedEntry& ahead = m_offers[order[next + kAhead]];
        __builtin_prefetch(&ahead);
        __builtin_prefetch(ahead.phrase.data());
        __builtin_prefetch(&(*decisions)[order[next + kAhead]]);
      }
      const OfferedEntry& offer = m_offers[order[next]];
      Decision& decision = (*decisions)[order[next]];
      decision = Decide(offer, ours, first);
      if (decision.Takes() && offer.input >= 0 && (!first || first->input != offer.input)) {
        first = FirstTaken{offer.input, offer.line};
      }
      if (decision.kind == Decision::Kind::kAdded || decision.kind == Decision::Kind::kReplaced) {
        ours = offer.phrase;
        changed = true;
      }
    }
    // A comp changed back to the phrase it had is put all the same: the table's Modify would
    // have marked it modified too.
    if (changed) puts.push_back({comps[c], ours});
  }
  return PutInOnePass(*m_table, puts);
}

std::vector<TableMerge::Decision> TableMerge::DecideEach() {
  using Kind = Decision::Kind;
  std::vector<Decision> decisions;
  decisions.reserve(m_offers.size());
  std::unordered_map<std::string, FirstTaken> firsts;
  for (const OfferedEntry& offer : m_offers) {
    std::optional<std::string_view> ours;
    std::optional<FirstTaken> first;
    if (MeetsTheTable(offer)) {
      const int32_t index = m_table->Find(offer.comp.c_str());
      if (index >= 0) ours = PhraseOf(*m_table->GetAt(index));
      if (const auto found = firsts.find(offer.comp); found != firsts.end()) first = found->second;
    }
    Decision decision = Decide(offer, ours, first);
    int32_t result = 0;
    if (decision.kind == Kind::kAdded) {
      result = m_table->Add(offer.comp.c_str(), offer.phrase.c_str());
      if (result < 0) decision = {.kind = Kind::kLeftOut};
    } else if (decision.kind == Kind::kReplaced) {
      result = m_table->Modify(offer.comp.c_str(), offer.phrase.c_str());
      if (result < 0) decision = {.kind = Kind::kConflictLeftOut};
    }
    if (result < 0) decision.reason = RefusalInWords(result, offer.comp, offer.phrase);
    if (decision.Takes() && offer.input >= 0 && (!first || first->input != offer.input)) {
      firsts.insert_or_assign(offer.comp, FirstTaken{offer.input, offer.line});
    }
    decisions.push_back(std::move(decision));
  }
  return decisions;
}

void TableMerge::Settle() {
  std::vector<Decision> decisions;
  if (m_insertion == Insertion::kEachRecord || !DecideInOnePass(&decisions)) {
    decisions = DecideEach();
  }
  Tell(decisions);
  m_offers.clear();
  m_events.clear();
}

std::string TableMerge::Shown(std::string_view phrase) const {
  return InQuotes(m_text.ForPeople(phrase, kShownLineCharacters));
}

void TableMerge::TellLeftOut(const std::string& source, const std::string& reason) {
  ReportError(m_streams, source, reason);
  ++m_leftOut;
}

void TableMerge::Tell(const std::vector<Decision>& decisions) {
  using Kind = Decision::Kind;
  for (const Event& event : m_events) {
    if (event.kind == Event::Kind::kLeaveOut) {
      TellLeftOut(event.source, event.text);
      continue;
    }
    if (event.kind == Event::Kind::kNote) {
      m_log += event.source + ": " + event.text + "\n";
      continue;
    }
    const OfferedEntry& offer = m_offers[event.offer];
    const Decision& decision = decisions[event.offer];
    const std::string comp = DisplayText(offer.comp);
    switch (decision.kind) {
      case Kind::kFurtherPhrase:
        ReportError(m_streams, offer.source,
                    "left out a further phrase for \"" + comp + "\": the first, at line " +
                        std::to_string(decision.firstLine) + ", is the one taken");
        ++m_furtherPhrases;
        break;
      case Kind::kConflictLeftOut:
        ++m_conflicts;
        [[fallthrough]];
      case Kind::kLeftOut:
        TellLeftOut(offer.source, LeftOutText(offer.comp, decision.reason));
        break;
      case Kind::kAdded:
        ++m_added;
        m_log += offer.source + ": added " + comp + " = " + m_text.ForPeople(offer.phrase) + "\n";
        break;
      case Kind::kSame:
        break;
      case Kind::kKept:
        ++m_conflicts;
        m_log += offer.source + ": conflict over " + comp + ": kept " + Shown(decision.ours) +
                 ", not " + Shown(offer.phrase) + "\n";
        break;
      case Kind::kReplaced:
        ++m_conflicts;
        ++m_replaced;
        m_log += offer.source + ": conflict over " + comp + ": replaced " + Shown(decision.ours) +
                 " with " + Shown(offer.phrase) + "\n";
        break;
    }
  }
}

std::string TableMerge::Summary() const {
  std::string summary = std::to_string(m_added) + " added, " + std::to_string(m_replaced) +
                        " replaced, " + std::to_string(m_conflicts) +
                        (m_conflicts == 1 ? " conflict" : " conflicts");
  if (m_furtherPhrases > 0) {
    summary += ", " + std::to_string(m_furtherPhrases) +
               (m_furtherPhrases == 1 ? " further phrase" : " further phrases") + " for a comp";
  }
  if (m_leftOut > 0) summary += ", " + std::to_string(m_leftOut) + " left out";
  return summary;
}

}  // namespace cli
