#include "ui/phrase_app.h"

#include "res/tarnel_resources.h"
#include "ui/main_dlg.h"

CPhraseApp::CPhraseApp() : platform::Application(TarnelResources()) {}

bool CPhraseApp::InitInstance() {
  CMainDlg dialog;
  dialog.DoModal();
  // The dialog was the whole program: no event loop follows it.
  return false;
}
