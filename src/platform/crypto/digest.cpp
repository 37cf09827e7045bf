/*
 * Hashes bytes with OpenSSL's SHA-256 into hex text, and builds a short log label from the start
 * of that text and the input's length.
 */
#include "platform/crypto/digest.h"

#include <openssl/evp.h>

namespace platform {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first, so the byte 0xA7 becomes "a7".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::string ShortDigest(std::string_view secret) {
  return "sha256:" + Sha256Hex(secret).substr(0, 12) + "/" + std::to_string(secret.size()) + "B";
}

}  // namespace platform
