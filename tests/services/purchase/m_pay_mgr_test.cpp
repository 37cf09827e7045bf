// The purchase manager with the simulated store and the real receipt check against a loopback
// server, as the debug menu's test purchase runs it.
#include "services/purchase/m_pay_mgr.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "services/m_attribution.h"
#include "services/m_sdk_behaviour.h"
#include "services/purchase/m_payment_verify.h"
#include "services/purchase/m_stub_pay_impl.h"
#include "services/purchase/my_pay_mgr.h"
#include "services/services_fixture.h"
#include "support/loopback_server.h"

namespace Zelk {
namespace {

using testing_support::LoopbackServer;
using testing_support::StepFramesUntil;

// A services component that starts nothing: the manager only needs its routines and ids.
class Host : public MSDKBehaviour {};

// Wires a manager to a host component and one configured product, "gems" at 0.99. No store is
// attached by SetUp, so each test chooses how receipts are judged, or checks what happens without
// a store.
class PayMgrFlow : public ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    // The base SetUp installed a configuration without products; this one must replace it before a
    // store is built from ConfigManager::Instance().iap.
    UseConfig(R"({"bi_name": "dispeller", "libs": {"iap": {"products": [
        {"pay_type": 0, "pay_id": "gems", "pay_price": 0.99}]}}})");
    host = engine::GameObject::Create("SDK")->AddComponent<Host>();
    host->AttrMgr = std::make_shared<MAttributionMgr>();
    host->AttrMgr->Init(nullptr);
    mgr.Init(host);
  }
  void TearDown() override {
    // The store was built with pointers to the manager and the host, so it is dropped before the
    // base class resets the process.
    mgr.SetPayImpl(nullptr);
    // The address is static and would otherwise still point at this test's server.
    MPaymentVerify::VerifyUrl.clear();
    ServicesWorld::TearDown();
  }
  // Seeds the random source so that its next draws (0..99) pass `wanted`, one per draw.
  static void SeedFor(const std::vector<bool>& failures) {
    // Tries seeds from 1 upwards until the draws match. A true entry asks for a failing draw, 0 to
    // 20, which is 21 of the 100 values; {true, true} therefore fits about 4 seeds in 100, and
    // {false, false} about 62.
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      bool all = true;
      for (bool fail : failures) all = all && ((engine::Random::Range(0, 100) <= 20) == fail);
      if (!all) continue;
      // The trial consumed the draws, so the seed is set again to let the code under test receive
      // the same sequence.
      engine::Random::InitState(seed);
      return;
    }
  }
  void AttachStore() {
    // The last argument, true, has receipts checked by the server at VerifyUrl; with false the
    // store draws that verdict itself.
    mgr.SetPayImpl(std::make_unique<MStubPayImpl>(&mgr, host, ConfigManager::Instance().iap, true));
  }

  Host* host = nullptr;
  MyPayMgr mgr;
};

TEST_F(PayMgrFlow, AVerifiedStorePurchaseReachesTheGameWithoutGrantingAnything) {
  LoopbackServer server;
  server.Route("/event/google_iap/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":0})", "application/json");
  });
  server.Start();
  MPaymentVerify::VerifyUrl = server.Url("/event/google_iap/");
  AttachStore();
  SeedFor({true, true});  // draws that would fail the simulated store have no say here
  engine::LogCapture log;

  mgr.Buy("gems", "debug");
  // The server answers in real time on another thread, so frames are stepped until the final log
  // line appears instead of for a fixed count.
  ASSERT_TRUE(StepFramesUntil([&] { return log.Contains("SetProductSuccess gems"); }));
  EXPECT_TRUE(log.Contains("Buy : gems   debug"));
  EXPECT_TRUE(log.Contains("onPaySuccess : gems   debug"));
  EXPECT_TRUE(log.Contains("onVerifySuccess : gems   debug"));
  EXPECT_TRUE(log.Contains("消耗品购买成功"));
  // The request carried the device's preferred id and the configured price.
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  nlohmann::json body = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(body["uid"], platform::DeviceInfo::Current().DeviceUniqueIdentifier());
  EXPECT_EQ(body["uid_type"], "deviceid");
  EXPECT_EQ(body["dollar"].dump(), "0.99");
  EXPECT_EQ(body["app_name"], "dispeller");
  for (const std::string& line : log.Texts()) {
    EXPECT_EQ(line.find("stub-token-"), std::string::npos) << line;
    EXPECT_EQ(line.find("stub-signature-"), std::string::npos) << line;
  }
  // Even after a verified purchase the manager reports no diamonds and no payment for the product;
  // success shows in the log only.
  EXPECT_EQ(mgr.GetDiamondNumByProductId("gems"), 0);
  EXPECT_EQ(mgr.GetPayNumByProductId("gems"), 0.0);
}

TEST_F(PayMgrFlow, ARefusedReceiptShowsThePurchaseFailedTip) {
  LoopbackServer server;
  server.Route("/event/google_iap/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":3})", "application/json");
  });
  server.Start();
  MPaymentVerify::VerifyUrl = server.Url("/event/google_iap/");
  AttachStore();
  engine::LogCapture log;

  mgr.Buy("gems", "");
  // Waiting for the tip first gives the check for a missing success message a point at which the
  // purchase has already ended.
  ASSERT_TRUE(StepFramesUntil([&] { return log.Contains("ShowTip:"); }));
  EXPECT_TRUE(log.Contains("PayVerifyFail"));
  EXPECT_FALSE(log.Contains("消耗品购买成功"));
}

TEST_F(PayMgrFlow, WithoutTheServerTheSimulatedStoreDrawsItsVerdicts) {
  mgr.SetPayImpl(std::make_unique<MStubPayImpl>(&mgr, host, ConfigManager::Instance().iap, false));
  struct Case {
    std::vector<bool> failures;  // the payment draw, then the verification draw
    const char* expected;
  };
  // A failed payment draw ends the purchase, so the first case needs a single draw; the other two
  // get past payment and differ in the verification draw.
  for (const Case& c : {Case{{true}, "PayInvaildProduct"}, Case{{false, true}, "(Stub )"},
                        Case{{false, false}, "onVerifySuccess : gems"}}) {
    SeedFor(c.failures);
    // A new capture for each case keeps earlier lines from matching a later expectation.
    engine::LogCapture log;
    mgr.Buy("gems", "");
    // 61 frames of 1/60 s are about 1.017 s of engine time, within which both verdicts have to
    // arrive.
    Frames(61);
    EXPECT_TRUE(log.Contains(c.expected)) << c.expected;
    // onPaySuccess depends on the payment draw alone, so it is also logged in the case whose
    // verification fails.
    EXPECT_EQ(log.Contains("onPaySuccess"), !c.failures[0]) << c.expected;
  }
}

TEST_F(PayMgrFlow, PurchasesThatCannotStartShowTheirTip) {
  engine::LogCapture log;
  mgr.Buy("gems", "");  // no store attached
  EXPECT_TRUE(log.Contains("PayInitFail"));
  AttachStore();
  mgr.Buy("unknown", "");
  EXPECT_TRUE(log.Contains("PayInvaildProduct"));
  EXPECT_FALSE(mgr.GetProduct("unknown"));
  EXPECT_TRUE(mgr.GetProduct("gems"));
}

TEST_F(PayMgrFlow, AReceiptCheckForAnUnconfiguredProductFailsLater) {
  // Stays empty until the callback runs, which separates "not called yet" from "called with
  // false".
  std::optional<bool> verified;
  mgr.onPaymentVerify("other", MStubPayImpl::SimulatedReceipt("other", 1), "",
                      [&](bool ok, const std::string&) { verified = ok; });
  // Tests that the optional is empty, not that the verdict is false: the callback must not run
  // inside the call.
  EXPECT_FALSE(verified);
  Frames(1);
  // An empty optional does not equal false, so this passes only once the callback has delivered a
  // failure.
  EXPECT_EQ(verified, false);
}

}  // namespace
}  // namespace Zelk
