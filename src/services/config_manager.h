#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelk {

enum class MPayType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class MPayValidation { None = 0, Local = 1, Custom = 2 };

/// A configured product.
struct MPayItem {
  MPayType payType = MPayType::Consumable;
  float payPrice = 0.0f;  // US dollars
  int32_t payIndex = 0;   // 1-based position among the products of the same type
};

/// The services configuration: one JSON document shipped as the text resource
/// "ConfigData_Android", either plain JSON or encrypted (Base64 of AES-128/ECB/PKCS#7).
class ConfigManager {
 public:
  struct Basic {
    std::string Version, BIName, Platform, GameName, PackageName, SroteID, Email, InviteName,
        AdjustAttribute, MoneyAttribute;
    int32_t IVInterval = 0;  // interstitial cooldown, seconds
    std::optional<std::vector<std::string>> DebugADIDList;
  };
  struct Adjust {
    bool Vaild = false;
    std::string AppID;
    std::map<std::string, std::string> events;  // event key -> event token
    std::optional<std::vector<std::string>> eventKeyList;
  };
  struct IronSrc {
    bool Vaild = false;
    std::string AppID;
  };
  using Facebook = IronSrc;
  using Admob = IronSrc;
  struct Max {
    bool Vaild = false;
    std::string SdkKey, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, MRecAdUnitId;
  };
  struct Iap {
    bool Vaild = false;
    std::string AppKey;
    MPayValidation Validation = MPayValidation::None;
    std::map<std::string, MPayItem> products;
    /// The product ids in document order, each once.
    std::vector<std::string> productIds;
    /// The receipt verification address ("verify_url"); a deployment setting that the
    /// environment may override (MPaymentVerify).
    std::string VerifyUrl;
  };

  Basic basic;
  Adjust adjust;
  IronSrc ironsrc;
  Max max;
  Facebook facebook;
  Admob admob;
  Iap iap;
  nlohmann::json JsonNode;

  /// Why the last load gave an empty configuration; empty when it loaded (or there was nothing
  /// to load). The text names the problem, never the key.
  std::string LoadError;

  /// The decryption key: 16 characters whose UTF-8 bytes are the AES-128 key. A deployment
  /// setting, read from the environment variable named by kPasswordSetting at services start-up;
  /// empty until then. Never logged.
  static inline std::string DefaultPassword;
  static constexpr const char* kPasswordSetting = "DISPELLER_CONFIG_KEY";
  /// The resource the configuration ships as.
  static constexpr const char* kResourcePath = "ConfigData_Android";

  /// The process-wide configuration, loaded with FromFile on first use.
  static ConfigManager& Instance();
  /// Replaces the process-wide configuration (start-up with a chosen document, tests).
  static void SetInstance(ConfigManager config);
  /// Drops the process-wide configuration so the next Instance() loads it again.
  static void ResetInstance();

  /// Loads the resource with DefaultPassword. A missing or empty resource gives the empty state.
  static ConfigManager FromFile();
  /// Loads `text` with DefaultPassword.
  static ConfigManager FromText(std::string_view text);

  /// Base64 → AES-128/ECB/PKCS#7 with the UTF-8 bytes of `k` → text. None when the text is not
  /// Base64, the key is not 16 bytes, or the padding is damaged (usually a wrong key).
  static std::optional<std::string> Decrypt(std::string_view content, std::string_view k);
  /// The inverse of Decrypt; none only when the key is not 16 bytes.
  static std::optional<std::string> Encrypt(std::string_view content, std::string_view k);

  /// Reads `text` into this configuration. A text that cannot be decrypted or parsed logs one
  /// error line naming the problem and leaves every record empty (as for a missing resource);
  /// returns false then.
  bool LoadFromText(std::string_view text, std::string_view password);

 private:
  void Read(const nlohmann::json& document);
};

}  // namespace Zelk
