#pragma once

#include "platform/dialog.h"
#include "platform/list_control.h"

// The main dialog: the phrase table in a virtual list, a comp box and a phrase box, and the
// buttons that change the table and save it.
class CMainDlg : public platform::Dialog {
 public:
  explicit CMainDlg(platform::Dialog* parent = nullptr);

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;

 private:
  platform::ListControl m_list;
  platform::Icon m_hIcon;
};
