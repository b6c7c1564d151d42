#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "location/phrase_file_location.h"
#include "phrases/encoding_detector.h"
#include "phrases/phrase_table.h"
#include "phrases/text_encoding.h"
#include "platform/dialog.h"
#include "platform/list_control.h"
#include "ui/find_dlg.h"
#include "ui/save_questions.h"
#include "ui/undo_history.h"

// The main dialog: the phrase table in a virtual list, a comp box and a phrase box, and the
// buttons that change the table and save it. Nothing is saved but by Save.
class CMainDlg : public platform::Dialog, public CFindOwner {
 public:
  explicit CMainDlg(platform::Dialog* parent = nullptr);

  // Selects the next or previous entry, from the selected row on, whose comp or phrase holds
  // the Find window's text, as a click on its row would; says so when none does. Opens the
  // Find window while it has no text.
  void FindEntry(CTextMatcher::Direction direction) override;
  // The encoding of the phrase file's text, decided when it was loaded.
  TextEncoding SearchedEncoding() const override { return m_encoding; }

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  std::span<const platform::MessageMapEntry> GetMessageMap() const override;
  // Escape and the close box: asks first when the table holds changes that are not saved.
  void OnCancel() override;

 private:
  // The buttons.
  void OnAbout();
  void OnSave();
  void OnAdd();
  void OnDel();
  void OnModify();
  void OnRemoveAll();

  // Save and whatever else must save first (the question on closing): asks what the user must
  // know before the file is replaced, saves, and tells a failure. True when the file was
  // written; false when the user cancelled or the Save failed.
  bool SaveTable();
  enum class WriteOutcome {
    kWritten,
    kNotWritten,  // cancelled, or failed and told
    // Another program wrote the file after the questions: nothing was written, and the
    // questions are to be asked again.
    kFileChanged,
  };
  // Writes `table` to the phrase file in place of the file `replaceable`, and tells a failure.
  WriteOutcome WriteTable(CPhraseTable& table, const FileIdentity& replaceable);
  // Reads the file as another program left it, puts the table's changes since Load or Save
  // into it, asking which side wins where both changed a comp, saves that and shows it as
  // the table, with nothing to undo.
  WriteOutcome MergeAndSave();

  // Whether the phrase box holds an entry's bytes, unedited, or text the user typed or pasted.
  UndoHistory::PhraseSource PhraseSourceOfBox() const;

  // Keys.
  void OnDeleteSelected();
  void OnUndo();
  void OnRedo();

  // Ctrl+F opens the Find window; F3 and Shift+F3 repeat its search forward and back.
  void OnFind();
  void OnFindNext();
  void OnFindPrevious();

  // The list and the comp box, which follow each other.
  void OnChangeComp();
  void OnItemChangedList(platform::ItemChangedNotification& notification);
  // Puts the entry's comp and phrase in the boxes, as its bytes.
  void ShowInBoxes(int32_t item);
  void OnGetDispInfoList(platform::DisplayInfoRequest& request);
  void OnDrawItem(platform::DrawItemInfo& item);
  void OnMeasureItem(platform::MeasureItemInfo& measure);

  // Decides the encoding of the loaded file and reads it in that.
  void UseFileEncoding();
  // Shows and takes the boxes' and the rows' texts in `encoding`, and shows its name.
  void ReadIn(TextEncoding encoding);
  // The Encoding button and Ctrl+E: the file's bytes read in another encoding, while nothing
  // was typed in this one.
  void OnChooseReading();
  // The comps and phrases of the rows the list shows first, a line each.
  std::string FirstRowsText();
  // Removes the entry whose comp is `comp`, as Del does.
  void RemoveEntry(const char* comp);
  // Shows the table after a change: entry `item` selected as by a click, in view and in the
  // boxes; for -1 no row selected and the boxes as they were.
  void ShowChange(int32_t item);
  void ShowUndoStep(const UndoHistory::Step& step);
  // Selects the row as a click on it would, which puts the entry in the boxes, and scrolls it
  // into view.
  void SelectEntry(int32_t item);

  PhraseFileLocation m_fileLocation;  // where "userdef.txt" is read from and saved to
  CPhraseTable m_table;
  CSaveQuestions m_saveQuestions;
  // Every change to the table goes through it, so that it can be undone.
  UndoHistory m_history{m_table};
  EncodingDecision m_decision;  // what the file's bytes told at start
  TextEncoding m_encoding = TextEncoding::kUtf8;
  // Whether a Save since the start wrote the file, with what was typed in m_encoding.
  bool m_savedSinceStart = false;
  // Set while the dialog itself selects or repaints rows: item changes leave the boxes alone.
  int32_t m_selectingFromEdit = 0;
  // Set while the dialog writes the two boxes: comp changes start no search.
  int32_t m_fillingEdits = 0;
  platform::ListControl m_list;
  platform::Icon m_hIcon;
  CFindDlg m_findDlg{*this, this};
};
