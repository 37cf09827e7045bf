#pragma once
#include <map>
#include <string>
#include <string_view>

#include "services/m_debug.h"

namespace Zelk {

enum class MErrorCode {
  AdNotReady = 0,
  AdShowFail = 1,
  PayInitFail = 2,
  PayFail = 3,
  PayInvaildProduct = 4,
  PayVerifyFail = 5,
  PayCancelled = 6,
  Stub = 7,
  Unknown = 8,
};

std::string_view CodeName(MErrorCode code);

/// An error code with optional extra and debug texts, shown to the player in simplified Chinese
/// or English after the system language.
class MError {
 public:
  MErrorCode code = MErrorCode::Unknown;
  std::string extra;
  std::string debug;

  static const std::map<MErrorCode, std::string> Text_ZHCHS;
  static const std::map<MErrorCode, std::string> Text_EN;
  /// The set of the language the screens show (Chinese, or English for any other choice).
  static const std::map<MErrorCode, std::string>& Text();

  static MError From(MErrorCode t) { return MError{t, {}, {}}; }
  template <class... Values>
  MError& AddExtra(const Values&... values) {
    extra = MDebug::Join(values...);
    return *this;
  }
  template <class... Values>
  MError& AddDebug(const Values&... values) {
    debug = MDebug::Join(values...);
    return *this;
  }

  /// "{text} ({code name} {extra})", plus "\n=>(name | debug)<=" in a development build.
  std::string GetText() const;
  /// The same with a chosen text set and build kind.
  std::string GetText(const std::map<MErrorCode, std::string>& texts, bool developmentBuild) const;
  void ShowTip() const;
};

}  // namespace Zelk
