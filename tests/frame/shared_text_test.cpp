/*
 * Checks that a shared text keeps its own copy of what it was given and that equal texts share one
 * stored string.
 */
#include "frame/shared_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dispeller::SharedText;

TEST(SharedText, ReadsTheTextItWasGivenLongAfterTheSourceIsGone) {
  SharedText name;
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(name, "");
  {
    std::string source = "flyStrong_12";
    name = source;
    source.assign("overwritten and longer than any small-string buffer");
  }
  EXPECT_EQ(name.str(), "flyStrong_12");
  EXPECT_EQ(name.substr(name.find('_') + 1), "12");
  EXPECT_TRUE(name.starts_with("fly"));

  const SharedText same(std::string("flyStrong_") + "12");
  // A prefix of the other text, so equality has to look at the whole of it.
  const SharedText other("flyStrong_1");
  EXPECT_EQ(name, same);
  EXPECT_FALSE(name == other);
  EXPECT_EQ(&name.str(), &same.str());  // one copy of each distinct text
  EXPECT_EQ("family " + name, "family flyStrong_12");
}

}  // namespace
