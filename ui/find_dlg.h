#pragma once

#include <span>

#include "platform/dialog.h"
#include "ui/find_owner.h"

// The Find window: a text to look for in comps and phrases and whether its case must match.
// Next and Previous have the owner find the next or previous entry that holds the text.
// Modeless: it stays open above `parent`, off the entry found, and keeps its text when closed.
class CFindDlg : public platform::Dialog {
 public:
  CFindDlg(CFindOwner& owner, platform::Dialog* parent);

  // Shows the window, or brings it back, with the focus on its whole text.
  void Open();
  // The text to look for, into `buffer` of `size` bytes; returns its length in bytes, 0 while
  // the window has never been opened.
  int GetFindText(char* buffer, int size) const;
  bool MatchCase() const;
  // Moves the open window out of the way when it covers `area` (in screen pixels), so that
  // what was found there shows; a window elsewhere stays where the user put it.
  void KeepClearOf(const platform::Rect& area);

 protected:
  bool OnInitDialog() override;
  std::span<const platform::MessageMapEntry> GetMessageMap() const override;

 private:
  void OnNext();
  void OnPrevious();

  CFindOwner& m_owner;
};
