/*
 * Checks how a store receipt becomes a verification request. A receipt is JSON whose "Payload" is
 * itself JSON text, and that payload holds the purchase data as a further JSON string beside its
 * signature. The tests build these layers from the inside out, then check the fields of the
 * finished request, its log form, and the refusal of receipts that break at one of the layers.
 */
#include "services/purchase/google_iap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Zelk {
namespace {

std::string Receipt(const std::string& payload) {
  return nlohmann::json{{"Store", "GooglePlay"}, {"Payload", payload}}.dump();
}

TEST(GoogleIap, TakesTheProductAndTheWholePurchaseDataFromTheReceipt) {
  const std::string purchase = R"({"orderId":"GPA.1","productId":"gems_10","purchaseToken":"t"})";
  // Dumping the payload escapes the purchase text into a string, so the parser has to decode three
  // times to reach "productId".
  const std::string payload = nlohmann::json{{"json", purchase}, {"signature", "c2ln"}}.dump();
  std::string error;
  auto request =
      GoogleIap::FromReceipt("dispeller", "u1", "userid", 1.99f, Receipt(payload), error);
  ASSERT_TRUE(request) << error;
  EXPECT_EQ(request->productid, "gems_10");
  // The purchase data is forwarded as the text found in the receipt, not reduced to the fields
  // read from it.
  EXPECT_EQ(request->message, purchase);
  EXPECT_EQ(request->signature, "c2ln");
  EXPECT_EQ(request->result, "successed");
  EXPECT_EQ(request->_sender, "GoogleIABHelp");
  EXPECT_EQ(request->app_name, "dispeller");
  EXPECT_EQ(request->uid, "u1");
  EXPECT_EQ(request->uid_type, "userid");
  // The log form keeps the product but shows the secrets only as digests.
  const std::string logText = request->ToLogText();
  EXPECT_NE(logText.find("gems_10"), std::string::npos);
  EXPECT_EQ(logText.find("GPA.1"), std::string::npos);
  EXPECT_EQ(logText.find("c2ln"), std::string::npos);
}

TEST(GoogleIap, ReceiptsOfAnotherShapeAreRefusedWithAReason) {
  const std::string goodPurchase = R"({"productId":"p"})";
  // The cases go inwards: a broken outer receipt, a broken payload, a missing signature or "json",
  // then purchase data with an absent or numeric product id or that does not parse.
  for (const std::string& receipt :
       {std::string("not json"), std::string("[1,2]"), nlohmann::json{{"Payload", 5}}.dump(),
        Receipt("not json"), Receipt(nlohmann::json{{"json", goodPurchase}}.dump()),
        Receipt(nlohmann::json{{"signature", "s"}}.dump()),
        Receipt(nlohmann::json{{"json", "{}"}, {"signature", "s"}}.dump()),
        Receipt(nlohmann::json{{"json", R"({"productId":7})"}, {"signature", "s"}}.dump()),
        Receipt(nlohmann::json{{"json", "[[[["}, {"signature", "s"}}.dump())}) {
    // Declared inside the loop so that a reason left by an earlier receipt cannot satisfy the
    // check for this one.
    std::string error;
    EXPECT_FALSE(GoogleIap::FromReceipt("a", "u", "userid", 1, receipt, error)) << receipt;
    EXPECT_FALSE(error.empty()) << receipt;
  }
}

}  // namespace
}  // namespace Zelk
