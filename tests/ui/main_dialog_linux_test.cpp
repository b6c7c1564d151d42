// What only the Linux build shows of the main dialog: links and failing writes of the POSIX
// file services, and what the Qt widgets answer the list and the input method.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/phrases/call_faults.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

// A file of root's that only root may write, saved by another user, is no read-only file: the
// reason is that this user may not write it.
TEST_F(MainDialogTest, AnotherUsersFileThatMayNotBeWrittenIsToldAsSuch) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "acting as another user needs root";
  ASSERT_EQ(chmod(application.Directory().c_str(), 0755), 0);
  OpenWith(kSampleTable);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  // The file system user is this thread's alone, and taking it back gives the capabilities
  // back, so the editor's Save runs here as nobody as far as files go.
  setfsuid(nobody->pw_uid);
  const bool becameNobody = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == nobody->pw_uid;
  Click(kIdSave);
  setfsuid(0);
  ASSERT_TRUE(becameNobody);
  EXPECT_EQ(messages,
            std::vector<QString>{
                Message(kIdsSaveFailedBecause).replace("%1", Message(kIdsReasonPermissionDenied))});
  EXPECT_EQ(PhraseFile(), kSampleTable);
}

// The phrase file's name is a link that another user put in a sticky directory open to all:
// it is neither read nor written through, and both are told with the reason.
TEST_F(MainDialogTest, APlantedLinkIsToldAtStartAndRefusedBySave) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "giving a link away needs root";
  const std::string real = application.Directory() + "/real.txt";
  std::ofstream(real, std::ios::binary) << kSampleTable;
  const std::string link = application.PhraseFilePath();
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ASSERT_EQ(chmod(application.Directory().c_str(), 01777), 0);
  Open();
  EXPECT_EQ(List()->ItemCount(), 0);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  Click(kIdSave);
  const QString reason = Message(kIdsReasonLinkNotFollowed);
  EXPECT_EQ(messages, (std::vector<QString>{Message(kIdsFileUnreadable).replace("%1", reason),
                                            Message(kIdsSaveOverUnreadableFile),
                                            Message(kIdsSaveFailedBecause).replace("%1", reason)}));
  std::ifstream file(real, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kSampleTable);
}

// A file with a second name is written in place; when its old contents cannot be put back
// either, the message says where their copy is.
TEST_F(MainDialogTest, AFailedSaveThatKeepsACopySaysWhere) {
  OpenWith(kSampleTable);
  const std::string second = application.Directory() + "/second.txt";
  ASSERT_EQ(link(application.PhraseFilePath().c_str(), second.c_str()), 0);
  Type(kIdCompEdit, "new");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  {
    // The copy is written, then every write fails: the new contents and the restoring.
    CallFault fault(FaultyCall::kPwrite, 2, EIO, true);
    Click(kIdSave);
  }
  const QStringList copies =
      QDir(QString::fromStdString(application.Directory())).entryList({"tarnel-old-contents-*"});
  ASSERT_EQ(copies.size(), 1);
  const QString copy = QString::fromStdString(application.Directory()) + "/" + copies[0];
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsOldContentsKept).replace("%1", copy)});
}

TEST_F(MainDialogTest, ATextRequestGetsAsMuchAsItsBufferHolds) {
  OpenWith("long = " + std::string(1000, 'p') + "\r\n");
  char text[260];
  EXPECT_EQ(List()->GetItemText(0, 1, text, sizeof text), 259);
  EXPECT_EQ(std::string(text), std::string(259, 'p'));
}

// A comp is letters typed as they are: with the comp box focused, an input method asked as
// the desktop's input contexts ask finds it switched off and hinted Latin and lowercase,
// while the phrase box takes Chinese through it as before.
TEST_F(MainDialogTest, TheCompBoxSwitchesTheInputMethodOffAndThePhraseBoxKeepsIt) {
  Open();
  const auto focusedQuery = [](QWidget* edit) {
    edit->setFocus();
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return std::pair(query.value(Qt::ImEnabled).toBool(),
                     Qt::InputMethodHints(query.value(Qt::ImHints).toInt()));
  };
  const auto [compTakesInputMethod, compHints] = focusedQuery(Edit(kIdCompEdit));
  EXPECT_FALSE(compTakesInputMethod);
  EXPECT_TRUE(compHints.testFlag(Qt::ImhLatinOnly));
  EXPECT_TRUE(compHints.testFlag(Qt::ImhPreferLowercase));
  const auto [phraseTakesInputMethod, phraseHints] = focusedQuery(Edit(kIdPhraseEdit));
  EXPECT_TRUE(phraseTakesInputMethod);
  EXPECT_FALSE(phraseHints.testFlag(Qt::ImhLatinOnly));
}

}  // namespace
