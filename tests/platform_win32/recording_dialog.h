#pragma once

#include <span>
#include <vector>

#include "platform/dialog.h"
#include "platform/win32/dialog_window.h"
#include "platform/win32/windows_api.h"

// Control and command ids of the recording dialogs' templates.
inline constexpr int kIdEdit = 10;
inline constexpr int kIdApply = 11;
inline constexpr int kIdTarget = 12;
inline constexpr int kIdTestSave = 201;
inline constexpr int kIdTestUndo = 202;
inline constexpr int kIdTestDelete = 203;
inline constexpr int kIdTestNext = 204;

// A dialog that keeps, in order, the ids of the accelerator commands and button clicks it
// receives; Cancel still ends it. Its accelerator table, if any, is loaded when it opens.
class RecordingDialog : public platform::Dialog {
 public:
  RecordingDialog(int templateId, int acceleratorTableId, platform::Dialog* parent = nullptr)
      : Dialog(templateId, parent), m_acceleratorTableId(acceleratorTableId) {}

  HWND Handle() const { return Window() != nullptr ? Window()->Handle() : nullptr; }
  HWND Control(int controlId) const { return ::GetDlgItem(Handle(), controlId); }

  using Dialog::GetFocusId;
  using Dialog::GotoDlgCtrl;

  std::vector<int> received;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    if (m_acceleratorTableId != 0) LoadAccelerators(m_acceleratorTableId);
    return true;
  }

  std::span<const platform::MessageMapEntry> GetMessageMap() const override {
    static constexpr platform::MessageMapEntry kEntries[] = {
        platform::MapCommand<&RecordingDialog::Receive<kIdTestSave>>(kIdTestSave),
        platform::MapCommand<&RecordingDialog::Receive<kIdTestUndo>>(kIdTestUndo),
        platform::MapCommand<&RecordingDialog::Receive<kIdTestDelete>>(kIdTestDelete),
        platform::MapCommand<&RecordingDialog::Receive<kIdTestNext>>(kIdTestNext),
        platform::MapClicked<&RecordingDialog::Receive<kIdApply>>(kIdApply),
        platform::MapClicked<&RecordingDialog::Receive<kIdTarget>>(kIdTarget),
        platform::MapClicked<&RecordingDialog::Receive<platform::kIdOk>>(platform::kIdOk),
    };
    return kEntries;
  }

 private:
  template <int id>
  void Receive() {
    received.push_back(id);
  }

  int m_acceleratorTableId;
};
