// Receipt verification against a loopback server: only a JSON answer with the number 0 as its
// status verifies, every other outcome fails with one error line, and the secrets of a receipt
// never reach the log.
#include "services/purchase/m_payment_verify.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/log.h"
#include "services/purchase/m_stub_pay_impl.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

namespace Zelk {
namespace {

using testing_support::LoopbackServer;
using testing_support::StepFramesUntil;

constexpr const char* kPath = "/event/google_iap/";

// Builds the same request on each call from simulated receipt number 7. The secrets searched for
// in the log come from that receipt, so changing the 7 means changing the literals in
// ExpectNoSecretLogged too.
GoogleIap Request() {
  std::string error;
  std::optional<GoogleIap> request = GoogleIap::FromReceipt(
      "dispeller", "gaid-1", "gaid", 0.99f, MStubPayImpl::SimulatedReceipt("gem_pack", 7), error);
  EXPECT_TRUE(request) << error;
  // Falls back to a default request so that a refused receipt is reported as a failed check
  // instead of dereferencing an empty optional.
  return request.value_or(GoogleIap{});
}

// What the callback delivered; `verified` stays empty until it has run.
struct Outcome {
  std::optional<bool> verified;
  std::string productId;
};

// Posts the sample request and steps frames until the verdict arrives, for at most the 10 s
// default of StepFramesUntil. On a timeout `verified` is still empty, so comparing it with true or
// false fails as well.
Outcome Verify(const std::string& url) {
  Outcome outcome;
  MPaymentVerify::PostGoogleIap(url, Request(), [&](bool verified, const std::string& id) {
    outcome.verified = verified;
    outcome.productId = id;
  });
  // Never inside the call: the verdict always comes in a later frame.
  EXPECT_FALSE(outcome.verified.has_value());
  EXPECT_TRUE(StepFramesUntil([&] { return outcome.verified.has_value(); }));
  return outcome;
}

class PaymentVerify : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Short enough that the 1500 ms answer below misses it, and far below the 10 s that Verify
    // waits, so the timeout is seen as a verdict.
    MPaymentVerify::TimeoutSeconds = 0.4;
  }
  void TearDown() override {
    // The timeout is static, so the short value is replaced here instead of being left for later
    // tests.
    MPaymentVerify::TimeoutSeconds = 15;
    TestWorld::TearDown();
  }

  void ExpectNoSecretLogged(const engine::LogCapture& log) {
    // Rebuilt to obtain the signature to search for; this works because Request gives the same
    // values each time.
    GoogleIap request = Request();
    for (const std::string& line : log.Texts()) {
      EXPECT_EQ(line.find(request.signature), std::string::npos) << line;
      EXPECT_EQ(line.find("stub-token-7"), std::string::npos) << line;
      EXPECT_EQ(line.find("GPA.0000-STUB-7"), std::string::npos) << line;
    }
  }
};

// One server reply and the verdict it should lead to; a delayMs of 0 answers at once.
struct Answer {
  const char* name;
  int httpStatus;
  const char* body;
  int delayMs;
  bool verified;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Answer's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

// PaymentVerify already derives from ::testing::Test, so only the parameter interface is added.
class PaymentVerifyAnswers : public PaymentVerify, public ::testing::WithParamInterface<Answer> {};

TEST_P(PaymentVerifyAnswers, OnlyTheNumberZeroVerifies) {
  const Answer& answer = GetParam();
  LoopbackServer server;
  server.Route(kPath, [&](const httplib::Request&, httplib::Response& response) {
    // Sleeps on the server's side while the test thread keeps stepping frames, so the client's own
    // timeout ends the wait.
    if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
    response.status = answer.httpStatus;
    response.set_content(answer.body, "application/json");
  });
  server.Start();
  engine::LogCapture log;

  Outcome outcome = Verify(server.Url(kPath));
  EXPECT_EQ(outcome.verified, answer.verified);
  EXPECT_EQ(outcome.productId, "gem_pack");
  std::vector<std::string> errors = log.Errors();
  if (answer.verified) {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(log.Contains("GoogleIap Validator Success ! "));
  } else {
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(errors[0].rfind("GoogleIap Validator Fail ! ", 0), 0u) << errors[0];
  }
  // The request went out over libcurl.
  EXPECT_TRUE(log.Contains("libcurl/"));
  ExpectNoSecretLogged(log);
}

// A body with status 0 is not enough by itself: the same body fails with HTTP 500 or when it comes
// too late, and the text "0" is not the number 0. The names become part of the test names, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, PaymentVerifyAnswers,
    ::testing::Values(Answer{"StatusZero", 200, R"({"status":0})", 0, true},
                      Answer{"StatusZeroAsText", 200, R"({"status":"0"})", 0, false},
                      Answer{"StatusOne", 200, R"({"status":1})", 0, false},
                      Answer{"ServerError", 500, R"({"status":0})", 0, false},
                      Answer{"NotJson", 200, "<html>ok</html>", 0, false},
                      Answer{"NoStatus", 200, R"({"ok":true})", 0, false},
                      Answer{"SlowerThanTheTimeout", 200, R"({"status":0})", 1500, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentVerify, ClosedPortFailsWithOneLine) {
  engine::LogCapture log;
  // The port was bound and released again, so the connection finds no listener and the failure is
  // "no answer" instead of a bad reply.
  Outcome outcome =
      Verify("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + kPath);
  EXPECT_EQ(outcome.verified, false);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("no answer"), std::string::npos) << log.Errors()[0];
}

TEST_F(PaymentVerify, PostsTheNineFieldsInOrderAsJson) {
  LoopbackServer server;
  server.Route(kPath, [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":0})", "application/json");
  });
  server.Start();
  Verify(server.Url(kPath));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].contentType, "application/json");
  // ordered_json keeps the keys as they were sent; plain json would sort them and put "_sender"
  // first, hiding the real order.
  nlohmann::ordered_json body = nlohmann::ordered_json::parse(requests[0].body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "productid", "signature", "message",
                                            "_sender", "app_name", "uid", "uid_type", "dollar"}));
  EXPECT_EQ(body["result"], "successed");
  EXPECT_EQ(body["_sender"], "GoogleIABHelp");
  EXPECT_EQ(body["productid"], "gem_pack");
  EXPECT_EQ(body["uid_type"], "gaid");
  EXPECT_TRUE(body["dollar"].is_number());
  // The price starts as the float 0.99f, which widened to double would print as
  // 0.9900000095367432; the text check makes sure that the short decimal form is sent.
  EXPECT_EQ(body["dollar"].dump(), "0.99");
}

TEST_F(PaymentVerify, AddressesThatMayNotCarryReceiptsAreRefused) {
  struct Case {
    const char* url;
    bool refused;
  };
  for (Case c : {Case{"https://verify.example.com/event/google_iap/", false},
                 Case{"HTTPS://verify.example.com/event/google_iap/", false},
                 Case{"http://127.0.0.1:8080/event/google_iap/", false},
                 Case{"http://localhost/event/google_iap/", false},
                 Case{"http://[::1]:81/event/google_iap/", false},
                 Case{"http://verify.example.com/event/google_iap/", true},
                 Case{"http://127.0.0.1.evil.example/event/google_iap/", true},
                 Case{"http://127.0.0.1@evil.example/", true}, Case{"ftp://127.0.0.1/", true},
                 Case{"", true}}) {
    // RefusalOf returns the reason as text, and an empty string means that the address is
    // accepted.
    EXPECT_EQ(!MPaymentVerify::RefusalOf(c.url).empty(), c.refused) << c.url;
  }
  engine::LogCapture log;
  // A refused address still reports through the callback in a later frame, as Verify checks, and
  // logs one error.
  Outcome outcome = Verify("http://verify.example.com/event/google_iap/");
  EXPECT_EQ(outcome.verified, false);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(VerifyUrlSetting, TheEnvironmentOverridesTheConfiguration) {
  // Stands in for the environment lookup: it answers for the one setting name and returns nothing
  // for others, so the machine's real variables play no part. The value is captured by copy
  // because the returned function outlives this call.
  auto environment = [](std::optional<std::string> value) {
    return [value](const char* name) -> std::optional<std::string> {
      if (std::string(name) == MPaymentVerify::kVerifyUrlSetting) return value;
      return std::nullopt;
    };
  };
  MPaymentVerify::UseVerifyUrlSetting("https://config.example/event/google_iap/",
                                      environment("https://env.example/event/google_iap/"));
  EXPECT_EQ(MPaymentVerify::VerifyUrl, "https://env.example/event/google_iap/");
  // The second call must also replace the address that the first one stored, not just fill an
  // empty one.
  MPaymentVerify::UseVerifyUrlSetting("https://config.example/event/google_iap/",
                                      environment(std::nullopt));
  EXPECT_EQ(MPaymentVerify::VerifyUrl, "https://config.example/event/google_iap/");
  // This test has no fixture to clear the static address for it.
  MPaymentVerify::VerifyUrl.clear();
}

}  // namespace
}  // namespace Zelk
