#include "platform/sdk/analytics_outbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/device/temp_folder.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

const std::string kFirst = R"({"event_token":"a1"})"
                           "\n";
const std::string kSecond = R"({"event_token":"b2","callback_params":[["id","Rebirth"]]})"
                            "\n";

// A full disk lets part of a line out and then fails; the part is taken back, so the outbox never
// holds half an event that the next one would merge with.
TEST(AnalyticsOutbox, AFailedAppendLeavesOnlyWholeLines) {
  TempFolder folder;
  const auto file = folder / "analytics-outbox.jsonl";
  std::string error;
  ASSERT_TRUE(platform::AppendOutboxLine(file, kFirst, error)) << error;

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tight = old;
  tight.rlim_cur = kFirst.size() + 10;  // room for ten bytes of the next line
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool appended = platform::AppendOutboxLine(file, kSecond, error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(appended);
  EXPECT_EQ(ReadFile(file), kFirst);
  ASSERT_TRUE(platform::AppendOutboxLine(file, kSecond, error)) << error;
  EXPECT_EQ(ReadFile(file), kFirst + kSecond);
}

// A crash in the middle of a write leaves a torn last line: the reader skips it, and the next
// append cuts it off first instead of gluing an event to it.
TEST(AnalyticsOutbox, ATornTailIsSkippedByTheReaderAndCutByTheNextAppend) {
  TempFolder folder;
  const auto file = folder.Write("analytics-outbox.jsonl", kFirst + "not json\n" + R"({"event_to)");

  std::string error;
  auto contents = platform::ReadOutbox(file, error);
  ASSERT_TRUE(contents) << error;
  ASSERT_EQ(contents->events.size(), 1u);
  EXPECT_EQ(contents->events[0]["event_token"], "a1");
  EXPECT_EQ(contents->damagedLines, 1u);
  EXPECT_TRUE(contents->tornTail);

  ASSERT_TRUE(platform::AppendOutboxLine(file, kSecond, error)) << error;
  EXPECT_EQ(ReadFile(file), kFirst + "not json\n" + kSecond);
  contents = platform::ReadOutbox(file, error);
  ASSERT_TRUE(contents) << error;
  EXPECT_EQ(contents->events.size(), 2u);
  EXPECT_FALSE(contents->tornTail);

  // A torn first line leaves nothing before it.
  const auto lone = folder.Write("lone.jsonl", R"({"event)");
  ASSERT_TRUE(platform::AppendOutboxLine(lone, kFirst, error)) << error;
  EXPECT_EQ(ReadFile(lone), kFirst);
}

}  // namespace
