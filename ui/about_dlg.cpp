#include "ui/about_dlg.h"

#include "res/resource_ids.h"
#include "ui/hyperlink.h"

CAboutDlg::CAboutDlg() : platform::Dialog(kIdAboutDialog) {}

bool CAboutDlg::OnInitDialog() {
  platform::Dialog::OnInitDialog();
  // Empty text, url and tip: the label shows, opens and tips the address it was made with.
  LinkDescriptor link{};
  link.ctrlId = kIdAboutLink;
  AttachLinks(*this, &link, 1);
  return true;
}
