/*
 * Searches object trees by name, cuts UTF-8 text by code point and parses hex colours. Cutting
 * first maps characters to byte offsets, so a cut in valid UTF-8 never splits a multi-byte
 * character.
 */
#include "frame/rect_extension.h"

#include <algorithm>
#include <vector>

#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {
// Byte offsets where each code point starts, plus the end of the text.
std::vector<size_t> CodePointStarts(std::string_view text) {
  std::vector<size_t> starts;
  // Continuation bytes have the form 10xxxxxx, so any other byte starts a character: "é1" gives 0
  // and 2, then the end, 3.
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

engine::GameObject* RectExtension::FindAll(const engine::GameObject* transform,
                                           std::string_view childName) {
  if (!transform) return nullptr;
  for (const auto& child : transform->children()) {
    if (child->name == childName) return child.get();
    if (engine::GameObject* found = FindAll(child.get(), childName)) return found;
  }
  return nullptr;
}

std::string RectExtension::SubString(std::string_view str, int startIndex, int length) {
  std::vector<size_t> starts = CodePointStarts(str);
  long long count = static_cast<long long>(starts.size()) - 1;
  // With "abcde" (count 5), -1 becomes -1 + 4 = 3, the "d"; -5 becomes -1 and counts as out of
  // range.
  long long start = startIndex < 0 ? startIndex + (count - 1) : startIndex;
  // Summed in 64 bits, so a huge `length` cannot overflow ahead of the range check.
  long long end = start + length;
  if (start < 0 || length < 0 || end > count) {
    EasyLogger::LogError("SubString 参数超出范围：\"" + std::string(str) + "\" startIndex=" +
                         std::to_string(startIndex) + " length=" + std::to_string(length));
    // `start` is clamped first because it is the lower bound for `end`: "abc" from 2 with length 5
    // gives 2 to 3, "c".
    start = std::clamp(start, 0LL, count);
    end = std::clamp(end, start, count);
  }
  return std::string(str.substr(starts[start], starts[end] - starts[start]));
}

bool RectExtension::CodeToColor(engine::Color, engine::Color& changingColor,
                                std::string_view colorCode) {
  if (colorCode.empty() || colorCode[0] != '#') return false;
  std::string_view hex = colorCode.substr(1);
  size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8];
  for (size_t i = 0; i < n; ++i)
    if ((values[i] = HexDigit(hex[i])) < 0) return false;
  bool shortForm = n <= 4;
  auto channel = [&](size_t i) {
    // A short digit stands for itself doubled, d * 16 + d = d * 17: "8" gives 136, just as "88"
    // does.
    int v = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
    return static_cast<float>(v) / 255.0f;
  };
  size_t channels = shortForm ? n : n / 2;
  // Reached only once every digit is valid; without alpha digits the colour is opaque.
  changingColor =
      engine::Color(channel(0), channel(1), channel(2), channels == 4 ? channel(3) : 1.0f);
  return true;
}

}  // namespace dispeller
