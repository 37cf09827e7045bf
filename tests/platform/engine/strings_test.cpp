/*
 * Checks that a text comes from the chosen language's table, and what is returned when the key is
 * not there. The fixture writes two small tables into a temporary folder and makes it the resource
 * root.
 */
#include "platform/engine/strings.h"

#include <gtest/gtest.h>

#include "platform/device/temp_folder.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {
namespace {

class StringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "Strings");
    folder_.Write("Strings/zh.json", R"({"greet": "你好，{0}", "only.zh": "只有中文"})");
    folder_.Write("Strings/en.json", R"({"greet": "Hello, {0}", "broken": 3})");
    Resources::SetRoot(folder_.Path());
    Strings::Reset();
  }
  void TearDown() override {
    // The language and the root are static and outlive the fixture, so both are put back here,
    // before the folder member is destroyed.
    Strings::Reset();
    Resources::SetRoot("assets");
  }
  testing_support::TempFolder folder_;
};

TEST_F(StringsTest, TheLanguageChoosesTheTableAndMissingTextsFallBack) {
  LogCapture capture;
  EXPECT_EQ(Strings::Format("greet", {"Ada"}), "你好，Ada");
  Strings::SetLanguage("en");
  EXPECT_EQ(Strings::Format("greet", {"Ada"}), "Hello, Ada");
  EXPECT_EQ(Strings::Get("only.zh"), "只有中文");  // the default table fills the gap
  // A key found in neither table comes back as its own text.
  EXPECT_EQ(Strings::Get("nowhere"), "nowhere");
  EXPECT_EQ(Strings::Get("nowhere"), "nowhere");
  Strings::SetLanguage("fr");  // unknown: the default language
  EXPECT_EQ(Strings::Language(), "zh");
  // The non-text value and the missing key are each reported once.
  ASSERT_EQ(capture.Errors().size(), 2u);
  EXPECT_NE(capture.Errors()[0].find("\"broken\""), std::string::npos);
  EXPECT_NE(capture.Errors()[1].find("\"nowhere\""), std::string::npos);
}

TEST_F(StringsTest, AKeyedLabelFollowsTheLanguage) {
  Text label;
  label.SetKey("greet");
  EXPECT_EQ(label.text, "你好，{0}");
  Strings::SetLanguage("en");
  // The label kept its key, so it can look the text up again; {0} stays, as no arguments are
  // given.
  label.Localize();
  EXPECT_EQ(label.text, "Hello, {0}");
}

}  // namespace
}  // namespace engine
