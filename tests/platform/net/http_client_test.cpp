// The libcurl client: answers reach the main thread in a later frame, TLS peers must prove who
// they are, oversized answers fail, and log lines show addresses without secrets.
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/engine/log.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::LoopbackServer;
using testing_support::StepFramesUntil;

// Sends the request, then steps frames until the callback has stored a copy of the response. The
// result is empty if the callback never ran while frames were stepped. A failed transfer still
// yields a response, with transportOk false, so callers check both. When answeredOn is given, it
// receives the id of the thread that ran the callback.
std::optional<HttpResponse> Exchange(HttpRequest request, std::thread::id* answeredOn = nullptr) {
  std::optional<HttpResponse> answer;
  HttpClient::Instance().Send(std::move(request), [&](const HttpResponse& response) {
    answer = response;
    if (answeredOn) *answeredOn = std::this_thread::get_id();
  });
  // No frame has been stepped yet, so an answer already present here would have bypassed frame
  // delivery.
  EXPECT_FALSE(answer) << "never inside Send";
  EXPECT_TRUE(StepFramesUntil([&] { return answer.has_value(); }));
  return answer;
}

class HttpClientTest : public TestWorld {};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadWithStatusAndBody) {
  LoopbackServer server;
  server.Route("/echo", [](const httplib::Request& request, httplib::Response& response) {
    // The reply encodes what arrived: a request sent with another method gets 404 instead of 201,
    // and the body joins the received body and header, giving "数据|yes".
    response.status = request.method == "POST" ? 201 : 404;
    response.set_content(request.body + "|" + request.get_header_value("X-Test"), "text/plain");
  });
  server.Start();
  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  request.url = server.Url("/echo");
  request.headers = {{"X-Test", "yes"}};
  request.body = "数据";
  std::thread::id answeredOn;
  auto answer = Exchange(request, &answeredOn);
  ASSERT_TRUE(answer && answer->transportOk) << (answer ? answer->error : "");
  EXPECT_EQ(answer->status, 201);
  EXPECT_EQ(answer->body, "数据|yes");
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, AnAnswerLargerThanTheLimitFails) {
  LoopbackServer server;
  server.Route("/big", [](const httplib::Request&, httplib::Response& response) {
    // One byte over the limit is the smallest body that has to fail.
    response.set_content(std::string(HttpClient::kMaxBodyBytes + 1, 'x'), "text/plain");
  });
  server.Start();
  HttpRequest request;
  request.url = server.Url("/big");
  auto answer = Exchange(request);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  EXPECT_NE(answer->error.find("larger than"), std::string::npos) << answer->error;
}

// A self-signed certificate for 127.0.0.1, made for the test.
struct SelfSigned {
  // Owns the key and the certificate until destruction, so it has to be declared before the server
  // that uses them.
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SelfSigned() {
    key = EVP_RSA_gen(2048);
    cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed. Signing comes last because
    // the signature covers all the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

TEST_F(HttpClientTest, ATlsPeerWithoutATrustedCertificateIsRefused) {
  SelfSigned identity;
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  // Atomic because the handler sets it on a server thread while the test reads it on its own.
  std::atomic<bool> reached{false};
  server.Post("/event/google_iap/", [&](const httplib::Request&, httplib::Response& response) {
    reached = true;
    response.set_content(R"({"status":0})", "application/json");
  });
  // Binding first makes the port known before the URL is built; listen_after_bind blocks, so it
  // gets its own thread.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  request.url = "https://127.0.0.1:" + std::to_string(port) + "/event/google_iap/";
  request.body = "{}";
  auto answer = Exchange(request);
  // Stop and join come before the assertions: a failed ASSERT returns at once, and destroying a
  // thread that is still joinable terminates the program.
  server.stop();
  thread.join();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  EXPECT_FALSE(reached) << "the request must not be sent to an unverified peer";
}

TEST(HttpUrl, LogLinesShowNoUserInfoOrQueryAndPartsAreEscaped) {
  // User info, query and fragment are dropped, while scheme, host, port and path stay.
  EXPECT_EQ(
      platform::LoggableUrl("https://user:pw@verify.example.com:8443/event/google_iap/?t=1#x"),
      "https://verify.example.com:8443/event/google_iap/");
  EXPECT_EQ(platform::LoggableUrl("http://127.0.0.1:80/a"), "http://127.0.0.1:80/a");
  EXPECT_EQ(platform::EscapeUrlPart("a b/c?d=e&f#g{0}~-._"),
            "a%20b%2Fc%3Fd%3De%26f%23g%7B0%7D~-._");
  // Escaping works on UTF-8 bytes, so this one character becomes three escapes.
  EXPECT_EQ(platform::EscapeUrlPart("中"), "%E4%B8%AD");
}

}  // namespace
