// Writes PNG pictures of what a user sees: the main dialog with a sample table, with a row
// selected, resized and maximised, with files in GBK, GB18030 and Big5, the Find window, the
// tip of a cut phrase, every message box, the table merged with a file that another program
// changed, the choice of another reading of a file's bytes, the About box, and the main dialog
// under a dark palette, a high-contrast one and a larger desktop font. Used by tools/screenshot.
#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/message_box.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/virtual_list_view.h"
#include "platform/resources.h"
#include "res/resource_ids.h"
#include "res/tarnel_resources.h"
#include "tests/ui/desktop_look.h"
#include "tests/ui/test_application.h"
#include "tests/ui/test_platform.h"
#include "ui/main_dlg.h"
#include "ui/save_questions.h"

namespace {

constexpr char kSampleTable[] =
    "# sample table\r\n"
    "a = \xE5\x95\x8A\r\n"
    "ai = \xE7\x88\xB1\r\n"
    "ba = \xE5\x85\xAB\r\n"
    "bei-jing = \xE5\x8C\x97\xE4\xBA\xAC\r\n"
    "hello = Hello, world!\r\n"
    "long = A phrase too long for its column: it ends in an ellipsis, and resting the pointer "
    "on it shows the whole of it in a tip.\r\n"
    "ni.hao = \xE4\xBD\xA0\xE5\xA5\xBD\r\n"
    "tarnel = Tarnel Demo App\r\n"
    "xie-xie = \xE8\xB0\xA2\xE8\xB0\xA2\r\n"
    "zhong-wen = \xE4\xB8\xAD\xE6\x96\x87\r\n";

bool Save(QWidget* widget, const QString& path) {
  const bool saved = widget->grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

// The picture of `window` with the window `above` it, as they lie on the screen.
bool SaveStacked(QWidget* window, QWidget* above, const QString& path) {
  QPixmap picture = window->grab();
  QPainter painter(&picture);
  painter.drawPixmap(above->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                     above->grab());
  painter.end();
  const bool saved = picture.save(path);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

// The Find window over the main dialog after a search that went round past the end, and the
// tip of a phrase that its column cuts.
bool SaveFindAndTip(CMainDlg& dialog, const QString& directory) {
  platform::DialogWindow* window = dialog.Window();
  QTest::keyClick(window->List(kIdPhraseList), Qt::Key_F, Qt::ControlModifier);
  auto* find = window->findChild<platform::DialogWindow*>();
  if (find == nullptr || !QTest::qWaitForWindowExposed(find)) return false;
  QTest::keyClicks(find->Control(kIdFindText), "hao");
  QTest::mouseClick(find->Control(kIdFindNext), Qt::LeftButton);
  QTest::mouseClick(find->Control(kIdFindNext), Qt::LeftButton);
  bool saved = SaveStacked(window, find, directory + "/find-window.png");
  QTest::keyClick(find->Control(kIdFindText), Qt::Key_Escape);

  platform::VirtualListView* list = window->List(kIdPhraseList);
  const QPoint cell(300, list->ItemRect(5).center().y());
  QHelpEvent rest(QEvent::ToolTip, cell, list->viewport()->mapToGlobal(cell));
  QApplication::sendEvent(list->viewport(), &rest);
  QWidget* tip = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
  }
  saved &= tip != nullptr && SaveStacked(window, tip, directory + "/cut-phrase-tip.png");
  QToolTip::hideText();
  return saved;
}

// The main dialog made larger by the user, and maximised.
bool SaveResized(QWidget* window, const QString& directory) {
  window->resize(1100, 680);
  bool saved = Save(window, directory + "/main-dialog-resized.png");
  window->showMaximized();
  QTest::qWait(50);
  saved &= Save(window, directory + "/main-dialog-maximised.png");
  window->showNormal();
  QTest::qWait(50);
  window->resize(window->minimumSize());  // the size it opened at, for the pictures that follow
  return saved;
}

// Takes the picture of the message box that `show` opens, then closes it as Escape would.
template <typename Show>
bool SaveOpeningBox(const QString& path, Show show) {
  bool saved = false;
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    saved = Save(box, path);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  show();
  return saved;
}

// Shows message `stringId` as the dialog would and takes its picture before closing it.
bool SaveMessageBox(int stringId, platform::MessageBoxStyle style, const QString& path,
                    std::initializer_list<const char*> arguments = {}) {
  return SaveOpeningBox(path, [&] { platform::ShowMessageBox(stringId, style, arguments); });
}

// Answers the message box that opens next by clicking `button`, after taking its picture,
// then calls `next`.
void SaveAndAnswerNextBox(
    const QString& path, const char* button, bool& saved, std::function<void()> next = [] {}) {
  QTimer::singleShot(50, [path, button, &saved, next] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    auto* chosen =
        box != nullptr ? box->findChild<QAbstractButton*>(QString::fromUtf8(button)) : nullptr;
    if (chosen == nullptr) {
      saved = false;
      if (box != nullptr) box->reject();
      return;
    }
    saved &= Save(box, path);
    QTest::mouseClick(chosen, Qt::LeftButton);
    next();
  });
}

// Another program adds two entries to the file and changes one the dialog changed too; Save
// asks, Merge asks about that entry, Keep Mine keeps the dialog's, and the list shows the
// merged file.
bool SaveMerge(CMainDlg& dialog, const std::string& filePath, const QString& directory) {
  const std::string other = filePath + ".other";
  std::ofstream(other, std::ios::binary) << "a = \xE5\x95\x8A\r\n"
                                            "gn = good night\r\n"
                                            "hao = \xE5\x8F\xB7\r\n"
                                            "hb = happy birthday\r\n"
                                            "hello = Hello, world!\r\n"
                                            "ni.hao = \xE4\xBD\xA0\xE5\xA5\xBD\r\n"
                                            "tarnel = Tarnel Demo App\r\n";
  if (std::rename(other.c_str(), filePath.c_str()) != 0) return false;
  bool saved = true;
  const QString conflictPicture =
      directory + QStringLiteral("/message-%1.png").arg(kIdsMergeConflict);
  SaveAndAnswerNextBox(directory + QStringLiteral("/message-%1.png").arg(kIdsFileChanged), "Merge",
                       saved, [&] { SaveAndAnswerNextBox(conflictPicture, "Keep Mine", saved); });
  QTest::mouseClick(dialog.Window()->Control(kIdSave), Qt::LeftButton);
  return saved && Save(dialog.Window(), directory + "/main-dialog-merged.png");
}

// Opens the About box with its button, as a user does, and takes its picture, plain and with
// the pointer over its link, before closing it with OK.
bool SaveAboutBox(QWidget* aboutButton, const QString& directory) {
  bool saved = false;
  QTimer::singleShot(50, [&] {
    auto* box = dynamic_cast<platform::DialogWindow*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    saved = Save(box, directory + "/about-box.png");
    // Straight to the box's window: the offscreen platform would hand a pointer moved on the
    // screen to the main dialog, which lies beneath.
    QWidget* link = box->Control(kIdAboutLink);
    QTest::mouseMove(box->windowHandle(), link->mapTo(box, QPoint(5, link->height() / 2)));
    saved &= Save(box, directory + "/about-box-hovered.png");
    QTest::mouseClick(box->Control(platform::kIdOk), Qt::LeftButton);
  });
  QTest::mouseClick(aboutButton, Qt::LeftButton);
  return saved;
}

// Opens the main dialog on a phrase file of `content` and takes its picture with the row
// `selected` clicked.
bool SaveDialogOnFile(const std::string& content, int selected, const QString& path) {
  TestApplication application;
  std::ofstream(application.PhraseFilePath(), std::ios::binary) << content;
  CMainDlg dialog;
  dialog.Create();
  if (!QTest::qWaitForWindowExposed(dialog.Window())) return false;
  platform::VirtualListView* list = dialog.Window()->List(kIdPhraseList);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(selected).center());
  return Save(dialog.Window(), path);
}

// The main dialog on a copy of the fixture file `name`, in its legacy encoding, with its
// second row selected.
bool SaveEncodedFile(const char* name, const QString& path) {
  std::ifstream fixture(std::string(TARNEL_ENCODING_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream content;
  content << fixture.rdbuf();
  return SaveDialogOnFile(content.str(), 1, path);
}

// The main dialog as a desktop with its own palette and font size shows it, with a row
// selected and the list holding the focus.
bool SaveInDesktopLook(const QPalette& palette, double fontPoints, const QString& path) {
  const DesktopLook look(palette, fontPoints);
  return SaveDialogOnFile(kSampleTable, 3, path);
}

// Opens the main dialog on a two-character Big5 file, which the locale of mainland China reads
// as GB18030: takes the picture of the message that says so at start, then of the question
// of the Encoding button over the dialog, answers Big5, and takes the dialog's picture.
bool SaveReadingChoice(const QString& directory) {
  TestApplication application;
  std::ofstream(application.PhraseFilePath(), std::ios::binary) << "qw = \xBD\xD0\xB0\xDD\r\n";
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  bool saved = true;
  SaveAndAnswerNextBox(directory + QStringLiteral("/message-%1.png").arg(kIdsReadingAmbiguous),
                       "OK", saved);
  CMainDlg dialog;
  dialog.Create();
  unsetenv("LC_ALL");
  platform::DialogWindow* window = dialog.Window();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  platform::VirtualListView* list = window->List(kIdPhraseList);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(0).center());
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    auto* big5 =
        box != nullptr ? box->findChild<QAbstractButton*>(QStringLiteral("Big5")) : nullptr;
    if (big5 == nullptr) {
      saved = false;
      if (box != nullptr) box->reject();
      return;
    }
    saved &= SaveStacked(window, box, directory + "/main-dialog-reading.png");
    QTest::mouseClick(big5, Qt::LeftButton);
  });
  QTest::mouseClick(window->Control(kIdEncoding), Qt::LeftButton);
  return saved && Save(window, directory + "/main-dialog-read-as-big5.png");
}

}  // namespace

int main(int argc, char** argv) {
  SetUpTestPlatform("full-hd.json");
  QApplication qtApplication(argc, argv);
  const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

  TestApplication application;
  std::ofstream(application.PhraseFilePath(), std::ios::binary) << kSampleTable;
  CMainDlg dialog;
  dialog.Create();
  QWidget* window = dialog.Window();
  if (!QTest::qWaitForWindowExposed(window)) return 1;

  bool ok = Save(window, directory + "/main-dialog.png");
  platform::VirtualListView* list = dialog.Window()->List(kIdPhraseList);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(3).center());
  ok &= Save(window, directory + "/main-dialog-row-selected.png");
  dialog.Window()->Control(kIdPhraseEdit)->setFocus();
  ok &= Save(window, directory + "/main-dialog-row-selected-focus-elsewhere.png");

  using platform::MessageBoxStyle;
  const struct {
    int id;
    MessageBoxStyle style;
  } boxes[] = {
      {kIdsInputMissing, MessageBoxStyle::kOk},
      {kIdsCompExists, MessageBoxStyle::kQuestionOkCancel},
      {kIdsInputError, MessageBoxStyle::kOk},
      {kIdsCompNotFound, MessageBoxStyle::kOk},
      {kIdsSaveFailed, MessageBoxStyle::kOk},
      {kIdsPhraseNotKeepable, MessageBoxStyle::kOk},
      {kIdsPhraseBeginsWithBlank, MessageBoxStyle::kOk},
      {kIdsFileReadIncomplete, MessageBoxStyle::kOk},
      {kIdsSaveOverIncompleteFile, MessageBoxStyle::kQuestionOkCancel},
      {kIdsSaveOverUnreadableFile, MessageBoxStyle::kQuestionOkCancel},
      {kIdsMergeFailed, MessageBoxStyle::kOk},
      {kIdsUndoFailed, MessageBoxStyle::kOk},
      {kIdsFindNotFound, MessageBoxStyle::kOk},
      {kIdsFileInUtf16, MessageBoxStyle::kOk},
      {kIdsSaveOverUtf16File, MessageBoxStyle::kQuestionOkCancel},
  };
  for (const auto& box : boxes) {
    ok &= SaveMessageBox(box.id, box.style,
                         directory + QStringLiteral("/message-%1.png").arg(box.id));
  }
  ok &= SaveMessageBox(kIdsLinkNotOpened, MessageBoxStyle::kOk,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsLinkNotOpened),
                       {"https://www.tarnel.org/"});
  ok &= SaveMessageBox(kIdsSaveDropsLine, MessageBoxStyle::kQuestionOkCancel,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsSaveDropsLine), {"2"});
  ok &= SaveMessageBox(kIdsSaveDropsLines, MessageBoxStyle::kQuestionOkCancel,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsSaveDropsLines),
                       {"3", "2"});
  ok &= SaveMessageBox(kIdsSaveFailedBecause, MessageBoxStyle::kOk,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsSaveFailedBecause),
                       {platform::FindString(TarnelResources(), kIdsReasonDiskFull)});
  ok &= SaveMessageBox(kIdsFileUnreadable, MessageBoxStyle::kOk,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsFileUnreadable),
                       {platform::FindString(TarnelResources(), kIdsReasonPermissionDenied)});
  const char* copy =
      "/home/user/.local/share/org.tarnel.TarnelDemo/"
      "tarnel-old-contents-fe01-2a41c7-3f9a0c1d5e7b2486";
  ok &= SaveMessageBox(kIdsOldContentsKept, MessageBoxStyle::kOk,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsOldContentsKept),
                       {copy});
  ok &= SaveOpeningBox(directory + QStringLiteral("/message-%1.png").arg(kIdsUnfinishedSaveFound),
                       [&] { CSaveQuestions::AskToPutBack(copy); });
  ok &= SaveMessageBox(
      kIdsSaveOverUnfinishedSave, MessageBoxStyle::kQuestionOkCancel,
      directory + QStringLiteral("/message-%1.png").arg(kIdsSaveOverUnfinishedSave), {copy});
  ok &= SaveMessageBox(
      kIdsUnfinishedSaveNotPutBack, MessageBoxStyle::kOk,
      directory + QStringLiteral("/message-%1.png").arg(kIdsUnfinishedSaveNotPutBack),
      {platform::FindString(TarnelResources(), kIdsReasonFileReadOnly), copy});
  ok &= SaveMessageBox(kIdsReadingFixed, MessageBoxStyle::kOk,
                       directory + QStringLiteral("/message-%1.png").arg(kIdsReadingFixed),
                       {"GB18030"});

  ok &= SaveFindAndTip(dialog, directory);
  ok &= SaveResized(window, directory);

  // An entry added: it is selected, in view and in the boxes. Closing then asks.
  auto* comp = static_cast<QLineEdit*>(dialog.Window()->Control(kIdCompEdit));
  auto* phrase = static_cast<QLineEdit*>(dialog.Window()->Control(kIdPhraseEdit));
  comp->setText(QStringLiteral("hao"));
  phrase->setText(QString::fromUtf8("\xE5\xA5\xBD"));
  QTest::mouseClick(dialog.Window()->Control(kIdAdd), Qt::LeftButton);
  ok &= Save(window, directory + "/main-dialog-entry-added.png");
  ok &= SaveOpeningBox(directory + QStringLiteral("/message-%1.png").arg(kIdsSaveChanges),
                       [&] { QTest::keyClick(list, Qt::Key_Escape); });
  ok &= SaveAboutBox(dialog.Window()->Control(kIdAbout), directory);
  ok &= SaveMerge(dialog, application.PhraseFilePath(), directory);
  ok &= SaveOpeningBox(directory + QStringLiteral("/message-%1.png").arg(kIdsMergeConflicts),
                       [] { CSaveQuestions::AskConflicts(3, "hao"); });
  ok &=
      SaveMessageBox(kIdsCharacterNotInEncoding, MessageBoxStyle::kOk,
                     directory + QStringLiteral("/message-%1.png").arg(kIdsCharacterNotInEncoding),
                     {"Big5", "\xE8\xBF\x99", "U+8FD9"});
  const double defaultPoints = QApplication::font().pointSizeF();
  ok &= SaveInDesktopLook(DarkPalette(), defaultPoints, directory + "/main-dialog-dark.png");
  ok &= SaveInDesktopLook(HighContrastLightPalette(), defaultPoints,
                          directory + "/main-dialog-high-contrast.png");
  ok &= SaveInDesktopLook(QApplication::palette(), 14, directory + "/main-dialog-larger-font.png");
  for (const char* encoding : {"gbk", "gb18030", "big5"}) {
    ok &= SaveEncodedFile((std::string(encoding) + ".txt").c_str(),
                          directory + QStringLiteral("/main-dialog-%1.png").arg(encoding));
  }
  ok &= SaveReadingChoice(directory);
  return ok ? 0 : 1;
}
