#include "cli/table_merge.h"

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

TableMerge::CompsOfOffers TableMerge::GroupByComp() const {
  CompsOfOffers grouped;
  grouped.compOf.assign(m_offers.size(), kNoComp);
  std::vector<size_t> meeting;
  std::vector<std::string_view> meetingComps;
  size_t bytes = 0;
  for (size_t i = 0; i < m_offers.size(); ++i) {
    if (!MeetsTheTable(m_offers[i])) continue;
    meeting.push_back(i);
    meetingComps.push_back(m_offers[i].comp);
    bytes += m_offers[i].comp.size();
  }
  // Room for every comp before the first view is taken, so that the views stay valid.
  grouped.bytes.reserve(bytes);
  for (const size_t index : InCompOrder(meetingComps)) {
    const std::string_view comp = meetingComps[index];
    if (grouped.comps.empty() || comp != grouped.comps.back()) {
      grouped.bytes.insert(grouped.bytes.end(), comp.begin(), comp.end());
      grouped.comps.emplace_back(grouped.bytes.data() + grouped.bytes.size() - comp.size(),
                                 comp.size());
    }
    grouped.compOf[meeting[index]] = static_cast<uint32_t>(grouped.comps.size() - 1);
  }
  return grouped;
}

std::vector<TableMerge::Decision> TableMerge::DecideInOrder(const CompsOfOffers& grouped,
                                                            std::vector<CompState>& states,
                                                            bool onePass) {
  using Kind = Decision::Kind;
  std::vector<Decision> decisions;
  decisions.reserve(m_offers.size());
  for (size_t i = 0; i < m_offers.size(); ++i) {
    const OfferedEntry& offer = m_offers[i];
    const uint32_t comp = grouped.compOf[i];
    // An offer that does not meet the table is decided alike whatever the table holds.
    CompState none;
    CompState& state = comp != kNoComp ? states[comp] : none;
    if (!onePass && comp != kNoComp) {
      const int32_t index = m_table->Find(offer.comp.c_str());
      state.ours = index >= 0 ? std::optional(PhraseOf(*m_table->GetAt(index))) : std::nullopt;
    }
    Decision decision = Decide(offer, state.ours, state.first);
    int32_t result = 0;
    if (!onePass && decision.kind == Kind::kAdded) {
      result = m_table->Add(offer.comp.c_str(), offer.phrase.c_str());
      if (result < 0) decision = {.kind = Kind::kLeftOut};
    } else if (!onePass && decision.kind == Kind::kReplaced) {
      result = m_table->Modify(offer.comp.c_str(), offer.phrase.c_str());
      if (result < 0) decision = {.kind = Kind::kConflictLeftOut};
    }
    if (result < 0) decision.reason = RefusalInWords(result, offer.comp, offer.phrase);
    if (decision.Takes() && offer.input >= 0 &&
        (!state.first || state.first->input != offer.input)) {
      state.first = FirstTaken{offer.input, offer.line};
    }
    if (decision.kind == Kind::kAdded || decision.kind == Kind::kReplaced) {
      state.ours = offer.phrase;
      state.changed = true;
    }
    decisions.push_back(std::move(decision));
  }
  return decisions;
}

void TableMerge::Settle() {
  const CompsOfOffers grouped = GroupByComp();
  std::vector<CompState> states(grouped.comps.size());
  std::vector<Decision> decisions;
  bool settled = false;
  if (m_insertion == Insertion::kOnePass) {
    const std::vector<std::optional<std::string_view>> inTable = PhrasesOf(*m_table, grouped.comps);
    for (size_t c = 0; c < states.size(); ++c) states[c].ours = inTable[c];
    decisions = DecideInOrder(grouped, states, true);
    // A comp changed back to the phrase it had is put all the same: the table's Modify would
    // have marked it modified too.
    std::vector<EntryPut> puts;
    for (size_t c = 0; c < states.size(); ++c) {
      if (states[c].changed) puts.push_back({grouped.comps[c], states[c].ours});
    }
    settled = PutInOnePass(*m_table, puts);
  }
  // Where the pass was not to be had (memory ran out for it, or the changes are too few for it
  // to pay) the table is as it was, and the offers go in one by one.
  if (!settled) {
    states.assign(grouped.comps.size(), CompState{});
    decisions = DecideInOrder(grouped, states, false);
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
    switch (decision.kind) {
      case Kind::kFurtherPhrase:
        ReportError(m_streams, offer.source,
                    "left out a further phrase for \"" + DisplayText(offer.comp) +
                        "\": the first, at line " + std::to_string(decision.firstLine) +
                        ", is the one taken");
        ++m_furtherPhrases;
        break;
      case Kind::kConflictLeftOut:
        ++m_conflicts;
        [[fallthrough]];
      case Kind::kLeftOut:
        TellLeftOut(offer.source, LeftOutText(offer.comp, decision.reason));
        break;
      case Kind::kAdded:
        // Written in place: an import may add a line for each of a million records.
        ++m_added;
        m_log.append(offer.source).append(": added ");
        AppendDisplayText(&m_log, offer.comp);
        m_log.append(" = ");
        m_text.AppendForPeople(&m_log, offer.phrase);
        m_log.push_back('\n');
        break;
      case Kind::kSame:
        break;
      case Kind::kKept:
        ++m_conflicts;
        m_log += offer.source + ": conflict over " + DisplayText(offer.comp) + ": kept " +
                 Shown(decision.ours) + ", not " + Shown(offer.phrase) + "\n";
        break;
      case Kind::kReplaced:
        ++m_conflicts;
        ++m_replaced;
        m_log += offer.source + ": conflict over " + DisplayText(offer.comp) + ": replaced " +
                 Shown(decision.ours) + " with " + Shown(offer.phrase) + "\n";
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
