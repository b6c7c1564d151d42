#pragma once

#include "phrases/text_encoding.h"
#include "phrases/text_matcher.h"

// What the Find window needs of the window whose entries it searches: the encoding the text to
// find is taken in, and where Next and Previous go.
class CFindOwner {
 public:
  // The encoding of the searched entries' texts, in which the text to find is typed.
  virtual TextEncoding SearchedEncoding() const = 0;
  // Looks for the next or previous entry that holds the Find window's text and shows it, or
  // says that none does.
  virtual void FindEntry(CTextMatcher::Direction direction) = 0;

 protected:
  ~CFindOwner() = default;
};
