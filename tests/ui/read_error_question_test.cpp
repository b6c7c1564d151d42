// A phrase file that could not be read to its end, made so by failing the system's read
// through the call faults of this system's tests.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/phrases/call_faults.h"
#include "tests/ui/driven_dialog_test.h"

namespace {

TEST_F(DrivenDialogTest, AReadErrorIsToldAtStartAndAskedAtSave) {
  std::string file;
  for (int number = 0; number < 3000; ++number) {
    file += "entry" + std::string(1, static_cast<char>('a' + number % 26)) +
            std::string(1, static_cast<char>('a' + number / 26 % 26)) +
            std::string(1, static_cast<char>('a' + number / 676)) + " = phrase\r\n";
  }
  {
    CallFault fault(FaultyCall::kRead, 2, EIO);
    OpenWith(file);
    ASSERT_TRUE(fault.Reached());
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{Message(kIdsFileReadIncomplete)});
  EXPECT_LT(RowCount(), 3000);

  Answer("Cancel");
  Click(kIdSave);
  EXPECT_EQ(Messages().back(), Message(kIdsSaveOverIncompleteFile));
  EXPECT_EQ(PhraseFile(), file);
  Answer("OK");
  Click(kIdSave);
  EXPECT_NE(PhraseFile(), file);
  EXPECT_EQ(Messages().size(), 3u);
}

}  // namespace
