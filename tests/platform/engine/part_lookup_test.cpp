/*
 * Looks up objects and components by a slash-separated path below a root, and checks which failed
 * lookups leave an error line. The fixture builds a card holding Txt_Name, which in turn holds
 * UpgradeLevel; both children carry a Text and neither an Image. The log is captured around the
 * lookups, so the number of lines counts as a result beside the returned pointer.
 */
#include "platform/engine/part_lookup.h"

#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;

class PartLookupTest : public TestWorld {
 protected:
  void SetUp() override {
    card = GameObject::Create("Card");
    GameObject* name = GameObject::Create("Txt_Name", card);
    name->AddComponent<engine::Text>();
    GameObject::Create("UpgradeLevel", name)->AddComponent<engine::Text>();
  }
  GameObject* card = nullptr;
};

TEST_F(PartLookupTest, FindsByExactPathAndNamesWhatIsMissing) {
  struct Case {
    std::string path;
    bool found;
    std::string error;  // empty: no line
  };
  const std::vector<Case> cases = {
      {"Txt_Name", true, ""},
      {"Txt_Name/UpgradeLevel", true, ""},
      // A path is exact: a deeper object of that name is not taken for a direct child.
      {"UpgradeLevel", false, "Missing part: no object \"Card/UpgradeLevel\""},
      {"Txt_Name/Txt_After", false, "Missing part: no object \"Card/Txt_Name/Txt_After\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each case keeps one case's error out of the next one's count.
    engine::LogCapture capture;
    EXPECT_EQ(engine::ComponentAt<engine::Text>(card, c.path) != nullptr, c.found);
    if (c.error.empty()) {
      EXPECT_TRUE(capture.Errors().empty());
    } else {
      // Ends the test on a wrong count, because the next line indexes the first entry.
      ASSERT_EQ(capture.Errors().size(), 1u);
      EXPECT_NE(capture.Errors()[0].find(c.error), std::string::npos) << capture.Errors()[0];
    }
  }
}

TEST_F(PartLookupTest, AnObjectWithoutTheComponentIsReportedAndALostRootIsNot) {
  engine::LogCapture capture;
  EXPECT_EQ(engine::ComponentAt<engine::Image>(card, "Txt_Name"), nullptr);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("\"Card/Txt_Name\" has no engine::Image"), std::string::npos)
      << capture.Errors()[0];

  // Drops the line left by the Image lookup, so the closing check speaks only for the four lookups
  // below.
  capture.Clear();
  EXPECT_EQ(engine::PartAt(nullptr, "Txt_Name"), nullptr);
  EXPECT_FALSE(engine::ComponentRefAt<engine::Text>(nullptr, "Txt_Name"));
  // A part a layout may leave out is looked up without a line.
  EXPECT_FALSE(engine::OptionalComponentRefAt<engine::Button>(card, "Button2"));
  EXPECT_TRUE(engine::OptionalComponentRefAt<engine::Text>(card, "Txt_Name"));
  EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
