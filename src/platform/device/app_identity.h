#pragma once
#include <string_view>

namespace platform {

/// The application's version as the services and analytics report it.
inline constexpr std::string_view kAppVersion = "1.0.0";
/// The application's package id (the store's name for it).
inline constexpr std::string_view kPackageId = "com.zelk.dispeller";

}  // namespace platform
