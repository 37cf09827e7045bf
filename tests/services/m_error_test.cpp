/*
 * Checks how an MError becomes text and how that text appears as a tip on screen. The first tests
 * need no services: they compare GetText for given tables and builds, then the table picked by the
 * current language. The last one starts the debug tips on a bare host and steps frames to follow a
 * tip from showing to hiding, including what happens when a second tip arrives while the first is
 * still up.
 */
#include "services/m_error.h"

#include <gtest/gtest.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/strings.h"
#include "services/m_debug_tips.h"
#include "services/m_sdk_behaviour.h"
#include "services_fixture.h"

namespace Zelk {
namespace {

TEST(MError, TextsInBothLanguagesAndBuilds) {
  // The pattern is the message, then the code and the extra text in brackets; the space after the
  // code stays even without an extra. Debug details are added on a new line, in the development
  // case. Stub shows the unknown-error message in both languages.
  struct Case {
    MError error;
    const std::map<MErrorCode, std::string>* texts;
    bool development;
    std::string expected;
  } cases[] = {
      {MError::From(MErrorCode::AdNotReady), &MError::Text_EN, false, "Ad not ready (AdNotReady )"},
      {MError::From(MErrorCode::AdNotReady).AddExtra("timeout"), &MError::Text_EN, false,
       "Ad not ready (AdNotReady timeout)"},
      {MError::From(MErrorCode::AdNotReady)
           .AddExtra("timeout")
           .AddDebug("Interstitial", "u1", "RIV"),
       &MError::Text_EN, true,
       "Ad not ready (AdNotReady timeout)\n=>(AdNotReady | Interstitial u1 RIV)<="},
      {MError::From(MErrorCode::Stub), &MError::Text_EN, false, "Unknown error (Stub )"},
      {MError::From(MErrorCode::Stub), &MError::Text_ZHCHS, false, "未知错误 (Stub )"},
      {MError::From(MErrorCode::PayInvaildProduct), &MError::Text_ZHCHS, false,
       "商品无效, 请稍后再试 (PayInvaildProduct )"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.GetText(*c.texts, c.development), c.expected);
  }
}

TEST(MError, TheTipsFollowTheLanguageOnScreen) {
  engine::Strings::SetLanguage("en");
  // Compares addresses, so it proves which table is chosen and not merely that the texts agree.
  EXPECT_EQ(&MError::Text(), &MError::Text_EN);
  EXPECT_EQ(MError::From(MErrorCode::AdNotReady).GetText().substr(0, 12), "Ad not ready");
  engine::Strings::SetLanguage("zh");
  EXPECT_EQ(&MError::Text(), &MError::Text_ZHCHS);
  // The language is global, so it is put back for the tests that follow.
  engine::Strings::Reset();
}

class Tips : public ServicesWorld {};

class Host : public MSDKBehaviour {
 public:
  // Left empty so that the test can call MDebug::Init itself, with no other services running.
  void Init(MSdkBuilder*) override {}
};

TEST_F(Tips, ASecondTipReplacesTheFirstAndStaysForTwoSeconds) {
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  MDebug::Init(host);
  MDebugTips* tips = MDebug::Tips();
  ASSERT_TRUE(tips && tips->tipText && tips->cgTips);
  EXPECT_EQ(tips->tipsManager.get()->name, "TipsManager");
  EXPECT_EQ(tips->cgTips.get()->alpha, 0);

  engine::LogCapture log;
  MDebug::ShowTip("first");
  Frames(60);  // 1 s
  MDebug::ShowTip(MError::From(MErrorCode::AdNotReady));
  EXPECT_TRUE(log.Contains("ShowTip:first"));
  // Only the MError tip is logged as an error. The plain text tip is in the log too, but not among
  // the errors.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "ShowTip:" + MError::From(MErrorCode::AdNotReady).GetText());
  EXPECT_EQ(tips->tipText.get()->text, MError::From(MErrorCode::AdNotReady).GetText());
  // The first tip's two seconds have run out by now. If its timer were still active it would have
  // hidden the second tip.
  Frames(90);  // 2.5 s after the first, 1.5 s after the second
  EXPECT_EQ(tips->cgTips.get()->alpha, 1);
  EXPECT_TRUE(tips->isShow);
  // Makes 130 frames since the second tip, about 2.17 s, just past its two seconds.
  Frames(40);
  EXPECT_EQ(tips->cgTips.get()->alpha, 0);
  EXPECT_FALSE(tips->isShow);
}

}  // namespace
}  // namespace Zelk
