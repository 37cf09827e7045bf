// Replays: the headless game is deterministic for a seed and an input script. The program logs a
// digest of the battlefield (hero position and hit points, monster count and positions) every N
// frames; two runs of one script must log the same digests, and one short script's digests are
// pinned so that any change to how the game plays is seen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "sturdy_hero_assets.h"
#include "support/program_run.h"
#include "support/run_log.h"

using testing_support::Matching;
using testing_support::Quote;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::TempFolder;

namespace {

// Start the chapter, then steer with the joystick: up and right, then down and left, then let go.
constexpr const char* kScript =
    "{\"frame\":10,\"type\":\"click\",\"target\":\"Btn_Start\"}\n"
    "{\"frame\":150,\"type\":\"press\",\"x\":540,\"y\":1500}\n"
    "{\"frame\":152,\"type\":\"move\",\"x\":700,\"y\":1400}\n"
    "{\"frame\":240,\"type\":\"move\",\"x\":400,\"y\":1650}\n"
    "{\"frame\":330,\"type\":\"release\",\"x\":400,\"y\":1650}\n";

// The digest lines of one headless run of `kScript` on the sturdy-hero copy of the assets.
std::vector<std::string> Digests(uint32_t seed) {
  TempFolder data;
  const auto assets = testing_support::SturdyHeroAssets(data);
  const auto script = data.Write("input.jsonl", kScript);
  const auto result = RunProgram(
      "--headless --frames 420 --digest 60 --seed " + std::to_string(seed) + " --data-dir " +
      Quote(data.Path().string()) + " --assets " + Quote(assets.string()) + " --input " +
      Quote(script.string()) + " --log " + Quote((data / "run.log").string()));
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  const auto log = ReadLog(data / "run.log");
  std::vector<std::string> digests;
  for (const auto* line : Matching(log, "Battlefield digest ")) digests.push_back(line->text);
  return digests;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "    \"" + line + "\",\n";
  return text;
}

TEST(Replay, OneSeedAndScriptPlayTheSameTwiceAndAnotherSeedPlaysOtherwise) {
  const std::vector<std::string> first = Digests(7);
  ASSERT_EQ(first.size(), 7u);  // frames 60, 120, ..., 420
  EXPECT_EQ(Digests(7), first);
  // The digest follows the play: the hero walks and monsters come, so it keeps changing...
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
  // ...and the seed decides where the monsters come from.
  EXPECT_NE(Digests(8), first);
}

// Pinned play. A change that alters how the game plays on purpose (movement, spawning, hits,
// the tables this copy keeps) changes these lines: run this test, check that the change is the
// intended one, and paste the "now" lines it prints over `kPinned`. A change that was not meant
// to alter play must leave them as they are.
TEST(Replay, TheShortScriptPlaysAsPinned) {
  // One line per digest, as the test prints them for pasting.
  // clang-format off
  const std::vector<std::string> kPinned = {
      "Battlefield digest 60: 88201fb960ff6465",
      "Battlefield digest 120: cf8abfe0f941255c",
      "Battlefield digest 180: 2ca9fe76a2e0e753",
      "Battlefield digest 240: 8e51869e0328cffd",
      "Battlefield digest 300: 4601562b5fe75e17",
      "Battlefield digest 360: 957e35d3a845103a",
      "Battlefield digest 420: 99a0692ea0c231ff",
  };
  // clang-format on
  const std::vector<std::string> now = Digests(7);
  EXPECT_EQ(now, kPinned) << "now:\n" << Joined(now);
}

}  // namespace
