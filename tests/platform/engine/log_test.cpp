/*
 * Checks that the engine's Log and the game's EasyLogger feed one sink, which LogCapture records,
 * and that control characters are escaped on the way there.
 */
#include <gtest/gtest.h>

#include "frame/easy_logger.h"
#include "platform/engine/log.h"

TEST(Log, EveryLoggerReachesTheOneSink) {
  engine::LogCapture capture;
  engine::Log::Info("engine line");
  dispeller::EasyLogger::LogError("game line");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
  // EasyLogger puts " # " before its text; engine lines have no prefix.
  EXPECT_EQ(capture.Lines()[1].text, " # game line");
  EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST(Log, ControlCharactersArriveEscapedSoEveryEntryIsOneLine) {
  struct Case {
    std::string written;
    std::string seen;
  };
  // The explicit length 7 keeps the embedded nul, which would otherwise end the literal.
  // Backslashes stay single, so escaped text can't be turned back unambiguously.
  const Case cases[] = {
      {"a\nb", "a\\nb"},
      {"key\tvalue\r\n", "key\\tvalue\\r\\n"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"读取csv文件：configs", "读取csv文件：configs"},  // UTF-8 passes unchanged
      {R"(C:\path "quoted")", R"(C:\path "quoted")"},
  };
  for (const Case& c : cases) {
    engine::LogCapture capture;
    engine::Log::Error(c.written);
    dispeller::EasyLogger::Log(c.written);  // the game's logger reaches the same escaping
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, c.seen);
    EXPECT_EQ(capture.Lines()[1].text, " # " + c.seen);
  }
}
