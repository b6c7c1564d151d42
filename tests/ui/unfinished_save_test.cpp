// A Save killed while it wrote the phrase file in place, then the next start: the editor names
// the copy it left and offers to put it back; while the copy is there, a Save asks first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "phrases/phrase_table.h"
#include "tests/phrases/save_in_child.h"
#include "tests/phrases/table_contents.h"
#include "tests/ui/main_dialog_fixture.h"

namespace {

constexpr char kSample[] = "ab = first\r\nabc = second\r\n";

// The sample file has a second name, beside it or in another directory (the parameter), and
// the Save killed is one through that name.
class UnfinishedSaveTest : public MainDialogTest, public testing::WithParamInterface<bool> {
 protected:
  UnfinishedSaveTest() : m_previousCache(qgetenv("XDG_CACHE_HOME")) {
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
  }
  ~UnfinishedSaveTest() override { qputenv("XDG_CACHE_HOME", m_previousCache); }

  // The sample file with its second name, and a Save of a large list over it killed midway.
  void KillSaveOfTheSample() {
    std::ofstream(application.PhraseFilePath(), std::ios::binary) << kSample;
    ASSERT_EQ(link(application.PhraseFilePath().c_str(), Second().c_str()), 0);
    CPhraseTable table;
    AddGenerated(table, 70000);
    ASSERT_EQ(KillSaveWhileWritingInPlace(table, Second()), "killed");
    m_cut = PhraseFile();
    const QDir directory(SecondDirectory());
    const QStringList copies = directory.entryList({"tarnel-old-contents-*"});
    ASSERT_EQ(copies.size(), 1);
    m_copy = (GetParam() ? directory.canonicalPath() : SecondDirectory()) + "/" + copies[0];
  }
  QString SecondDirectory() const {
    return GetParam() ? m_elsewhere.path() : QString::fromStdString(application.Directory());
  }
  std::string Second() const { return (SecondDirectory() + "/second.txt").toStdString(); }
  std::string SecondFile() const {
    std::ifstream file(Second(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  const QByteArray m_previousCache;
  QTemporaryDir m_cache;  // the user's, where the note of a copy beside another name goes
  QTemporaryDir m_elsewhere;
  std::string m_cut;  // what the killed Save left in the file
  QString m_copy;     // the path of the copy of the old contents
};

TEST_P(UnfinishedSaveTest, TheCopyIsNamedAtStartAndPutBackForEveryName) {
  KillSaveOfTheSample();
  Answer("Put Back");
  Open();
  EXPECT_EQ(messages, std::vector<QString>{Message(kIdsUnfinishedSaveFound).arg(m_copy)});
  EXPECT_EQ(List()->ItemCount(), 2);
  EXPECT_EQ(Cell(1, 1), "second");
  EXPECT_EQ(PhraseFile(), kSample);
  EXPECT_EQ(SecondFile(), kSample);
  EXPECT_FALSE(QFile::exists(m_copy));
}

// Not Now, and Enter or Escape, which choose it, leave the cut file; every Save then asks
// first, and one that goes ahead leaves the copy where it is.
TEST_P(UnfinishedSaveTest, NotNowLeavesTheFileAndASaveAsksFirst) {
  KillSaveOfTheSample();
  boxes.AnswerByKey(Qt::Key_Return);
  Open();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(PhraseFile(), m_cut);
  Type(kIdCompEdit, "mine");
  Type(kIdPhraseEdit, "entry");
  Click(kIdAdd);
  Answer("Cancel");
  Click(kIdSave);
  const QString question = Message(kIdsSaveOverUnfinishedSave).arg(m_copy);
  EXPECT_EQ(messages.back(), question);
  EXPECT_EQ(PhraseFile(), m_cut) << "nothing is written";
  Answer("OK");
  Click(kIdSave);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages.back(), question);
  EXPECT_NE(PhraseFile().find("mine = entry\r\n"), std::string::npos);
  EXPECT_EQ(SecondFile(), PhraseFile());
  EXPECT_TRUE(QFile::exists(m_copy));
}

INSTANTIATE_TEST_SUITE_P(SecondName, UnfinishedSaveTest, testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "InAnotherDirectory" : "BesideIt";
                         });

}  // namespace
