#include "cli/table_merge.h"

#include "cli/display_text.h"
#include "cli/table_entries.h"
#include "phrases/bulk_puts.h"

namespace cli {

namespace {

std::string LeftOutText(std::string_view comp, std::string_view reason) {
  std::string text = "left out \"";
  AppendDisplayText(&text, comp);
  text.append("\": ").append(reason);
  return text;
}

void AppendText(std::string* bytes, std::string_view text) {
  bytes->append(text);
  bytes->push_back('\0');
}

}  // namespace

TableMerge::TableMerge(CPhraseTable* table, const FileText& text, bool preferTheirs,
                       const ToolStreams& streams, Insertion insertion)
    : m_table(table),
      m_text(text),
      m_preferTheirs(preferTheirs),
      m_streams(streams),
      m_insertion(insertion) {}

void TableMerge::Offer(const OfferedEntry& entry) {
  Offer(entry.comp, entry.phrase, entry.source, entry.refusal, entry.input, entry.line);
}

void TableMerge::Offer(std::string_view comp, std::string_view phrase, std::string_view source,
                       std::string_view refusal, int32_t input, int64_t line) {
  m_offers.push_back({.at = m_offerBytes.size(),
                      .compSize = static_cast<uint32_t>(comp.size()),
                      .phraseSize = static_cast<uint32_t>(phrase.size()),
                      .sourceSize = static_cast<uint32_t>(source.size()),
                      .refusalSize = static_cast<uint32_t>(refusal.size()),
                      .line = line,
                      .input = input});
  AppendText(&m_offerBytes, comp);
  AppendText(&m_offerBytes, phrase);
  AppendText(&m_offerBytes, source);
  AppendText(&m_offerBytes, refusal);
}

void TableMerge::Reserve(size_t offers, size_t bytes) {
  m_offers.reserve(m_offers.size() + offers);
  m_offerBytes.reserve(m_offerBytes.size() + bytes);
}

TableMerge::Offered TableMerge::OfferAt(size_t offer) const {
  const StoredOffer& stored = m_offers[offer];
  const char* at = m_offerBytes.data() + stored.at;
  const std::string_view comp(at, stored.compSize);
  at += stored.compSize + 1;
  const std::string_view phrase(at, stored.phraseSize);
  at += stored.phraseSize + 1;
  const std::string_view source(at, stored.sourceSize);
  at += stored.sourceSize + 1;
  return {comp,         phrase,     source, std::string_view(at, stored.refusalSize),
          stored.input, stored.line};
}

void TableMerge::LeaveOut(const std::string& source, const std::string& reason) {
  m_events.push_back({.kind = Event::Kind::kLeaveOut,
                      .source = source,
                      .text = reason,
                      .beforeOffer = m_offers.size()});
}

void TableMerge::LeaveOut(const std::string& source, const std::string& comp,
                          const std::string& reason) {
  LeaveOut(source, LeftOutText(comp, reason));
}

void TableMerge::Note(const std::string& source, const std::string& text) {
  m_events.push_back(
      {.kind = Event::Kind::kNote, .source = source, .text = text, .beforeOffer = m_offers.size()});
}

bool TableMerge::Decision::Takes() const {
  return kind == Kind::kAdded || kind == Kind::kSame || kind == Kind::kKept ||
         kind == Kind::kReplaced;
}

bool TableMerge::MeetsTheTable(const Offered& offer) {
  // An offer refused for its comp alone is refused whatever the table holds, and, never taken,
  // it is no input's first record for the comp either.
  return !offer.comp.empty() && offer.comp.find('\0') == std::string_view::npos &&
         CPhraseTable::IsValidComp(offer.comp.data());
}

uint32_t TableMerge::KeepText(std::string text) {
  m_decisionTexts.push_back(std::move(text));
  return static_cast<uint32_t>(m_decisionTexts.size() - 1);
}

TableMerge::Decision TableMerge::Decide(const Offered& offer, std::optional<std::string_view> ours,
                                        const std::optional<FirstTaken>& first) {
  using Kind = Decision::Kind;
  // Several phrases for one key are the candidates of an input method, the first one on top.
  if (offer.input >= 0 && first && first->input == offer.input) {
    return {.kind = Kind::kFurtherPhrase, .firstLine = first->line};
  }
  if (!offer.refusal.empty()) {
    return {.kind = Kind::kLeftOut, .text = KeepText(std::string(offer.refusal))};
  }
  // The table takes texts up to their first NUL; one inside would cut the entry short.
  if (offer.comp.find('\0') != std::string_view::npos ||
      offer.phrase.find('\0') != std::string_view::npos) {
    return {.kind = Kind::kLeftOut, .text = KeepText("it holds a NUL byte")};
  }
  if (offer.comp.empty()) return {.kind = Kind::kLeftOut, .text = KeepText("the comp is empty")};
  const auto refusal = [&](int32_t result) {
    return KeepText(RefusalInWords(result, std::string(offer.comp), std::string(offer.phrase)));
  };
  if (!CPhraseTable::IsValidComp(offer.comp.data())) {
    return {.kind = Kind::kLeftOut, .text = refusal(CPhraseTable::kBadComp)};
  }
  const bool phraseValid = CPhraseTable::IsValidPhrase(offer.phrase.data()) != 0;
  if (!ours) {
    if (!phraseValid) return {.kind = Kind::kLeftOut, .text = refusal(CPhraseTable::kBadPhrase)};
    return {.kind = Kind::kAdded};
  }
  if (*ours == offer.phrase) return {.kind = Kind::kSame};
  if (!m_preferTheirs) return {.kind = Kind::kKept, .text = KeepText(std::string(*ours))};
  if (!phraseValid) {
    return {.kind = Kind::kConflictLeftOut, .text = refusal(CPhraseTable::kBadPhrase)};
  }
  return {.kind = Kind::kReplaced, .text = KeepText(std::string(*ours))};
}

TableMerge::CompsOfOffers TableMerge::GroupByComp() const {
  CompsOfOffers grouped;
  grouped.compOf.assign(m_offers.size(), kNoComp);
  std::vector<size_t> meeting;
  std::vector<std::string_view> meetingComps;
  meeting.reserve(m_offers.size());
  meetingComps.reserve(m_offers.size());
  size_t bytes = 0;
  for (size_t i = 0; i < m_offers.size(); ++i) {
    const Offered offer = OfferAt(i);
    if (!MeetsTheTable(offer)) continue;
    meeting.push_back(i);
    meetingComps.push_back(offer.comp);
    bytes += offer.comp.size();
  }
  // Room for every comp before the first view is taken, so that the views stay valid.
  grouped.bytes.reserve(bytes);
  const std::vector<size_t> order = InCompOrder(meetingComps);
  for (size_t i = 0; i < order.size(); ++i) {
    // In comp order the offers come at random: their views fetched some comps ahead, and their
    // bytes and places some fewer, once the views are there.
    constexpr size_t kAhead = 8;
    if (i + 2 * kAhead < order.size()) {
      __builtin_prefetch(&meetingComps[order[i + 2 * kAhead]]);
      __builtin_prefetch(&meeting[order[i + 2 * kAhead]]);
    }
    if (i + kAhead < order.size()) {
      __builtin_prefetch(meetingComps[order[i + kAhead]].data());
      __builtin_prefetch(&grouped.compOf[meeting[order[i + kAhead]]]);
    }
    const size_t index = order[i];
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
    // The states lie in comp order and the offers come in theirs, so each offer's state is
    // somewhere in megabytes: fetched some offers ahead, the reads overlap rather than each
    // waiting for memory in turn.
    constexpr size_t kAhead = 16;
    if (i + kAhead < m_offers.size() && grouped.compOf[i + kAhead] != kNoComp) {
      __builtin_prefetch(&states[grouped.compOf[i + kAhead]]);
    }
    const Offered offer = OfferAt(i);
    const uint32_t comp = grouped.compOf[i];
    // An offer that does not meet the table is decided alike whatever the table holds.
    CompState none;
    CompState& state = comp != kNoComp ? states[comp] : none;
    if (!onePass && comp != kNoComp) {
      const int32_t index = m_table->Find(offer.comp.data());
      state.ours = index >= 0 ? std::optional(PhraseOf(*m_table->GetAt(index))) : std::nullopt;
    }
    Decision decision = Decide(offer, state.ours, state.first);
    int32_t result = 0;
    if (!onePass && decision.kind == Kind::kAdded) {
      result = m_table->Add(offer.comp.data(), offer.phrase.data());
      if (result < 0) decision = {.kind = Kind::kLeftOut};
    } else if (!onePass && decision.kind == Kind::kReplaced) {
      result = m_table->Modify(offer.comp.data(), offer.phrase.data());
      if (result < 0) decision = {.kind = Kind::kConflictLeftOut};
    }
    if (result < 0) {
      decision.text =
          KeepText(RefusalInWords(result, std::string(offer.comp), std::string(offer.phrase)));
    }
    if (decision.Takes() && offer.input >= 0 &&
        (!state.first || state.first->input != offer.input)) {
      state.first = FirstTaken{offer.input, offer.line};
    }
    if (decision.kind == Kind::kAdded || decision.kind == Kind::kReplaced) {
      state.ours = offer.phrase;
      state.changed = true;
    }
    decisions.push_back(decision);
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
    m_decisionTexts.clear();
    decisions = DecideInOrder(grouped, states, false);
  }
  Tell(decisions);
  m_offers.clear();
  m_offerBytes.clear();
  m_events.clear();
  m_decisionTexts.clear();
}

void TableMerge::AppendShown(std::string_view phrase) {
  m_log.push_back('"');
  m_text.AppendForPeople(&m_log, phrase, kShownLineCharacters);
  m_log.push_back('"');
}

void TableMerge::TellLeftOut(std::string_view source, std::string_view reason) {
  ReportError(m_streams, source, reason);
  ++m_leftOut;
}

void TableMerge::TellEvent(const Event& event) {
  if (event.kind == Event::Kind::kLeaveOut) {
    TellLeftOut(event.source, event.text);
    return;
  }
  m_log.append(event.source).append(": ").append(event.text).push_back('\n');
}

void TableMerge::LogConflict(const Offered& offer, std::string_view outcome, std::string_view ours,
                             std::string_view between) {
  m_log.append(offer.source).append(": conflict over ");
  AppendDisplayText(&m_log, offer.comp);
  m_log.append(outcome);
  AppendShown(ours);
  m_log.append(between);
  AppendShown(offer.phrase);
  m_log.push_back('\n');
}

void TableMerge::Tell(const std::vector<Decision>& decisions) {
  using Kind = Decision::Kind;
  // A line for most offers, of about the offer's texts: room made once, rather than the log
  // copied each time it outgrows its room.
  constexpr size_t kBytesBesideTheTexts = 16;
  m_log.reserve(m_log.size() + m_offerBytes.size() + m_offers.size() * kBytesBesideTheTexts);
  auto event = m_events.begin();
  for (size_t i = 0; i < m_offers.size(); ++i) {
    for (; event != m_events.end() && event->beforeOffer == i; ++event) TellEvent(*event);
    const Offered offer = OfferAt(i);
    const Decision& decision = decisions[i];
    switch (decision.kind) {
      case Kind::kFurtherPhrase: {
        std::string message = "left out a further phrase for \"";
        AppendDisplayText(&message, offer.comp);
        message.append("\": the first, at line ")
            .append(std::to_string(decision.firstLine))
            .append(", is the one taken");
        ReportError(m_streams, offer.source, message);
        ++m_furtherPhrases;
        break;
      }
      case Kind::kConflictLeftOut:
        ++m_conflicts;
        [[fallthrough]];
      case Kind::kLeftOut:
        TellLeftOut(offer.source, LeftOutText(offer.comp, m_decisionTexts[decision.text]));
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
        LogConflict(offer, ": kept ", m_decisionTexts[decision.text], ", not ");
        break;
      case Kind::kReplaced:
        ++m_conflicts;
        ++m_replaced;
        LogConflict(offer, ": replaced ", m_decisionTexts[decision.text], " with ");
        break;
    }
  }
  for (; event != m_events.end(); ++event) TellEvent(*event);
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
