#include "ui/main_dlg.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "phrases/encoding_detector.h"
#include "phrases/entry_merge.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/system_colors.h"
#include "res/resource_ids.h"
#include "ui/about_dlg.h"
#include "ui/file_reading.h"

using platform::MessageBoxStyle;
using platform::ShowMessageBox;

namespace {

// Room for the longest comp and phrase the table accepts, and a NUL; the boxes hold no more
// (UseFileEncoding).
constexpr int kCompBufferSize = CPhraseTable::kMaxCompLen + 1;
constexpr int kPhraseBufferSize = CPhraseTable::kMaxPhraseLen + 1;

constexpr int kRowHeight = 20;
// More rows than fit on a screen.
constexpr int32_t kPreparedRows = 80;
constexpr int kCompColumnWidth = 80;
constexpr int kPhraseColumnWidth = 500;

constexpr platform::Color kBlue{0, 0, 255};
constexpr platform::Color kRed{255, 0, 0};
constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kBlack{0, 0, 0};

struct RowColors {
  platform::Color background;
  platform::Color text;
};

// The list's own colours, made for the desktop's ordinary light scheme; under a dark or
// high-contrast scheme the rows take the scheme's colours, as the desktop's other lists do.
RowColors ColorsOfRow(bool selected, bool listHasFocus) {
  if (platform::HasDefaultLightColors()) {
    if (selected) return {kBlue, listHasFocus ? kRed : kWhite};
    return {kWhite, kBlack};
  }
  using platform::GetSystemColor;
  using platform::SystemColor;
  if (selected) {
    return {GetSystemColor(SystemColor::kHighlight), GetSystemColor(SystemColor::kHighlightText)};
  }
  return {GetSystemColor(SystemColor::kWindow), GetSystemColor(SystemColor::kWindowText)};
}

// At most size - 1 of the `length` bytes of `text`, then a NUL.
void CopyBounded(char* buffer, int32_t size, const char* text, int32_t length) {
  if (size <= 0) return;
  const int32_t count = std::min(length, size - 1);
  std::memcpy(buffer, text, static_cast<size_t>(count));
  buffer[count] = '\0';
}

// Tells why the table refused the texts of the boxes: a phrase that the file cannot keep has a
// message of its own, since the general one lists only the comp rules and the lengths.
void TellRefusedInput(int32_t result, const char* phrase) {
  int message = kIdsInputError;
  if (result == CPhraseTable::kBadPhrase && CPhraseTable::IsBlank(phrase[0])) {
    message = kIdsPhraseBeginsWithBlank;
  } else if (result == CPhraseTable::kBadPhrase && !CPhraseTable::IsKeepablePhrase(phrase)) {
    message = kIdsPhraseNotKeepable;
  }
  ShowMessageBox(message, MessageBoxStyle::kOk);
}

}  // namespace

CMainDlg::CMainDlg(platform::Dialog* parent)
    : platform::Dialog(kIdMainDialog, parent), m_hIcon(platform::Icon::Load(kIdApplicationIcon)) {}

std::span<const platform::MessageMapEntry> CMainDlg::GetMessageMap() const {
  static constexpr platform::MessageMapEntry kEntries[] = {
      platform::MapClicked<&CMainDlg::OnAbout>(kIdAbout),
      platform::MapClicked<&CMainDlg::OnSave>(kIdSave),
      platform::MapClicked<&CMainDlg::OnAdd>(kIdAdd),
      platform::MapClicked<&CMainDlg::OnDel>(kIdDel),
      platform::MapClicked<&CMainDlg::OnModify>(kIdModify),
      platform::MapEditChanged<&CMainDlg::OnChangeComp>(kIdCompEdit),
      platform::MapClicked<&CMainDlg::OnRemoveAll>(kIdRemoveAll),
      platform::MapCommand<&CMainDlg::OnSave>(kIdCommandSave),
      platform::MapCommand<&CMainDlg::OnDeleteSelected>(kIdCommandDeleteSelected),
      platform::MapCommand<&CMainDlg::OnUndo>(kIdCommandUndo),
      platform::MapCommand<&CMainDlg::OnRedo>(kIdCommandRedo),
      platform::MapCommand<&CMainDlg::OnFind>(kIdCommandFind),
      platform::MapCommand<&CMainDlg::OnFindNext>(kIdCommandFindNext),
      platform::MapCommand<&CMainDlg::OnFindPrevious>(kIdCommandFindPrevious),
      platform::MapClicked<&CMainDlg::OnChooseReading>(kIdEncoding),
      platform::MapCommand<&CMainDlg::OnChooseReading>(kIdCommandChooseReading),
      platform::MapItemChanged<&CMainDlg::OnItemChangedList>(kIdPhraseList),
      platform::MapGetDisplayInfo<&CMainDlg::OnGetDispInfoList>(kIdPhraseList),
      platform::MapDrawItem<&CMainDlg::OnDrawItem>(),
      platform::MapMeasureItem<&CMainDlg::OnMeasureItem>(),
  };
  return kEntries;
}

void CMainDlg::DoDataExchange() {
  AttachList(kIdPhraseList, m_list);
}

bool CMainDlg::OnInitDialog() {
  platform::Dialog::OnInitDialog();
  SetIcon(m_hIcon);
  m_fileLocation = LocatePhraseFile(platform::Application::Current().ExecutableDirectory());
  m_list.InsertColumn(0, "comp", kCompColumnWidth);
  m_list.InsertColumn(1, "phrase", kPhraseColumnWidth);
  LoadAccelerators(kIdMainAccelerators);
  // A missing file leaves the table empty, without a word; AfterLoad tells of one that could
  // not be read. What a Save that did not finish cut off is offered back before the file is
  // read.
  CSaveQuestions::OfferToPutBack(m_fileLocation);
  if (!m_saveQuestions.TellUtf16File(m_table, m_fileLocation.loadPath)) {
    m_table.Load(m_fileLocation.loadPath.c_str());
  }
  UseFileEncoding();
  m_list.SetItemCount(m_table.m_count);
  CSaveQuestions::AfterLoad(m_table, m_fileLocation);
  if (!m_decision.IsClearCut()) TellAmbiguousReading(m_encoding);
  return true;
}

void CMainDlg::UseFileEncoding() {
  // The file's bytes decide; where they leave it open, the user's locale does. Deciding reads
  // every phrase; meanwhile this thread, whose font caches the list's paint uses, draws the
  // glyphs of the rows painted first, which for text needing a fallback font would otherwise
  // make that paint wait for fonts to load and glyphs to be drawn.
  const std::string firstRows = FirstRowsText();
  const std::optional<TextEncoding> localeEncoding = LocaleEncoding();
  // The first rows' own bytes tell well enough which characters they hold, in a moment.
  const TextEncoding firstRowsEncoding = DetectEncoding(firstRows, localeEncoding).encoding;
  std::thread deciding;
  try {
    deciding = std::thread(
        [this, &localeEncoding] { m_decision = DetectTableEncoding(m_table, localeEncoding); });
  } catch (const std::system_error&) {
    m_decision = DetectTableEncoding(m_table, localeEncoding);
  }
  m_list.PrepareGlyphs(firstRows.data(), firstRows.size(), EncodingName(firstRowsEncoding));
  if (deciding.joinable()) deciding.join();
  ReadIn(m_decision.encoding);
}

void CMainDlg::ReadIn(TextEncoding encoding) {
  m_encoding = encoding;
  const char* name = EncodingName(m_encoding);
  m_list.SetTextEncoding(name);
  SetEditEncoding(kIdCompEdit, name, CPhraseTable::kMaxCompLen, kIdsCharacterNotInEncoding);
  SetEditEncoding(kIdPhraseEdit, name, CPhraseTable::kMaxPhraseLen, kIdsCharacterNotInEncoding);
  SetDlgItemText(kIdEncoding, name, static_cast<int>(std::strlen(name)));
}

void CMainDlg::OnChooseReading() {
  // Entries typed since the start are in the bytes of the reading they were typed in.
  const std::optional<TextEncoding> reading =
      AskForReading(m_encoding, m_savedSinceStart || !m_history.IsAtSavedState());
  if (!reading || *reading == m_encoding) return;
  ReadIn(*reading);
  // Every row is painted again, and the boxes take the selected entry's bytes anew.
  m_list.SetItemCount(m_table.m_count);
  const int32_t item = m_list.GetSelectedItem();
  if (item >= 0) ShowInBoxes(item);
}

std::string CMainDlg::FirstRowsText() {
  std::string text;
  for (int32_t item = 0; item < std::min(m_table.m_count, kPreparedRows); ++item) {
    const PhraseEntry* entry = m_table.GetAt(item);
    text.append(entry->comp, static_cast<size_t>(entry->compLen)).append(" ");
    text.append(entry->phrase, static_cast<size_t>(entry->phraseLen)).append("\n");
  }
  return text;
}

void CMainDlg::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}

void CMainDlg::OnSave() {
  SaveTable();
}

bool CMainDlg::SaveTable() {
  // Another program may write the file between the questions and the Save, which then finds
  // it changed and writes nothing: the questions are asked again about the file as it is now.
  WriteOutcome outcome = WriteOutcome::kFileChanged;
  while (outcome == WriteOutcome::kFileChanged) {
    FileIdentity replaceable;
    switch (m_saveQuestions.ConfirmSave(m_table, m_fileLocation, &replaceable)) {
      case CSaveQuestions::SaveAnswer::kCancel:
        return false;
      case CSaveQuestions::SaveAnswer::kMerge:
        outcome = MergeAndSave();
        break;
      case CSaveQuestions::SaveAnswer::kSave:
        outcome = WriteTable(m_table, replaceable);
        if (outcome == WriteOutcome::kWritten) m_history.MarkSaved();
        break;
    }
  }
  m_savedSinceStart = m_savedSinceStart || outcome == WriteOutcome::kWritten;
  return outcome == WriteOutcome::kWritten;
}

CMainDlg::WriteOutcome CMainDlg::WriteTable(CPhraseTable& table, const FileIdentity& replaceable) {
  // Closing the program after an unnoticed failure would lose the changes, so it is told.
  if (!PrepareSaveDirectory(m_fileLocation.savePath)) {
    CSaveQuestions::TellDirectoryNotMade();
    return WriteOutcome::kNotWritten;
  }
  if (table.SaveOver(m_fileLocation.savePath.c_str(), replaceable)) return WriteOutcome::kWritten;
  if (table.SaveFailure().problem == FileProblem::kChangedByAnotherProgram) {
    return WriteOutcome::kFileChanged;
  }
  CSaveQuestions::TellSaveFailure(table);
  return WriteOutcome::kNotWritten;
}

CMainDlg::WriteOutcome CMainDlg::MergeAndSave() {
  // A file gone meanwhile merges as an empty one: the other program removed every entry.
  CPhraseTable merged;
  merged.Load(m_fileLocation.savePath.c_str());
  const std::vector<EntryChange> changes = m_history.ChangesSinceSaved();
  EntryMerge merge = MergeChanges(merged, changes);
  bool complete = merge.complete;
  if (complete && !merge.conflicts.empty()) {
    const CSaveQuestions::ConflictAnswer answer =
        CSaveQuestions::AskConflicts(merge.conflicts.size(), merge.conflicts.front().comp);
    if (answer == CSaveQuestions::ConflictAnswer::kCancel) return WriteOutcome::kNotWritten;
    if (answer == CSaveQuestions::ConflictAnswer::kKeepMine) {
      complete = TakeChanges(merged, merge.conflicts);
    }
  }
  if (!complete) {
    ShowMessageBox(kIdsMergeFailed, MessageBoxStyle::kOk);
    return WriteOutcome::kNotWritten;
  }
  if (!m_saveQuestions.ConfirmMergedSave(merged, m_fileLocation)) return WriteOutcome::kNotWritten;
  // The merged table is to replace the file it was merged from, and no other.
  const WriteOutcome outcome = WriteTable(merged, merged.m_fileIdentity);
  if (outcome != WriteOutcome::kWritten) return outcome;
  // The merged table is what the file now holds, and the state to undo back to.
  m_table.Swap(merged);
  m_table.m_fileIdentity = merged.m_fileIdentity;
  m_table.m_readStoppedOnError = merged.m_readStoppedOnError;
  m_table.m_skippedLineCount = merged.m_skippedLineCount;
  m_table.m_firstSkippedLine = merged.m_firstSkippedLine;
  m_table.m_openFailure = merged.m_openFailure;
  m_table.m_hasByteOrderMark = merged.m_hasByteOrderMark;
  m_history.Restart();
  ShowChange(-1);
  return WriteOutcome::kWritten;
}

void CMainDlg::OnCancel() {
  // Closing drops whatever is not on disk, so the user decides; Cancel, or a Save that did not
  // happen, keeps the window open with the changes.
  if (!m_history.IsAtSavedState()) {
    const int answer = ShowMessageBox(kIdsSaveChanges, MessageBoxStyle::kQuestionSaveDiscardCancel);
    if (answer == platform::kIdCancel) return;
    if (answer == platform::kIdYes && !SaveTable()) return;
  }
  platform::Dialog::OnCancel();
}

void CMainDlg::OnAdd() {
  char comp[kCompBufferSize];
  char phrase[kPhraseBufferSize];
  GetDlgItemText(kIdCompEdit, comp, kCompBufferSize);
  GetDlgItemText(kIdPhraseEdit, phrase, kPhraseBufferSize);
  if (comp[0] == '\0' || phrase[0] == '\0') {
    ShowMessageBox(kIdsInputMissing, MessageBoxStyle::kOk);
    return;
  }
  const UndoHistory::PhraseSource source = PhraseSourceOfBox();
  int32_t result = m_history.Add(comp, phrase, source);
  if (result == CPhraseTable::kNotFound) {
    // The comp is present; Add has accepted both texts, so Modify finds it.
    if (ShowMessageBox(kIdsCompExists, MessageBoxStyle::kQuestionOkCancel) != platform::kIdOk) {
      return;
    }
    result = m_history.Modify(comp, phrase, source);
  }
  if (result < 0) {
    TellRefusedInput(result, phrase);
    return;
  }
  ShowChange(result);
}

UndoHistory::PhraseSource CMainDlg::PhraseSourceOfBox() const {
  // Only what the user typed or pasted must meet the rules for typed text.
  return IsDlgItemTextAsGiven(kIdPhraseEdit) ? UndoHistory::PhraseSource::kEntry
                                             : UndoHistory::PhraseSource::kTyped;
}

void CMainDlg::OnDel() {
  char comp[kCompBufferSize];
  GetDlgItemText(kIdCompEdit, comp, kCompBufferSize);
  RemoveEntry(comp);
}

void CMainDlg::OnDeleteSelected() {
  const int32_t item = m_list.GetSelectedItem();
  if (item < 0) return;
  // A copy: the entry's own comp moves while the table removes it.
  char comp[kCompBufferSize];
  const PhraseEntry* entry = m_table.GetAt(item);
  CopyBounded(comp, kCompBufferSize, entry->comp, entry->compLen);
  RemoveEntry(comp);
}

void CMainDlg::RemoveEntry(const char* comp) {
  if (m_history.Remove(comp) == CPhraseTable::kNotFound) {
    ShowMessageBox(kIdsCompNotFound, MessageBoxStyle::kOk);
    return;
  }
  // The boxes keep the removed entry, which Add puts back.
  ShowChange(-1);
}

void CMainDlg::OnModify() {
  char comp[kCompBufferSize];
  char phrase[kPhraseBufferSize];
  GetDlgItemText(kIdCompEdit, comp, kCompBufferSize);
  GetDlgItemText(kIdPhraseEdit, phrase, kPhraseBufferSize);
  const int32_t result = m_history.Modify(comp, phrase, PhraseSourceOfBox());
  if (result == CPhraseTable::kNotFound) {
    ShowMessageBox(kIdsCompNotFound, MessageBoxStyle::kOk);
    return;
  }
  if (result < 0) {
    // A comp or phrase the table refuses is told as Add tells it.
    TellRefusedInput(result, phrase);
    return;
  }
  m_selectingFromEdit = 1;
  m_list.Update(result);
  m_selectingFromEdit = 0;
}

void CMainDlg::OnRemoveAll() {
  m_history.RemoveAll();
  ShowChange(-1);
}

void CMainDlg::OnUndo() {
  ShowUndoStep(m_history.Undo());
}

void CMainDlg::OnRedo() {
  ShowUndoStep(m_history.Redo());
}

void CMainDlg::ShowUndoStep(const UndoHistory::Step& step) {
  if (step.outcome == UndoHistory::Outcome::kFailed) {
    ShowMessageBox(kIdsUndoFailed, MessageBoxStyle::kOk);
  } else if (step.outcome == UndoHistory::Outcome::kDone) {
    ShowChange(step.item);
  }
}

void CMainDlg::ShowChange(int32_t item) {
  // Rows shift under a selection kept by row number, which would then mark another entry.
  m_selectingFromEdit = 1;
  m_list.ClearSelection();
  m_list.SetItemCount(m_table.m_count);
  m_selectingFromEdit = 0;
  if (item >= 0) SelectEntry(item);
}

void CMainDlg::SelectEntry(int32_t item) {
  m_list.SelectItemAsClicked(item);
  m_list.EnsureVisible(item, false);
}

void CMainDlg::OnChangeComp() {
  if (m_fillingEdits) return;
  m_selectingFromEdit = 1;
  char comp[kCompBufferSize];
  GetDlgItemText(kIdCompEdit, comp, kCompBufferSize);
  // The whole text must match: typing "a" when the table holds "ab" selects nothing.
  const int32_t item = m_table.Find(comp);
  if (item != CPhraseTable::kNotFound) {
    m_list.SetSelectionMark(item);
    m_list.SelectItem(item);
    m_list.EnsureVisible(item, false);
  }
  m_selectingFromEdit = 0;
}

void CMainDlg::OnItemChangedList(platform::ItemChangedNotification& notification) {
  notification.result = 0;
  if (m_selectingFromEdit) return;
  const int32_t item = notification.item;
  if (item < 0 || item >= m_table.m_count) return;
  // Every valid row fills the boxes, the one losing the selection too; the row gaining it
  // is reported last, so the boxes end up showing it.
  ShowInBoxes(item);
}

void CMainDlg::ShowInBoxes(int32_t item) {
  const PhraseEntry* entry = m_table.GetAt(item);
  m_fillingEdits = 1;
  SetDlgItemText(kIdCompEdit, entry->comp, entry->compLen);
  SetDlgItemText(kIdPhraseEdit, entry->phrase, entry->phraseLen);
  m_fillingEdits = 0;
}

void CMainDlg::OnFind() {
  m_findDlg.Open();
}

void CMainDlg::OnFindNext() {
  FindEntry(CTextMatcher::Direction::kNext);
}

void CMainDlg::OnFindPrevious() {
  FindEntry(CTextMatcher::Direction::kPrevious);
}

void CMainDlg::FindEntry(CTextMatcher::Direction direction) {
  // The Find window's box holds no more than the longest phrase.
  char text[kPhraseBufferSize];
  const int length = m_findDlg.GetFindText(text, sizeof text);
  if (length == 0) {
    m_findDlg.Open();
    return;
  }
  const CTextMatcher matcher(text, length, m_findDlg.MatchCase(), CharacterLengthIn(m_encoding));
  const int32_t found = matcher.FindIn(m_table, m_list.GetSelectedItem(), direction);
  if (found == CPhraseTable::kNotFound) {
    ShowMessageBox(kIdsFindNotFound, MessageBoxStyle::kOk);
    return;
  }
  SelectEntry(found);
  m_findDlg.KeepClearOf(m_list.GetItemScreenRect(found));
}

void CMainDlg::OnGetDispInfoList(platform::DisplayInfoRequest& request) {
  request.result = 0;
  if (!(request.mask & platform::DisplayInfoRequest::kText)) return;
  const PhraseEntry* entry = m_table.GetAt(request.item);
  if (request.subItem == 0) {
    CopyBounded(request.text, request.textMax, entry->comp, entry->compLen);
  } else {
    CopyBounded(request.text, request.textMax, entry->phrase, entry->phraseLen);
  }
}

void CMainDlg::OnDrawItem(platform::DrawItemInfo& item) {
  if (item.itemId == -1) return;
  platform::PaintContext& paint = *item.paint;
  const RowColors colors = ColorsOfRow((item.itemState & platform::DrawItemInfo::kSelected) != 0,
                                       GetFocusId() == item.controlId);
  paint.FillRect(item.rect, colors.background);
  paint.SetTextColor(colors.text);
  // The buffers hold the longest comp and phrase whole.
  char comp[kCompBufferSize];
  m_list.GetItemText(item.itemId, 0, comp, kCompBufferSize);
  // The phrase column starts where column 0 ends, wherever the user has dragged it and
  // however far the list is scrolled sideways.
  platform::Rect cell = item.rect;
  cell.right = item.rect.left + m_list.GetColumnWidth(0);
  // Text cut by its column ends in an ellipsis; the list shows it whole in a tip.
  paint.DrawText(comp, cell, platform::kDrawTextEndEllipsis);

  char phrase[kPhraseBufferSize];
  m_list.GetItemText(item.itemId, 1, phrase, kPhraseBufferSize);
  cell.left = cell.right;
  cell.right = item.rect.right;
  paint.DrawText(phrase, cell, platform::kDrawTextEndEllipsis);
}

void CMainDlg::OnMeasureItem(platform::MeasureItemInfo& measure) {
  measure.itemHeight = kRowHeight;
}
