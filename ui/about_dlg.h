#pragma once

#include "platform/dialog.h"

// The About box: the icon, the version, the rights notice and a hyperlink label to the
// maker's web page. Made anew for each showing, so its label starts out unvisited.
class CAboutDlg : public platform::Dialog {
 public:
  CAboutDlg();

 protected:
  bool OnInitDialog() override;
};
