#include "platform/dialog.h"

#include "platform/accelerator.h"

// The parts of a dialog that are the same on every backend: how its events find their
// handlers and what the standard buttons do.
namespace platform {

Dialog::Dialog(int templateId, Dialog* parent) : m_templateId(templateId), m_parent(parent) {}

bool Dialog::OnInitDialog() {
  DoDataExchange();
  return true;
}

void Dialog::OnOK() {
  EndDialog(kIdOk);
}

void Dialog::OnCancel() {
  EndDialog(kIdCancel);
}

void Dialog::Dispatch(Event event, int controlId, void* arguments) {
  for (const MessageMapEntry& entry : GetMessageMap()) {
    if (entry.event == event && (entry.controlId == controlId || entry.controlId == kAnyControl)) {
      entry.invoke(*this, arguments);
      return;
    }
  }
  if (event != Event::kClicked) return;
  if (controlId == kIdOk) OnOK();
  if (controlId == kIdCancel) OnCancel();
}

bool Dialog::TranslateAccelerator(const KeyPress& press) {
  if (m_accelerators == nullptr) return false;
  const AcceleratorEntry* entry = MatchAccelerator(*m_accelerators, press);
  if (entry == nullptr) return false;
  Dispatch(Event::kCommand, entry->commandId, nullptr);
  return true;
}

}  // namespace platform
