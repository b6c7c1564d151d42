#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "platform/win32/windows_api.h"

namespace platform {

// A dialog template of the application's resources in the form the dialog box functions
// take (DLGTEMPLATEEX and its items), built once and kept for as long as dialogs are made
// from it. The controls keep the template's order, which makes it the tab order, and its
// dialog-unit rectangles, which Windows turns into pixels with the template's own font.
class DialogTemplateBuilder {
 public:
  // A dialog with a layout gets a sizing frame and a maximise box; one without keeps the
  // template's size.
  DialogTemplateBuilder(const DialogTemplate& dialogTemplate, bool resizable);

  // For DialogBoxIndirectParamW and CreateDialogIndirectParamW.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

 private:
  void AppendWord(uint16_t word) { m_words.push_back(word); }
  void AppendDword(uint32_t dword);
  // A NUL-terminated UTF-16 copy of UTF-8 `text`.
  void AppendText(const char* text);
  // Items start on a DWORD boundary of the template.
  void AlignToDword();
  void AppendControl(const ControlTemplate& control);

  // Words, so that the template starts suitably aligned and grows in its own unit.
  std::vector<uint16_t> m_words;
};

// The window style a control of `kind` with template styles `styles` is created with.
DWORD ControlWindowStyle(ControlKind kind, uint32_t styles);

}  // namespace platform
