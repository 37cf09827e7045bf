#include <gtest/gtest.h>

#include "frame/easy_logger.h"
#include "platform/engine/log.h"

TEST(Log, EveryLoggerReachesTheOneSink) {
  engine::LogCapture capture;
  engine::Log::Info("engine line");
  dispeller::EasyLogger::LogError("game line");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(capture.Lines()[1].text, " # game line");
  EXPECT_EQ(capture.Errors().size(), 1u);
}
