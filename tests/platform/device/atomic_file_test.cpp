/*
 * Checks on real temporary folders that a file is replaced as a whole or left as it was, that
 * reading is bounded and refuses anything but regular files, and that leftover temporaries of a
 * target can be removed. The tests compare the folder's complete listing as well as the contents,
 * so a forgotten temporary file makes them fail.
 */
#include "platform/device/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/device/temp_folder.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

TEST(DeviceAtomicFile, ReplacesTheTargetAndLeavesNothingElse) {
  TempFolder folder;
  folder.Write("target", "old");
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "target", "new contents", error)) << error;
  EXPECT_EQ(ReadFile(folder / "target"), "new contents");
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"target"}));
}

TEST(DeviceAtomicFile, FailureKeepsTheOldFileAndCleansUp) {
  TempFolder folder;
  // A file cannot be put in place of a folder, so the final step of the write has to fail, and the
  // temporary must then be gone.
  std::filesystem::create_directory(folder / "target");
  folder.Write("target/inside", "x");
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(folder / "target", "new", error));
  EXPECT_NE(error.find("target"), std::string::npos) << error;
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"target"}));
  EXPECT_EQ(ReadFile(folder / "target" / "inside"), "x");

  // Fails earlier than the case above: without a parent folder not even the temporary can be
  // created.
  EXPECT_FALSE(platform::WriteFileAtomically(folder / "missing" / "file", "new", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(DeviceAtomicFile, ReadWholeFileReadsOnlyBoundedRegularFiles) {
  TempFolder folder;
  // The length is given because the text holds a zero byte, at which the string would otherwise
  // end.
  std::string binary("a\0b\xff", 4);
  folder.Write("data", binary);
  // Nothing ever writes to this pipe, so an ordinary open for reading would wait forever.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  using platform::ReadProblem;
  const struct {
    std::filesystem::path file;
    size_t limit;
    ReadProblem problem;
    const char* message;
  } cases[] = {
      {folder / "data", 4, ReadProblem::None, ""},
      {folder / "data", 3, ReadProblem::TooLarge, "4 bytes, more than the 3 allowed"},
      {folder / "absent", 100, ReadProblem::Unreadable, "cannot open"},
      {folder.Path(), 100, ReadProblem::NotARegularFile, "is a folder"},
      // Neither may block the start or stream without end.
      {folder / "pipe", 100, ReadProblem::NotARegularFile, "not a regular file"},
      {"/dev/zero", 100, ReadProblem::NotARegularFile, "not a regular file"},
  };
  // The limit is inclusive: four bytes pass with a limit of 4 and are refused with 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string() + " limit " + std::to_string(c.limit));
    std::string error;
    // Starts with a failure value, so a successful read has to set None itself.
    ReadProblem problem = ReadProblem::Unreadable;
    auto bytes = platform::ReadWholeFile(c.file, c.limit, error, &problem);
    EXPECT_EQ(problem, c.problem);
    if (c.problem == ReadProblem::None) {
      EXPECT_EQ(bytes, binary);
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
}

TEST(DeviceAtomicFile, OrphanTemporariesOfOneTargetAreRemoved) {
  TempFolder folder;
  folder.Write("save.db", "current");
  folder.Write(".save.db.tmp-123-0", "torn");
  folder.Write(".save.db.tmp-456-7", "torn");
  // Differs only in the target's name between the leading dot and the tmp part, so it has to stay.
  folder.Write(".prefs.json.tmp-1-0", "another target's");
  auto removed = platform::RemoveOrphanTemporaries(folder / "save.db");
  // Compared as a set, because the order in which a folder is listed is not fixed.
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{".save.db.tmp-123-0", ".save.db.tmp-456-7"}));
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"save.db", ".prefs.json.tmp-1-0"}));
}
