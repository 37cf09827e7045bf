// The boot's wiring of the layers, in process: what each hook reaches once it is installed.
#include "app/layer_wiring.h"

#include <gtest/gtest.h>

#include "battlefield/player_property.h"
#include "frame/time_manager.h"
#include "platform/engine/log.h"
#include "profile/statistics.h"
#include "ui/chapter_end_view.h"

namespace {

using dispeller::PlayerProperty;
using dispeller::Statistics;

class LayerWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { dispeller::WireLayers(); }
  // The hooks and both singletons live for the whole process, so the run is ended on each and the
  // layers are wired again. Without this the hook that the first test empties and the level that
  // the second sets would still be there afterwards.
  void TearDown() override {
    PlayerProperty::Instance().OnGameEnd();
    Statistics::OnGameEnd();
    dispeller::WireLayers();
  }
};

TEST_F(LayerWiringTest, EveryHookIsInstalledAndAnEmptyOneIsNamed) {
  engine::LogCapture capture;
  EXPECT_EQ(dispeller::ReportEmptyHooks(), 0);
  EXPECT_TRUE(capture.Errors().empty());

  // The same capture was empty until here, so exactly one error must come from this single emptied
  // hook.
  dispeller::TimeManager::SetAnimationSpeed = nullptr;
  EXPECT_EQ(dispeller::ReportEmptyHooks(), 1);
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("层间钩子未连接：TimeManager::SetAnimationSpeed"),
            std::string::npos);
}

TEST_F(LayerWiringTest, TheEndOfRunFiguresTakeTheHerosLevel) {
  PlayerProperty::Instance().Level = 7;
  // 65.5 seconds are one minute and 5.5 seconds: the float keeps the half, while the text drops it
  // and reads "01 : 05".
  dispeller::TimeManager::time = 65.5f;
  Statistics::UpdateData();
  EXPECT_EQ(Statistics::Instance().EndLevel, 7);
  EXPECT_FLOAT_EQ(Statistics::Instance().SurvivalTime, 65.5f);
  EXPECT_EQ(Statistics::Instance().SurvivalTimeStr, "01 : 05");
  dispeller::TimeManager::time = 0;
}

TEST_F(LayerWiringTest, TheEndScreensRevivalWithoutAHeroIsAnErrorLine) {
  engine::LogCapture capture;
  // Stops the test if the hook is empty, since the next line calls it.
  ASSERT_TRUE(dispeller::ChapterEndView::RebirthHero);
  dispeller::ChapterEndView::RebirthHero();
  EXPECT_TRUE(capture.Contains("复活失败：没有可复活的英雄"));
}

}  // namespace
