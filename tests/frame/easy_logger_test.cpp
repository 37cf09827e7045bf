/*
 * Captures the engine log to check the prefix put before each line and the text form of floats.
 * The prefix depends on the registry's frame count and on the frame of the previous line, so the
 * order of steps and log calls decides every expected string.
 */
#include "frame/easy_logger.h"

#include <string>
#include <vector>

#include "frame_world.h"
#include "platform/engine/log.h"

using dispeller::EasyLogger;

namespace {

class EasyLoggerTest : public FrameWorld {};

TEST_F(EasyLoggerTest, PrefixGroupsLinesByFrame) {
  engine::LogCapture capture;
  EasyLogger::Log("before");
  dispeller::UpdateManager* registry = MakeRegistry();
  Steps(2);  // one frame without lines
  EasyLogger::Log("a");
  EasyLogger::LogError("b");
  Steps(1);
  EasyLogger::Log("c");
  Steps(3);
  EasyLogger::Log("d");
  engine::GameObject::Destroy(registry->gameObject());
  EasyLogger::Log("after");
  // "#" marks a line logged without a registry, "=" one that follows frames without lines, "-" one
  // in the frame right after the last line, and four spaces another line of the same frame.
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{" # before", " = a", "    b", " - c", " = d", " # after"}));
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"    b"});

  // A source replaces the whole prefix, marker included, until null brings the default back.
  EasyLogger::SetPrefixSource([] { return std::string("[x] "); });
  EasyLogger::Log("custom");
  EasyLogger::SetPrefixSource(nullptr);
  EasyLogger::Log("default");
  EXPECT_EQ(capture.Texts().back(), " # default");
  EXPECT_EQ(capture.Texts()[capture.Texts().size() - 2], "[x] custom");
}

TEST(EasyLoggerFloatText, ShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{1, "1"}, Case{0.5f, "0.5"}, Case{0.1f, "0.1"},
                 Case{-2.5f, "-2.5"}, Case{1.0f / 3.0f, "0.33333334"}, Case{100000, "100000"},
                 Case{1e-6f, "1E-06"}, Case{1e20f, "1E+20"}})
    EXPECT_EQ(EasyLogger::FloatText(c.value), c.text) << c.text;
}

}  // namespace
