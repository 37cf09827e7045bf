/*
 * Loads the services configuration from plain or encrypted JSON into typed records. Instance
 * creates the shared object on first use through FromFile, which passes the text resource to
 * LoadFromText with DefaultPassword; that key must therefore be set before the first Instance call
 * if the resource is encrypted. LoadFromText clears the old state, decrypts, checks and parses,
 * and only then lets Read fill the records, so a failure leaves them empty with the reason in
 * LoadError. Read tolerates bad entries and does not reject the document for them.
 */
#include "services/config_manager.h"

#include <cstdint>

#include "platform/crypto/aes128_ecb.h"
#include "platform/engine/resources.h"
#include "services/m_debug.h"
#include "services/m_tracking_mgr.h"

namespace Zelk {
namespace {

// The holder is built on the first call, so it does not depend on the start-up order of other
// statics. It is empty before first use and after a reset.
std::unique_ptr<ConfigManager>& TheInstance() {
  static std::unique_ptr<ConfigManager> instance;
  return instance;
}

// Text members of the wrong type read as empty, like absent ones.
std::string Text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// The result points into libs, so it is valid only while that document lives unchanged.
const nlohmann::json* Section(const nlohmann::json& libs, const char* key) {
  auto it = libs.find(key);
  if (it == libs.end() || !it->is_object()) return nullptr;
  return &*it;
}

// A whole number that fits 32 bits; none for anything else (1.5, 4294967296, "1").
std::optional<int32_t> Int32(const nlohmann::json& value) {
  // Non-negative whole numbers are parsed as unsigned, so 5 takes this branch and -5 the signed
  // one. Without this test first, 18446744073709551615 would be read as the int64_t -1 and pass
  // the range check.
  if (value.is_number_unsigned()) {
    const uint64_t n = value.get<uint64_t>();
    if (n <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int32_t>(n);
    return std::nullopt;
  }
  if (!value.is_number_integer()) return std::nullopt;
  const int64_t n = value.get<int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

// The product's pay_id for an error line, bounded; "without pay_id" when it has none.
std::string DescribeId(const nlohmann::json& product) {
  constexpr size_t kMaxIdChars = 64;
  if (!product.is_object()) return "(not an object)";
  auto it = product.find("pay_id");
  if (it == product.end() || !it->is_string()) return "(without a text pay_id)";
  std::string id = it->get<std::string>();
  if (id.size() > kMaxIdChars) id = id.substr(0, kMaxIdChars) + "...";
  // Dumping the id as JSON quotes it and escapes control characters, which keeps the log entry on
  // one line. The cut at 64 bytes can split a UTF-8 character; the replace handler substitutes it
  // where the default one would throw.
  return nlohmann::json(id).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The JSON library's default dump throws on invalid UTF-8, and that exception is the whole test.
bool IsValidUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

// The reference holds only until SetInstance or ResetInstance destroys the object. A failed load
// is kept as well, so it is not tried again before a reset.
ConfigManager& ConfigManager::Instance() {
  auto& instance = TheInstance();
  if (!instance) instance = std::make_unique<ConfigManager>(FromFile());
  return *instance;
}

void ConfigManager::SetInstance(ConfigManager config) {
  TheInstance() = std::make_unique<ConfigManager>(std::move(config));
}

void ConfigManager::ResetInstance() { TheInstance().reset(); }

ConfigManager ConfigManager::FromFile() {
  ConfigManager config;
  std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
  // Empty text is stopped here because LoadFromText would take it for encrypted content and report
  // an error.
  if (text && !text->empty()) config.LoadFromText(*text, DefaultPassword);
  return config;
}

ConfigManager ConfigManager::FromText(std::string_view text) {
  ConfigManager config;
  config.LoadFromText(text, DefaultPassword);
  return config;
}

std::optional<std::string> ConfigManager::Decrypt(std::string_view content, std::string_view k) {
  std::optional<std::string> bytes = platform::Base64Decode(content);
  if (!bytes) return std::nullopt;
  return platform::Aes128EcbDecrypt(*bytes, k);
}

std::optional<std::string> ConfigManager::Encrypt(std::string_view content, std::string_view k) {
  std::optional<std::string> bytes = platform::Aes128EcbEncrypt(content, k);
  if (!bytes) return std::nullopt;
  return platform::Base64Encode(*bytes);
}

bool ConfigManager::LoadFromText(std::string_view text, std::string_view password) {
  *this = ConfigManager();
  auto fail = [this](std::string reason) {
    LoadError = std::move(reason);
    MDebug::LogError("ConfigManager:", LoadError, "- the services run with an empty configuration");
    return false;
  };
  std::string plain;
  // The first byte alone decides: "{" is not a Base64 character, so encrypted text cannot start
  // with it. Plain JSON with leading white space would take the encrypted path.
  if (!text.empty() && text.front() == '{') {
    plain = std::string(text);
  } else {
    if (password.size() != 16) {
      return fail("the configuration is encrypted but the key setting " +
                  std::string(kPasswordSetting) + " is missing or not 16 bytes");
    }
    // This extra decoding only separates bad Base64 from a bad key in the message; Decrypt decodes
    // again and returns none for both.
    if (!platform::Base64Decode(text)) return fail("the encrypted configuration is not Base64");
    std::optional<std::string> decrypted = Decrypt(text, password);
    if (!decrypted) {
      return fail("the configuration could not be decrypted (wrong key or damaged data)");
    }
    // A wrong key can by chance leave valid padding, so the text is checked before it is parsed.
    if (!IsValidUtf8(*decrypted)) return fail("the decrypted configuration is not UTF-8 text");
    plain = std::move(*decrypted);
  }
  // The last argument turns exceptions off; bad input comes back as a discarded value.
  nlohmann::json document = nlohmann::json::parse(plain, nullptr, false);
  if (document.is_discarded()) return fail("the configuration is not valid JSON");
  if (!document.is_object()) return fail("the configuration is not a JSON object");
  // Read must run before the move, which takes the contents out of document.
  Read(document);
  JsonNode = std::move(document);
  return true;
}

void ConfigManager::Read(const nlohmann::json& document) {
  basic.Version = Text(document, "version");
  basic.BIName = Text(document, "bi_name");
  basic.Platform = Text(document, "platform");
  basic.GameName = Text(document, "game_name");
  basic.PackageName = Text(document, "package_name");
  basic.SroteID = Text(document, "store_id");
  basic.Email = Text(document, "email");
  basic.InviteName = Text(document, "invite_name");
  basic.AdjustAttribute = Text(document, "adjust_attribute");
  basic.MoneyAttribute = Text(document, "money_attribute");
  // The interval is not read from the document: it is 10 after a successful load and stays 0 in an
  // empty configuration.
  basic.IVInterval = 10;
  if (auto it = document.find("device_list"); it != document.end() && it->is_array()) {
    std::vector<std::string> ids;
    for (const auto& element : *it) {
      if (element.is_string()) ids.push_back(element.get<std::string>());
    }
    // A list that is present but empty still sets the optional; an absent one leaves it unset.
    basic.DebugADIDList = std::move(ids);
  }

  auto libsIt = document.find("libs");
  if (libsIt == document.end() || !libsIt->is_object()) return;
  const nlohmann::json& libs = *libsIt;

  if (const auto* s = Section(libs, "adjust")) {
    // Here and in the sections below, Vaild says only that the section exists; its ids may still
    // be empty.
    adjust.Vaild = true;
    adjust.AppID = Text(*s, "app_id");
    if (auto events = s->find("events"); events != s->end() && events->is_object()) {
      for (const auto& [key, token] : events->items()) {
        if (token.is_string()) {
          adjust.events[key] = token.get<std::string>();
        } else {
          MDebug::LogError("ConfigManager: event token is not a text, skipped:", key);
        }
      }
    }
    adjust.eventKeyList = MTrackingMgr::AllowedParamKeys();
  }
  // The three records share one type, so a single loop can fill them through pointers.
  for (auto [key, record] : {std::pair{"ironsrc", &ironsrc}, std::pair{"facebook", &facebook},
                             std::pair{"admob", &admob}}) {
    if (const auto* s = Section(libs, key)) {
      record->Vaild = true;
      record->AppID = Text(*s, "app_id");
    }
  }
  if (const auto* s = Section(libs, "max")) {
    max.Vaild = true;
    max.SdkKey = Text(*s, "sdk_key");
    max.BannerAdUnitId = Text(*s, "max_banner_ad_unit_id");
    max.InterstitialAdUnitId = Text(*s, "interstitial_ad_unit_id");
    max.RewardedAdUnitId = Text(*s, "rewarded_ad_unit_id");
    max.MRecAdUnitId = Text(*s, "max_mrec_ad_unit_id");
  }
  if (const auto* s = Section(libs, "iap")) {
    iap.Vaild = true;
    iap.AppKey = Text(*s, "app_id");
    iap.VerifyUrl = Text(*s, "verify_url");
    if (auto v = s->find("verify_type"); v != s->end()) {
      // A missing verify_type keeps None silently, while a present but unusable value keeps None
      // and logs an error.
      std::optional<int32_t> value = Int32(*v);
      if (value && *value >= 0 && *value <= 2) {
        iap.Validation = static_cast<MPayValidation>(*value);
      } else {
        MDebug::LogError("ConfigManager: verify_type must be 0, 1 or 2; None is used");
      }
    }
    std::map<int, int32_t> countPerType;
    if (auto products = s->find("products"); products != s->end() && products->is_array()) {
      int position = 0;
      for (const auto& product : *products) {
        ++position;
        // The order matters: indexing a constant JSON object with an absent key is not allowed, so
        // contains has to come before each lookup.
        const bool wellFormed = product.is_object() && product.contains("pay_type") &&
                                product.contains("pay_id") && product["pay_id"].is_string() &&
                                product.contains("pay_price") && product["pay_price"].is_number();
        std::optional<int32_t> type = wellFormed ? Int32(product["pay_type"]) : std::nullopt;
        if (!type || *type < 0 || *type > 2) {
          // Names the product by position and id only: printing it whole could be arbitrarily
          // long or deep.
          MDebug::LogError("ConfigManager: product", position, DescribeId(product),
                           "skipped, it needs pay_type 0..2, pay_id and pay_price");
          continue;
        }
        MPayItem item;
        item.payType = static_cast<MPayType>(*type);
        item.payPrice = product["pay_price"].get<float>();
        // Counting covers accepted products only and runs separately for each type: types 0, 1, 0
        // get the indices 1, 1, 2.
        item.payIndex = ++countPerType[*type];
        const std::string id = product["pay_id"].get<std::string>();
        // A repeated id keeps its first place in productIds, but the later item replaces the
        // earlier one. Two products of type 0 with the same id leave one entry, with payIndex 2.
        if (iap.products.count(id) == 0) iap.productIds.push_back(id);
        iap.products[id] = item;
      }
    }
  }
}

}  // namespace Zelk
