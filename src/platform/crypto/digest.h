#pragma once
#include <string>
#include <string_view>

namespace platform {

/// SHA-256 of the bytes as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);
/// What a log line may show of a secret: "sha256:" and the first 12 hex digits of its digest,
/// and its length ("sha256:1a2b3c4d5e6f/812B"). Enough to tell two values apart, never enough
/// to rebuild one.
std::string ShortDigest(std::string_view secret);

}  // namespace platform
