#pragma once

#include <cstddef>
#include <cstdint>

#include "phrases/file_identity.h"
#include "phrases/native_file.h"
#include "phrases/skipped_lines.h"
#include "phrases/utf8.h"

// Reads a text file line by line into the caller's buffer, without line ends, passing over
// lines that start with the comment character or with NUL. Applies the translations of a
// text-mode stream itself: CR LF reads as LF, a lone CR is an ordinary byte, a Ctrl-Z byte
// (kEndOfInput) ends the input.
class CLineReader {
 public:
  static constexpr char kEndOfInput = 0x1A;  // Ctrl-Z

  // With comment character 0 no line is passed over.
  explicit CLineReader(char commentChar);
  // Closes the file if it is open.
  virtual ~CLineReader();

  CLineReader(const CLineReader&) = delete;
  CLineReader& operator=(const CLineReader&) = delete;

  // 1 when the file was opened for reading, 0 otherwise. Anything but a regular file (a
  // directory, a device, a FIFO, a socket) is refused at once, without waiting for a writer or
  // reading a byte. Only on a closed reader; `path` must not be null.
  int Open(const char* path);
  // Passes over a UTF-8 byte-order mark at the start of the file, and tells whether there was
  // one. Right after Open only.
  bool SkipByteOrderMark();
  // The next line that is not passed over, in `buffer`: at most size - 1 bytes and a NUL,
  // without its LF. A longer line arrives in pieces of size - 1 bytes, each handed out (or
  // passed over) as a line of its own. A NUL byte inside a line ends what the caller sees of
  // it. Null at the end of the input or on a read error. Requires size >= 2 and a buffer.
  // With `length`, also gives the length of the line as the caller sees it, up to that NUL.
  char* ReadLine(char* buffer, int size, size_t* length = nullptr);
  // Closes the file; does nothing when the reader is closed.
  void Close();

  // After a failed Open: why the regular file there could not be opened; kNone when there is
  // no such file or it is none.
  const FileFailure& OpenFailure() const { return m_openFailure; }
  // The file that Open opened, as it was then.
  const FileIdentity& Identity() const { return m_identity; }
  // Whether the reading ended on a read error rather than at the end of the input.
  bool ReadFailed() const { return m_readFailed; }
  // The number of the line of the file (from 1) that the last line handed out belongs to; the
  // pieces of a long line share it.
  int32_t LineNumber() const { return m_lineNumber; }
  // From now on, the lines of the file that the reader keeps from its caller, whole or in part,
  // are noted in `skipped` (which must outlive the reading): the reader's share of the lines
  // that CPhraseTable::m_skippedLineCount counts, the lines passed over, those of which a NUL
  // hides a part and those behind the Ctrl-Z.
  void NotePassedOverLinesIn(CSkippedLines* skipped) { m_passedOver = skipped; }
  // From now on, every byte read from the file goes to `check` too, which must outlive the
  // reading, and a line handed out in pieces gives it up. Right after Open only.
  void CheckUtf8With(CUtf8StreamCheck* check) { m_utf8 = check; }

 private:
  // Copies bytes of the translated stream into `buffer` until a LF has been copied, size - 1
  // bytes have been copied or the input ends, and puts a NUL behind them. False when the
  // input ended before any byte, or on a read error.
  bool ReadRaw(char* buffer, int size);
  // Moves the next bytes of the file into the chunk. False at the end of the file or on a read
  // error; either is remembered, and no read is tried after it.
  bool Refill();
  // At a Ctrl-Z: reads the rest of the file, noting the lines in it that hold more than blanks.
  void PassOverTheRest();

  char m_commentChar;
  NativeFile m_file = kNoNativeFile;
  FileIdentity m_identity;
  FileFailure m_openFailure;
  // Bytes read from the file ahead of the lines handed out, so that a line is found and copied
  // in runs instead of one byte at a time.
  char m_chunk[16 * 1024];
  size_t m_chunkNext = 0;
  size_t m_chunkEnd = 0;
  bool m_inputEnded = false;
  bool m_readFailed = false;
  int32_t m_lineNumber = 0;
  size_t m_pieceLength = 0;  // the bytes the last raw read copied, NUL bytes among them
  bool m_lineEnded = true;   // whether the last raw read ended its line, so the next starts one
  CSkippedLines* m_passedOver = nullptr;
  CUtf8StreamCheck* m_utf8 = nullptr;
};
