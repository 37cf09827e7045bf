/*
 * Prepares URLs for use: one function strips what a log should not show, the other percent-encodes
 * text for a URL part.
 */
#include "platform/net/http_client.h"

namespace platform {

std::string LoggableUrl(const std::string& url) {
  size_t schemeEnd = url.find("://");
  size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  std::string scheme = url.substr(0, hostStart);
  size_t end = url.find_first_of("?#", hostStart);
  std::string rest =
      url.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
  // user:password@ before the host never reaches a log line.
  size_t pathStart = rest.find('/');
  // Searching back from the first slash leaves an @ in the path alone: "u:p@host/a@b" becomes
  // "host/a@b".
  size_t at = rest.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
  if (at != std::string::npos) rest = rest.substr(at + 1);
  return scheme + rest;
}

std::string EscapeUrlPart(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a space (0x20) becomes "%20", and multi-byte
      // UTF-8 is escaped byte by byte.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
