#include "app/input_script.h"

#include <gtest/gtest.h>

#include <string>

using dispeller::InputScript;

TEST(InputScriptParse, FingerOutsideTheIntegerRangeIsRefusedNotWrapped) {
  const struct {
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
    ASSERT_EQ(script.has_value(), c.accepted) << error;
    if (c.accepted) {
      EXPECT_EQ(std::to_string(script->entries().at(0).finger),
                c.finger[0] == '-' ? "0" : c.finger);
    } else {
      EXPECT_EQ(error, "line 1: \"finger\" must be a whole number from 0 to 2147483647");
    }
  }
}
