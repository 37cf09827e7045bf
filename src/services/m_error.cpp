/*
 * Turns an error code and its extra texts into the message a player reads. GetText() chooses the
 * language set and build kind, then passes them to the overload that does the formatting from its
 * arguments and the error's own fields. ShowTip sends the result to the tip overlay through
 * MDebug.
 */
#include "services/m_error.h"

#include "platform/device/device_info.h"
#include "platform/engine/strings.h"
#include "services/m_debug_tips.h"

namespace Zelk {

std::string_view CodeName(MErrorCode code) {
  switch (code) {
    case MErrorCode::AdNotReady:
      return "AdNotReady";
    case MErrorCode::AdShowFail:
      return "AdShowFail";
    case MErrorCode::PayInitFail:
      return "PayInitFail";
    case MErrorCode::PayFail:
      return "PayFail";
    case MErrorCode::PayInvaildProduct:
      return "PayInvaildProduct";
    case MErrorCode::PayVerifyFail:
      return "PayVerifyFail";
    case MErrorCode::PayCancelled:
      return "PayCancelled";
    case MErrorCode::Stub:
      return "Stub";
    case MErrorCode::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Unknown";
}

// Stub has no entry in either language set, so GetText gives it the text of Unknown.
const std::map<MErrorCode, std::string> MError::Text_ZHCHS = {
    {MErrorCode::AdNotReady, "广告没有准备好"},
    {MErrorCode::AdShowFail, "广告播放失败"},
    {MErrorCode::PayInitFail, "购买初始化失败"},
    {MErrorCode::PayFail, "付款失败"},
    {MErrorCode::PayInvaildProduct, "商品无效, 请稍后再试"},
    {MErrorCode::PayVerifyFail, "购买失败"},
    {MErrorCode::PayCancelled, "购买取消"},
    {MErrorCode::Unknown, "未知错误"},
};

const std::map<MErrorCode, std::string> MError::Text_EN = {
    {MErrorCode::AdNotReady, "Ad not ready"},           {MErrorCode::AdShowFail, "Ad show fail"},
    {MErrorCode::PayInitFail, "Pay init fail"},         {MErrorCode::PayFail, "Pay fail"},
    {MErrorCode::PayInvaildProduct, "Invaild product"}, {MErrorCode::PayVerifyFail, "Pay Fail"},
    {MErrorCode::PayCancelled, "Pay cancel"},           {MErrorCode::Unknown, "Unknown error"},
};

// The tips follow the language the player sees, so a change in the settings reaches them too.
const std::map<MErrorCode, std::string>& MError::Text() {
  // The match is exact: a language string other than "zh" selects English.
  return engine::Strings::Language() == "zh" ? Text_ZHCHS : Text_EN;
}

std::string MError::GetText() const {
  return GetText(Text(), platform::DeviceInfo::Current().IsDevelopmentBuild());
}

std::string MError::GetText(const std::map<MErrorCode, std::string>& texts,
                            bool developmentBuild) const {
  auto it = texts.find(code);
  if (it == texts.end()) it = texts.find(MErrorCode::Unknown);
  // PayFail with extra "42" gives "Pay fail (PayFail 42)" in English. A code without a text
  // borrows Unknown's but keeps its own name, as in "Unknown error (Stub 42)". A set lacking
  // Unknown too yields an empty text.
  const std::string text = it == texts.end() ? std::string() : it->second;
  const std::string name(CodeName(code));
  std::string out = text + " (" + name + " " + extra + ")";
  if (developmentBuild) out += "\n=>(" + name + " | " + debug + ")<=";
  return out;
}

void MError::ShowTip() const { MDebug::ShowTip(GetText()); }

}  // namespace Zelk
