/*
 * Encodes and decodes Base64 and runs AES-128 in ECB mode through OpenSSL's EVP calls. Encryption
 * and decryption share one routine steered by a flag, and the decrypting entry point checks the
 * input length first. Nothing is kept between calls.
 */
#include "platform/crypto/aes128_ecb.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

// Also used as the block size below, since AES-128 keys and AES blocks are both 16 bytes.
constexpr size_t kKeyLength = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(std::string_view input, std::string_view key, bool encrypt) {
  if (key.size() != kKeyLength) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr,
                        encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // PKCS#7 adds 1 to 16 bytes, so one spare block is enough: 16 bytes of plain text become 32.
  std::string output(input.size() + kKeyLength, '\0');
  int written = 0;
  int finalWritten = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  // When decrypting, this call checks and strips the padding, so bad padding fails here.
  if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) return std::nullopt;
  output.resize(static_cast<size_t>(written + finalWritten));
  return output;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock also writes a closing
  // NUL: 4 bytes reserve 9 and keep 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!alphabet) return std::nullopt;
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  if (clean.empty()) return std::string{};
  // '=' may only close the text, at most twice.
  size_t padding = 0;
  while (padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  if (padding > 2 || clean.find('=') < clean.size() - padding) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the zero bytes that padding stands for, so they are cut off: "QUI="
  // gives 3 bytes, of which 2 remain.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

std::optional<std::string> Aes128EcbEncrypt(std::string_view plain, std::string_view key) {
  return Run(plain, key, true);
}

std::optional<std::string> Aes128EcbDecrypt(std::string_view cipher, std::string_view key) {
  // Padding turns even empty plain text into one block, so empty cipher text is never valid.
  if (cipher.empty() || cipher.size() % kKeyLength != 0) return std::nullopt;
  return Run(cipher, key, false);
}

}  // namespace platform
