#include "ui/main_dlg.h"

#include "res/resource_ids.h"

CMainDlg::CMainDlg(platform::Dialog* parent)
    : platform::Dialog(kIdMainDialog, parent), m_hIcon(platform::Icon::Load(kIdApplicationIcon)) {}

void CMainDlg::DoDataExchange() {
  AttachList(kIdPhraseList, m_list);
}

bool CMainDlg::OnInitDialog() {
  platform::Dialog::OnInitDialog();
  SetIcon(m_hIcon);
  m_list.InsertColumn(0, "comp", 80);
  m_list.InsertColumn(1, "phrase", 500);
  m_list.SetItemCount(0);
  return true;
}
