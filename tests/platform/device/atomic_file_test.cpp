#include "platform/device/atomic_file.h"

#include <gtest/gtest.h>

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
  std::filesystem::create_directory(folder / "target");
  folder.Write("target/inside", "x");
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(folder / "target", "new", error));
  EXPECT_NE(error.find("target"), std::string::npos) << error;
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"target"}));
  EXPECT_EQ(ReadFile(folder / "target" / "inside"), "x");

  EXPECT_FALSE(platform::WriteFileAtomically(folder / "missing" / "file", "new", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST(DeviceAtomicFile, ReadWholeFileReportsWhatIsWrong) {
  TempFolder folder;
  std::string error;
  std::string binary("a\0b\xff", 4);
  folder.Write("data", binary);
  EXPECT_EQ(platform::ReadWholeFile(folder / "data", error), binary);
  EXPECT_FALSE(platform::ReadWholeFile(folder / "absent", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_FALSE(platform::ReadWholeFile(folder.Path(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos);
}
