// Program runs of the player-facing choices: the language on screen, settings kept across a
// restart, a level-up choice played with a controller alone, and the chapter choice.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"
#include "support/program_run.h"
#include "support/run_log.h"
#include "support/save_file.h"

using testing_support::Find;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::ReadLog;
using testing_support::RunProgram;
using testing_support::ReadSave;
using testing_support::TempFolder;

namespace {

// Writes one JSON event per line. The file name is fixed, so a second script in the same folder
// takes the place of the first: run the game with one script before writing the next.
std::filesystem::path WriteScript(const TempFolder& folder, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return folder.Write("input.jsonl", text);
}

/// The labels a --texts file lists: object path → text.
std::map<std::string, std::string> ReadLabels(const std::filesystem::path& file) {
  std::map<std::string, std::string> labels;
  std::istringstream in(ReadFile(file));
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    // Objects that share a path share one entry, and the line read last wins. Callers that look at
    // repeated items therefore see only the final one.
    labels[entry["path"].get<std::string>()] = entry["text"].get<std::string>();
  }
  return labels;
}

/// The text of the first label whose path ends with `suffix`; empty when none.
std::string LabelEndingWith(const std::map<std::string, std::string>& labels,
                            const std::string& suffix) {
  // The map is ordered by path, so "first" means first in alphabetical order, not on screen. A
  // suffix should be long enough to fit one object only: "Btn_Start/Text" rather than "Text".
  for (const auto& [path, text] : labels)
    if (path.ends_with(suffix)) return text;
  return {};
}

// Runs that are given the same folder share its profile and settings, which is how the tests below
// play a restart. The log path is shared too, so read the log of one run before starting another.
std::string RunGame(const TempFolder& data, const std::string& arguments) {
  auto result = RunProgram("--headless --data-dir " + Quote(data.Path().string()) + " --log " +
                           Quote((data / "run.log").string()) + " " + arguments);
  // ASSERT macros return without a value and cannot be used in a function that returns a string,
  // so a failed run is reported here and the caller goes on.
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  return result.output;
}

}  // namespace

TEST(LanguageRun, TheLangOptionChoosesTheLanguageOfEveryLabel) {
  struct Case {
    const char* lang;
    const char* start;
    const char* reset;
    const char* battleTab;
  } cases[] = {
      {"zh", "开始游戏", "重置进度", "战斗"},
      {"en", "Start", "Reset progress", "Battle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // A new folder for each language, so that nothing stored by the first run can decide the
    // language of the second.
    TempFolder data;
    // Both numbers are 12: the labels are written at the last frame of the run.
    RunGame(data, "--frames 12 --lang " + std::string(c.lang) +
                      " --texts 12:" + Quote((data / "labels.jsonl").string()));
    auto labels = ReadLabels(data / "labels.jsonl");
    EXPECT_EQ(LabelEndingWith(labels, "Btn_Start/Text"), c.start);
    EXPECT_EQ(LabelEndingWith(labels, "Btn_Reset/Text"), c.reset);
    EXPECT_EQ(LabelEndingWith(labels, "Tab_Battle/Text"), c.battleTab);
    // The quoted chapter title is the same in both languages.
    EXPECT_EQ(LabelEndingWith(labels, "Txt_ChapterName"), "CHAPTER 1");
    // No label shows a key of the string tables instead of its text.
    const nlohmann::json keys =
        nlohmann::json::parse(ReadFile(DISPELLER_SOURCE_DIR "/assets/Strings/zh.json"));
    for (const auto& [path, text] : labels) EXPECT_FALSE(keys.contains(text)) << path;
  }
}

TEST(SettingsRun, ChangedSettingsSurviveARestart) {
  TempFolder data;
  // Chinese system; the language button goes follow-system → 中文 → English.
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Settings"})",
                                   R"({"frame":60,"type":"click","target":"Btn_Language"})",
                                   R"({"frame":62,"type":"click","target":"Btn_Language"})",
                                   R"({"frame":64,"type":"click","target":"Btn_MusicDown"})",
                                   R"({"frame":66,"type":"click","target":"Btn_DamageNumbers"})"});
  RunGame(data, "--frames 80 --lang zh --input " + Quote(script.string()) +
                    " --texts 70:" + Quote((data / "first.jsonl").string()));
  auto first = ReadLabels(data / "first.jsonl");
  // The view was opened in Chinese at frame 20 and the language changed at 60 and 62, so an
  // English title at frame 70 shows that a view already open takes on the new language.
  EXPECT_EQ(LabelEndingWith(first, "Title/Text"), "Settings");
  EXPECT_EQ(LabelEndingWith(first, "Btn_Language/Text"), "English");

  // This script only opens the settings and changes nothing, so whatever the second run shows must
  // have come from disk.
  auto reopen = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Settings"})"});
  RunGame(data, "--frames 70 --lang zh --input " + Quote(reopen.string()) +
                    " --texts 10:" + Quote((data / "home.jsonl").string()) +
                    " --texts 60:" + Quote((data / "again.jsonl").string()));
  // The run was again started with `--lang zh`, yet the home screen is English by frame 10: the
  // stored choice goes before the option. The option decides in the language test above, where the
  // player has chosen nothing.
  EXPECT_EQ(LabelEndingWith(ReadLabels(data / "home.jsonl"), "Btn_Start/Text"), "Start");
  auto again = ReadLabels(data / "again.jsonl");
  // One click on the music button leaves 90, while the effects volume, which nobody touched, still
  // reads 100.
  EXPECT_EQ(LabelEndingWith(again, "Txt_MusicValue"), "90 %");
  EXPECT_EQ(LabelEndingWith(again, "Txt_EffectsValue"), "100 %");
  EXPECT_EQ(LabelEndingWith(again, "Btn_DamageNumbers/Text"), "Off");
  EXPECT_EQ(LabelEndingWith(again, "Btn_Language/Text"), "English");

  // Stored under the game's own keys, beside whatever the services keep.
  nlohmann::json prefs = nlohmann::json::parse(ReadFile(data / "prefs.json"));
  // The stored forms differ from the labels: a language code instead of "English", a plain number
  // instead of "90 %", and 0 instead of "Off".
  EXPECT_EQ(prefs["Settings.Language"], "en") << prefs.dump();
  EXPECT_EQ(prefs["Settings.MusicVolume"], 90) << prefs.dump();
  EXPECT_EQ(prefs["Settings.DamageNumbers"], 0) << prefs.dump();
}

TEST(ControllerRun, AScriptedControllerPlaysALevelUpChoiceToTheEnd) {
  // In the script, "key" with B is the keyboard key, pressed at 300 to bring up the choice;
  // "button" with A is the controller's. The choice then has 140 frames to appear before the first
  // button press meant for it.
  TempFolder data;
  // No pointer at all: A shows the focus, A presses; the D-pad moves to the OK button.
  auto script = WriteScript(data, {R"({"frame":15,"type":"controller","event":"added"})",
                                   R"({"frame":20,"type":"button","button":"A"})",
                                   R"({"frame":22,"type":"button","button":"A"})",
                                   R"({"frame":300,"type":"key","key":"B"})",
                                   R"({"frame":440,"type":"button","button":"A"})",
                                   R"({"frame":445,"type":"button","button":"A"})",
                                   R"({"frame":450,"type":"button","button":"DPadDown"})",
                                   R"({"frame":455,"type":"button","button":"DPadRight"})",
                                   R"({"frame":460,"type":"button","button":"A"})"});
  RunGame(data, "--debug --frames 480 --input " + Quote(script.string()));
  auto log = ReadLog(data / "run.log");
  int run = Find(log, "新创建界面：GamingView");
  ASSERT_GE(run, 0) << "the start button was not pressed";
  // Each search starts at the line found before it, so the run, the choice and the new weapon must
  // appear in this order; a match from earlier in the log would not do.
  int choice = Find(log, "新创建界面：SelectSkillView", run);
  ASSERT_GE(choice, 0);
  int chosen = Find(log, "EquipmentItems : 2", choice);
  ASSERT_GE(chosen, 0) << "no second weapon was taken";
  // 460 is the frame of the last A press, so it was the OK button that took the weapon and not one
  // of the presses before it.
  EXPECT_EQ(log[chosen].frame, 460);
  EXPECT_GE(Find(log, "恢复暂停", chosen), 0) << "the game clock did not run again";
}

TEST(ControllerRun, RemovingTheControllerDuringARunOpensThePauseMenu) {
  TempFolder data;
  // The run is started with a click, so the controller does nothing here but get added and
  // removed; its removal alone has to bring up the menu.
  auto script = WriteScript(data, {R"({"frame":15,"type":"controller","event":"added"})",
                                   R"({"frame":20,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":200,"type":"controller","event":"removed"})"});
  RunGame(data, "--frames 230 --input " + Quote(script.string()));
  auto log = ReadLog(data / "run.log");
  int menu = Find(log, "新创建界面：PauseMenuView");
  ASSERT_GE(menu, 0);
  // The menu must open in the very frame of the removal, before the hero goes on without a
  // player's hand on the controls.
  EXPECT_EQ(log[menu].frame, 200);
}

TEST(ChapterRun, ReplayingChapterOneAfterUnlockingThreeKeepsThreeUnlocked) {
  TempFolder data;
  // A run of two frames makes the program write a complete save of its own, which the test then
  // edits instead of building one by hand.
  RunGame(data, "--frames 2");
  nlohmann::json save = ReadSave(data);
  save["Chapter"] = 3;
  // The save is BSON, a binary format. The string below is built from a byte range because zero
  // bytes inside it must not end the text early.
  std::vector<std::uint8_t> bytes = nlohmann::json::to_bson(save);
  data.Write("save.db", std::string(bytes.begin(), bytes.end()));

  // Two clicks step the choice from chapter 3 over 2 to 1. The key at 300 ends the run as a win,
  // and the click at 420 leaves the end screen.
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_ChapterPrev"})",
                                   R"({"frame":22,"type":"click","target":"Btn_ChapterPrev"})",
                                   R"({"frame":30,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":300,"type":"key","key":"Keypad 4"})",
                                   R"({"frame":420,"type":"click","target":"Btn_Continue"})"});
  // The labels are taken around the clicks: 10 is before the first at 20, 25 lies between the
  // second at 22 and the start at 30, and 455 follows the click that leaves the end screen.
  RunGame(data, "--debug --frames 460 --input " + Quote(script.string()) +
                    " --texts 10:" + Quote((data / "before.jsonl").string()) +
                    " --texts 25:" + Quote((data / "chosen.jsonl").string()) +
                    " --texts 455:" + Quote((data / "after.jsonl").string()));
  EXPECT_EQ(LabelEndingWith(ReadLabels(data / "before.jsonl"), "Txt_ChapterName"), "CHAPTER 3");
  EXPECT_EQ(LabelEndingWith(ReadLabels(data / "chosen.jsonl"), "Txt_ChapterName"), "CHAPTER 1");
  auto log = ReadLog(data / "run.log");
  // Stops here if the run was not won, since the checks below only hold after a win.
  ASSERT_GE(Find(log, "游戏结束 : True"), 0);
  // The win of chapter 1 offers chapter 2 next, and the unlocked chapter stays at 3.
  EXPECT_EQ(LabelEndingWith(ReadLabels(data / "after.jsonl"), "Txt_ChapterName"), "CHAPTER 2");
  // Read after the program has ended, so this is the value on disk. Storing the chapter offered
  // next, 2, would have locked chapter 3 again.
  EXPECT_EQ(ReadSave(data)["Chapter"], 3);
}

TEST(SettingsRun, ALanguageChosenInThePauseMenuReachesTheMenuAtOnce) {
  TempFolder data;
  auto script = WriteScript(data, {R"({"frame":20,"type":"click","target":"Btn_Start"})",
                                   R"({"frame":200,"type":"key","key":"Escape"})",
                                   R"({"frame":240,"type":"click","target":"Btn_Settings"})",
                                   R"({"frame":280,"type":"click","target":"Btn_Language"})",
                                   R"({"frame":282,"type":"click","target":"Btn_Language"})",
                                   R"({"frame":284,"type":"click","target":"Btn_Close"})"});
  // Frame 230 falls between the pause at 200 and the settings click at 240, and frame 325 comes
  // after the settings closed at 284. Both lists therefore show the pause menu itself, once before
  // and once after the change.
  RunGame(data, "--frames 330 --lang zh --input " + Quote(script.string()) +
                    " --texts 230:" + Quote((data / "zh.jsonl").string()) +
                    " --texts 325:" + Quote((data / "en.jsonl").string()));
  auto zh = ReadLabels(data / "zh.jsonl");
  auto en = ReadLabels(data / "en.jsonl");
  EXPECT_EQ(LabelEndingWith(zh, "Btn_Resume/Text"), "继续游戏");
  EXPECT_EQ(LabelEndingWith(en, "Btn_Resume/Text"), "Resume");
  // The statistics share one path; the last listed is the sixteenth.
  EXPECT_EQ(LabelEndingWith(zh, "StatItemObj/Txt_Name"), "复活次数");
  EXPECT_EQ(LabelEndingWith(en, "StatItemObj/Txt_Name"), "Revivals");
  // Only the first six characters are compared, as the label may go on after the word. If the
  // label is missing, the empty text gives an empty piece, and the check fails without throwing.
  EXPECT_EQ(LabelEndingWith(en, "Txt_Health").substr(0, 6), "Health");
}
