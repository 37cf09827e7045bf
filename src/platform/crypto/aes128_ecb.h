#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Standard-alphabet Base64 with padding.
std::string Base64Encode(std::string_view bytes);
/// None when the text is not well-formed Base64 (bad character, bad length or padding).
/// Line breaks and surrounding whitespace are ignored.
std::optional<std::string> Base64Decode(std::string_view text);

/// AES-128 in ECB mode with PKCS#7 padding. `key` must be exactly 16 bytes; none otherwise.
std::optional<std::string> Aes128EcbEncrypt(std::string_view plain, std::string_view key);
/// None on a wrong key length, a length that is not a whole number of blocks, or bad padding
/// (which is what a wrong key usually gives).
std::optional<std::string> Aes128EcbDecrypt(std::string_view cipher, std::string_view key);

}  // namespace platform
