// Damaged input scripts: the parser never crashes; a bad line is refused with its number and
// the problem, and a script it accepts holds exactly what its lines say.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "fuzz/mutator.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "support/test_world.h"

namespace dispeller {
namespace {

using nlohmann::json;
using Kind = ScriptedInput::Kind;

// Each iteration damages a seed script and parses it, and the outcome picks the checks. An
// accepted script is compared with an independent reading of the same text by ExpectFaithful, then
// a copy is played by ExpectAppliedSafely. A refused one has its error message checked against the
// text's line count. At intervals the same text also goes through a file, where Load must reach
// the same verdict as Parse. LinesOf is the shared notion of a line, so numbering and content
// checks agree.
const int kIterations = fuzz::Iterations(4000);
// Every few iterations the script goes through a file as `--input` reads it.
constexpr int kFileEvery = 20;

const std::vector<std::string>& Seeds() {
  // Static, so the list is built once although the test calls Seeds() twice per iteration. The
  // seeds cover lines without a frame, a blank line, CRLF endings, frames out of order and two
  // entries in one frame.
  static const std::vector<std::string> seeds = {
      R"({"frame":120,"type":"click","target":"Btn_Start"}
{"frame":130,"type":"press","x":540,"y":1500}
{"type":"move","x":600.5,"y":1400,"finger":1}
{"frame":135,"type":"focus","focused":false}
{"frame":140,"type":"release","x":600,"y":1400,"finger":0}

{"frame":200,"type":"key","key":"Keypad 4"}
{"type":"click","target":"Damage/Button1"}
{"frame":900,"type":"quit"}
)",
      "{\"frame\":3,\"type\":\"quit\"}\r\n{\"frame\":1,\"type\":\"key\",\"key\":\"Escape\"}\r\n",
      R"({"frame":2,"type":"press","x":0,"y":0,"finger":2}
{"frame":2,"type":"release","x":0,"y":0,"finger":2})",
      R"({"frame":5,"type":"controller","event":"added"}
{"frame":6,"type":"axis","axis":"LeftX","value":-0.75}
{"frame":7,"type":"button","button":"A"}
{"frame":8,"type":"controller","event":"removed"})"};
  return seeds;
}

std::vector<std::string> ScriptTokens() {
  return {"{",           "}",
          "[",           "]",
          "{\"a\":",     "\"frame\":",
          "\"type\":",   "\"click\"",
          "\"press\"",   "\"move\"",
          "\"release\"", "\"key\"",
          "\"quit\"",    "\"finger\":",
          "\"target\":", "\"x\":",
          "true",        "null",
          "1.5",         "-0",
          "1e999",       "18446744073709551615",
          "\"\\u0000\""};
}

// getline adds no empty line after a final newline, and it keeps the '\r' of a CRLF ending. Blank
// lines stay in the result, so they count towards line numbers.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Checks an accepted script against its lines: one entry per line that is not blank, in frame
// order (file order within a frame), each holding what the line says.
void ExpectFaithful(const InputScript& script, const std::string& text) {
  struct Expected {
    long long frame;
    json line;
  };
  std::vector<Expected> expected;
  // A line without "frame" takes the frame of the line before it, or 1 at the start. In the first
  // seed the move after frame 130 is therefore expected at 130, and the click after the key at
  // 200.
  long long frame = 1;
  for (const std::string& line : LinesOf(text)) {
    if (IsBlank(line)) continue;
    // Throws if the line is not JSON. The test's catch then reports it, since a script with such a
    // line should not have been accepted.
    json parsed = json::parse(line);
    if (parsed.contains("frame")) frame = parsed["frame"].get<long long>();
    expected.push_back({frame, std::move(parsed)});
  }
  // Runs after the frames are inherited, because inheritance follows file order. The sort must be
  // stable: entries are compared by index, so ties have to keep their file order. Frames 3 and 1
  // of the second seed come out as 1, 3.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Expected& a, const Expected& b) { return a.frame < b.frame; });
  // Must be an ASSERT, as the loop indexes entries() by the size of expected.
  ASSERT_EQ(script.entries().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ScriptedInput& entry = script.entries()[i];
    const json& line = expected[i].line;
    const std::string type = line["type"].get<std::string>();
    EXPECT_EQ(entry.frame, expected[i].frame);
    EXPECT_GE(entry.frame, 1);
    switch (entry.kind) {
      case Kind::Click:
        EXPECT_EQ(type, "click");
        EXPECT_FALSE(entry.target.empty());
        EXPECT_EQ(entry.target, line["target"].get<std::string>());
        break;
      case Kind::Press:
      case Kind::Move:
      case Kind::Release:
        EXPECT_EQ(type, entry.kind == Kind::Press  ? "press"
                        : entry.kind == Kind::Move ? "move"
                                                   : "release");
        EXPECT_GE(entry.finger, 0);
        if (line.contains("finger")) {
          // Compares the JSON number itself, not a converted copy: 4294967296 cut down to 0 would
          // show as a mismatch here, while narrowing both sides would hide it.
          EXPECT_TRUE(line["finger"] == entry.finger)
              << "finger " << line["finger"].dump() << " read as " << entry.finger;
        }
        break;
      case Kind::Key:
        EXPECT_EQ(type, "key");
        EXPECT_EQ(entry.key, line["key"].get<std::string>());
        break;
      case Kind::Button:
        EXPECT_EQ(type, "button");
        // Buttons share the key field with keyboard keys and are told apart by the prefix: "A" is
        // stored as "Pad A".
        EXPECT_EQ(entry.key, "Pad " + line["button"].get<std::string>());
        break;
      case Kind::Axis:
        EXPECT_EQ(type, "axis");
        EXPECT_GE(entry.value, -1);
        EXPECT_LE(entry.value, 1);
        break;
      case Kind::Controller:
        EXPECT_EQ(type, "controller");
        break;
      case Kind::Quit:
        EXPECT_EQ(type, "quit");
        break;
      case Kind::Focus:
        EXPECT_EQ(type, "focus");
        EXPECT_EQ(entry.focused, line["focused"].get<bool>());
        break;
    }
  }
}

// A refused script names a line that exists.
void ExpectNamesALine(const std::string& error, const std::string& text) {
  ASSERT_TRUE(error.starts_with("line ")) << error;
  const long long number = std::atoll(error.c_str() + 5);
  EXPECT_GE(number, 1) << error;
  EXPECT_LE(number, static_cast<long long>(LinesOf(text).size())) << error;
  EXPECT_NE(error.find(": "), std::string::npos) << error;
}

// Applied frame by frame in a scene without objects, every click is logged as an error and
// skipped, and the frames holding a quit ask the run to stop.
void ExpectAppliedSafely(InputScript script) {
  // Sets give each distinct frame once and in ascending order, so Apply runs once per frame even
  // when several entries share it. For the undamaged first seed that is 120, 130, 135, 140, 200
  // and 900, with only 900 expected to return true.
  std::set<long long> frames, quitFrames;
  size_t clicks = 0;
  for (const ScriptedInput& entry : script.entries()) {
    frames.insert(entry.frame);
    if (entry.kind == Kind::Quit) quitFrames.insert(entry.frame);
    clicks += entry.kind == Kind::Click ? 1 : 0;
  }
  engine::LogCapture log;
  for (long long frame : frames) EXPECT_EQ(script.Apply(frame), quitFrames.contains(frame));
  size_t skipped = 0;
  for (const std::string& line : log.Errors())
    skipped += line.starts_with("Input script: no active object \"") ? 1 : 0;
  EXPECT_EQ(skipped, clicks);
  // Input state is shared by the whole process; a press whose release was damaged away would
  // otherwise stay held into the next script.
  engine::Input::Reset();
}

class FuzzInputScript : public TestWorld {};

TEST_F(FuzzInputScript, DamagedLinesAreRefusedByNumberAndAcceptedScriptsAreFaithful) {
  fuzz::Mutator mutator(0x1A9F7F11E, ScriptTokens());
  testing_support::TempFolder folder;
  int accepted = 0;
  for (int i = 0; i < kIterations; ++i) {
    const std::string text = mutator.Mutate(Seeds()[static_cast<size_t>(i) % Seeds().size()]);
    // An exception becomes a failure of this iteration, and StopAtFailure below still gets to see
    // the text that caused it.
    try {
      std::string error;
      std::optional<InputScript> script = InputScript::Parse(text, error);
      if (script) {
        ++accepted;
        ExpectFaithful(*script, text);
        ExpectAppliedSafely(*script);
      } else {
        ExpectNamesALine(error, text);
      }
      if (i % kFileEvery == 0) {
        const auto file = folder.Write("input.jsonl", text);
        std::string fileError;
        std::optional<InputScript> loaded = InputScript::Load(file, fileError);
        EXPECT_EQ(loaded.has_value(), script.has_value());
        if (!loaded && !script) {
          // Load puts the option and the path in front of the message that Parse gave for the same
          // text.
          EXPECT_EQ(fileError, "--input: \"" + file.string() + "\" " + error);
        }
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "threw: " << e.what();
    }
    if (fuzz::StopAtFailure(i, text)) break;
  }
  // Both outcomes must occur, otherwise one branch of the loop would pass without having been
  // tried.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kIterations);
}

}  // namespace
}  // namespace dispeller
