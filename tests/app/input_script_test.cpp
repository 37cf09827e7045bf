/*
 * Passes one-line JSON scripts straight to the parser and checks both results of a parse: the
 * optional script and the error text. Messages are compared word for word, so rewording one in the
 * parser fails these tests.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <string>

using dispeller::InputScript;

// The large values would look valid if cut to 32 bits: 4294967296 would become 0 and 22147483648
// would become 672647168.
TEST(InputScriptParse, FingerOutsideTheIntegerRangeIsRefusedNotWrapped) {
  const struct {
    // Kept as text so that spellings such as -0 and 1.0 reach the parser unchanged.
    const char* finger;
    bool accepted;
  } cases[] = {
      {"0", true},
      {"2147483647", true},
      {"-0", true},
      {"-1", false},
      {"2147483648", false},
      {"4294967296", false},
      {"22147483648", false},
      {"18446744073709551615", false},
      {"1.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finger);
    const std::string text =
        std::string(R"({"frame":2,"type":"press","x":0,"y":0,"finger":)") + c.finger + "}";
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    // Must stop the test on a mismatch, because the accepted branch dereferences the script.
    ASSERT_EQ(script.has_value(), c.accepted) << error;
    if (c.accepted) {
      // The one accepted row with a minus sign is -0, which is stored as plain 0.
      EXPECT_EQ(std::to_string(script->entries().at(0).finger),
                c.finger[0] == '-' ? "0" : c.finger);
    } else {
      EXPECT_EQ(error, "line 1: \"finger\" must be a whole number from 0 to 2147483647");
    }
  }
}

TEST(InputScriptParse, ControllerLinesAreReadAndBadOnesNamed) {
  const struct {
    // No row has a "frame", so the accepted ones also show that it may be left out.
    const char* line;
    const char* error;  // empty: accepted
  } cases[] = {
      {R"({"type":"button","button":"A"})", ""},
      {R"({"type":"button","button":"DPadLeft"})", ""},
      {R"({"type":"button","button":"Z"})",
       "line 1: unknown controller button \"Z\" (A, B, X, Y, Back, Start, LeftStick, RightStick, "
       "LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight)"},
      {R"({"type":"axis","axis":"LeftY","value":-1})", ""},
      {R"({"type":"axis","axis":"LeftY","value":1.5})",
       "line 1: axis \"value\" must be from -1 to 1"},
      {R"({"type":"axis","axis":"Up","value":0})",
       "line 1: unknown controller axis \"Up\" (LeftX, LeftY, RightX, RightY)"},
      {R"({"type":"controller","event":"removed"})", ""},
      {R"({"type":"controller"})",
       "line 1: controller needs \"event\": \"added\" or \"removed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(c.line, error);
    EXPECT_EQ(script.has_value(), std::string(c.error).empty());
    // For accepted rows this also checks that the error stays empty.
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto script = InputScript::Parse(R"({"type":"button","button":"Start"})", error);
  ASSERT_TRUE(script);
  // The entry's key is the button name with "Pad " in front.
  EXPECT_EQ(script->entries().at(0).key, "Pad Start");
}
