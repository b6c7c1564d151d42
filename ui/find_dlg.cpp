/*
 * Takes the text and the case choice of a search and leaves the searching to its owner. Buttons
 * and commands lead to the same two handlers, which pass the owner only a direction; the owner
 * reads the rest back through GetFindText and MatchCase. The window is made by Open, so these two
 * must also work before there is one.
 */
#include "ui/find_dlg.h"

#include "phrases/phrase_table.h"
#include "phrases/text_encoding.h"
#include "res/resource_ids.h"
#include "ui/window_clearance.h"

CFindDlg::CFindDlg(CFindOwner& owner, platform::Dialog* parent)
    : platform::Dialog(kIdFindDialog, parent), m_owner(owner) {}

std::span<const platform::MessageMapEntry> CFindDlg::GetMessageMap() const {
  static constexpr platform::MessageMapEntry kEntries[] = {
      platform::MapClicked<&CFindDlg::OnNext>(kIdFindNext),
      platform::MapClicked<&CFindDlg::OnPrevious>(kIdFindPrevious),
      platform::MapCommand<&CFindDlg::OnNext>(kIdCommandFindNext),
      platform::MapCommand<&CFindDlg::OnPrevious>(kIdCommandFindPrevious),
  };
  return kEntries;
}

bool CFindDlg::OnInitDialog() {
  platform::Dialog::OnInitDialog();
  LoadAccelerators(kIdFindAccelerators);
  // The text is looked for in the table's bytes, so it is taken in the file's encoding; a
  // text longer than the longest phrase could be in no entry.
  SetEditEncoding(kIdFindText, EncodingName(m_owner.SearchedEncoding()),
                  CPhraseTable::kMaxPhraseLen, kIdsCharacterNotInEncoding);
  return true;
}

void CFindDlg::Open() {
  Create();
  // The text box exists only once the window is created, so the focus comes second.
  GotoDlgCtrl(kIdFindText);
}

int CFindDlg::GetFindText(char* buffer, int size) const {
  if (Window() == nullptr) {
    // The caller gets an empty string even without a window; a size of 0 leaves no room for the
    // NUL, and nothing is written.
    if (size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetDlgItemText(kIdFindText, buffer, size);
}

bool CFindDlg::MatchCase() const {
  return Window() != nullptr && IsDlgButtonChecked(kIdFindMatchCase);
}

void CFindDlg::KeepClearOf(const platform::Rect& area) {
  if (!IsWindowVisible()) return;
  if (const auto place = PlaceClearOf(GetWindowRect(), area, GetWorkArea())) MoveWindow(*place);
}

void CFindDlg::OnNext() {
  m_owner.FindEntry(CTextMatcher::Direction::kNext);
}

void CFindDlg::OnPrevious() {
  m_owner.FindEntry(CTextMatcher::Direction::kPrevious);
}
