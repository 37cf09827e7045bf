#include "ui/rewarded_advert_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/log.h"
#include "ui/chapter_end_view.h"
#include "ui/open_chest_view.h"
#include "ui/select_skill_view.h"

namespace {

using dispeller::ChapterEndView;
using dispeller::OpenChestView;
using dispeller::SelectSkillView;
using Hook = std::function<void(const std::string&, std::function<void()>)>;

struct Use {
  const char* placement;
  Hook* hook;
};

class RewardedAdvertHooksTest : public ::testing::Test {
 protected:
  void TearDown() override { dispeller::UninstallRewardedAdverts(); }
  const std::vector<Use> uses = {{"Rebirth", &ChapterEndView::ShowRewardedAdvert},
                                 {"RandomSkill", &SelectSkillView::ShowRewardedAdvert},
                                 {"GetGoldChest", &OpenChestView::ShowRewardedAdvert}};
};

TEST_F(RewardedAdvertHooksTest, EachUseReachesTheAdvertAndPaysOnlyWhenItPays) {
  std::string asked;
  bool advertPays = false;
  dispeller::InstallRewardedAdverts(
      [&](const std::string& placement, std::function<void()> reward) {
        asked = placement;
        if (advertPays) reward();
        return advertPays;
      });
  for (const Use& use : uses) {
    for (bool pays : {true, false}) {
      SCOPED_TRACE(std::string(use.placement) + (pays ? " paid" : " not shown"));
      ASSERT_TRUE(*use.hook);
      advertPays = pays;
      engine::LogCapture capture;
      int rewards = 0;
      (*use.hook)(use.placement, [&] { ++rewards; });
      EXPECT_EQ(asked, use.placement);
      EXPECT_EQ(rewards, pays ? 1 : 0);
      EXPECT_EQ(capture.Contains(std::string("激励广告没有播放，奖励未发放：") + use.placement),
                !pays);
    }
  }
}

TEST_F(RewardedAdvertHooksTest, WithoutAdvertsNothingIsPaidAndUninstallClears) {
  dispeller::InstallRewardedAdverts(nullptr);
  engine::LogCapture capture;
  int rewards = 0;
  SelectSkillView::ShowRewardedAdvert("RandomSkill", [&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(capture.Contains("激励广告无法播放：没有广告服务 RandomSkill"));
  dispeller::UninstallRewardedAdverts();
  for (const Use& use : uses) EXPECT_FALSE(*use.hook) << use.placement;
}

}  // namespace
