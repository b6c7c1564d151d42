#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "phrases/text_encoding.h"
#include "platform/geometry.h"
#include "platform/win32/windows_api.h"

namespace platform {

class DialogWindow;

// What a dialog's owner-data, owner-drawn report list view (a template's virtual list) needs
// beside the list view itself, which keeps the row count, the selection, the focused row and
// the columns: the dialog gives the cell texts when asked and paints every row. While the pointer
// rests on a cell whose column cuts its text, a tip shows the whole text.
class VirtualListView {
 public:
  VirtualListView(DialogWindow& owner, HWND list, int controlId);
  ~VirtualListView();

  VirtualListView(const VirtualListView&) = delete;
  VirtualListView& operator=(const VirtualListView&) = delete;

  HWND Handle() const { return m_list; }
  // The tip that shows cut cells whole.
  HWND Tip() const { return m_tip; }

  // The width is in pixels at the template's font, and grows with the dialog's.
  void InsertColumn(int column, const char* caption, int templateWidth);
  void SetTextEncoding(TextEncoding encoding);
  // The columns grow or shrink with the dialog moved from a screen of `previous` DPI to one of
  // `dpi`; the list then takes its new size from the dialog.
  void OnDpiChanged(UINT previous, UINT dpi);

  void SetItemCount(int32_t count);
  // Draws the lines of `text`, bytes in `encodingName`, out of sight in the rows' font, so that
  // the fonts that its glyphs come from are loaded before the rows holding them are first
  // painted.
  void PrepareGlyphs(const char* text, size_t length, const char* encodingName);
  int GetItemText(int32_t item, int32_t subItem, char* buffer, int32_t size);

  // What the list tells its dialog. HandleNotify returns false for a notification it leaves to
  // the dialog manager, and otherwise puts the answer in `*result`.
  bool HandleNotify(const NMHDR& header, LRESULT* result);
  void Draw(const DRAWITEMSTRUCT& draw);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data);
  // The cell's whole text, as the dialog gives it.
  std::wstring CellText(int32_t item, int column);
  void AnswerTextRequest(LVITEMW& item);
  void NotifyItemChanged(int32_t item);
  // The row under the client point `point` (as a mouse message gives it) when it is selected
  // without being the focused row, as the program's selection is; -1 otherwise.
  int32_t ProgramSelectedRowAt(LPARAM point) const;
  // What a click on such a row does beyond the list view's own: it becomes the focused row.
  void FocusProgramSelectedRow(int32_t row);
  // Points the tip at the cell under `point`: its whole text when its column cuts it, none
  // otherwise.
  void AimTip(POINT point);
  void PaintTimed(WPARAM wParam, LPARAM lParam);
  int WindowWidth() const;
  // Gives the last column its width for the list's: as inserted at the template's width, what
  // is left of the list's width beside the other columns when wider.
  void FitLastColumn();

  DialogWindow& m_owner;
  HWND m_list;
  int m_controlId;
  HWND m_tip;
  TextEncoding m_encoding = TextEncoding::kUtf8;
  int m_templateWidth;        // the list's width as the template made it
  int m_lastColumnWidth = 0;  // the last column's width as inserted
  // The cell the tip was last aimed at; -1 for none.
  int32_t m_tipItem = -1;
  int m_tipColumn = -1;
};

}  // namespace platform
