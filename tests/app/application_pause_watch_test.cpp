/*
 * Checks that focus and minimise changes merge into one paused state, and that the services hear
 * of it once when it starts and once when it ends. The test feeds `Update` by hand and reads the
 * outcome from the captured log.
 */
#include "app/application_pause_watch.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "services/ads/m_ad_mgr.h"
#include "services/sdk.h"
#include "services/services_fixture.h"
#include "ui/rewarded_advert_hooks.h"

namespace {

class PauseWatch : public Zelk::ServicesWorld {
 protected:
  // The hooks are reset before the base class tears down its world, so they do not carry over into
  // the next test.
  void TearDown() override {
    dispeller::UninstallRewardedAdverts();
    Zelk::MAdHooks::Get() = {};
    ServicesWorld::TearDown();
  }
};

TEST_F(PauseWatch, FocusLossAndMinimiseReachTheServicesOncePerChange) {
  Zelk::StartServices();
  Frames(1);
  engine::LogCapture log;
  dispeller::ApplicationPauseWatch watch;
  watch.Update(true, false);   // focused and shown: nothing changes
  watch.Update(false, false);  // focus lost
  watch.Update(false, true);   // then minimised: still paused
  watch.Update(true, true);    // focus back while minimised: still paused
  EXPECT_TRUE(watch.paused());
  watch.Update(true, false);  // restored
  std::vector<std::string> pauses;
  // Other log lines are dropped; `rfind` with position 0 matches at the start of the line and
  // nowhere else.
  for (const std::string& line : log.Texts())
    if (line.rfind("OnApplicationPause:", 0) == 0) pauses.push_back(line);
  EXPECT_EQ(pauses,
            (std::vector<std::string>{"OnApplicationPause: True", "OnApplicationPause: False"}));
}

}  // namespace
