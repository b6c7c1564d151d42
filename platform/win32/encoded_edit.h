#pragma once

#include <string>

#include "phrases/text_encoding.h"
#include "platform/win32/windows_api.h"

namespace platform {

// Keeps an edit box to what its bytes can hold: at most `maxBytes` bytes in the encoding,
// whole characters only, typed or pasted alike. What does not fit is left out of the end of
// the insertion, with a beep; an insertion holding a character that the encoding cannot
// represent is refused, and string `refusalMessageId` says so (%1 the encoding, %2 the
// character, %3 its code as U+XXXX) once the key or paste has been handled.
//
// It also remembers the bytes the box was last filled with: as long as the box shows their
// text, Bytes gives back those bytes, whatever they are, so that an entry not edited keeps
// bytes that no encoding could write again. Bytes that begin no character of the encoding
// show as stand-ins (EditableWideFromEncoded), which give back their bytes when the text
// around them is edited; typed or pasted text cannot bring in a stand-in.
class EncodedEdit {
 public:
  EncodedEdit(HWND edit, TextEncoding encoding, int maxBytes, int refusalMessageId);
  ~EncodedEdit();

  EncodedEdit(const EncodedEdit&) = delete;
  EncodedEdit& operator=(const EncodedEdit&) = delete;

  // Fills the box with the text of `length` bytes and remembers them.
  void SetBytes(const char* bytes, int length);
  // The box's bytes, at most `maxBytes` of them, cut after a whole character.
  std::string Bytes(int maxBytes) const;
  // Whether the box shows what SetBytes filled it with, unedited.
  bool ShowsFilledText() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data);
  // Puts as much of `insertion` in place of the selection as the box may hold.
  void Insert(const std::wstring& insertion);
  // A typed UTF-16 unit; the two units of one character are inserted together.
  void Type(wchar_t unit);
  void Paste();
  std::wstring Text() const;
  size_t BytesOf(const std::wstring& text) const;
  // Whether `text` holds a stand-in more often than the text the box was filled with.
  bool HasStandInsBeyondTheFilledText(const std::wstring& text) const;
  void TellRefusal(char32_t character) const;
  bool IsReadOnly() const;

  HWND m_edit;
  TextEncoding m_encoding;
  size_t m_maxBytes;
  int m_refusalMessageId;
  std::string m_filledBytes;
  std::wstring m_filledText;
  bool m_filled = false;  // whether the box was ever filled
  wchar_t m_typedHighSurrogate = 0;
};

}  // namespace platform
