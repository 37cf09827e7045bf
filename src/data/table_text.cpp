/*
 * Turns the text of table cells into trimmed views, parts, numbers and flags. Each parser trims
 * first, then holds the rest to its own narrow grammar and reports a refusal as an empty optional,
 * so a bad cell never passes for 0 or false. Trim and Split return views into the caller's text,
 * which has to outlive them; ToLowerAscii makes a copy.
 */
#include "data/table_text.h"

#include <charconv>
#include <cmath>

namespace dispeller {
namespace {
// In UTF-8 these spaces take two and three bytes, so a test of one char cannot recognise them and
// trimming has to take off the whole sequence.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Length of the white space at the front of `text`, 0 when it starts with anything else.
size_t LeadingSpace(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(text.front())) return 1;
  if (text.starts_with(kNoBreakSpace)) return kNoBreakSpace.size();
  if (text.starts_with(kIdeographicSpace)) return kIdeographicSpace.size();
  return 0;
}

size_t TrailingSpace(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(text.back())) return 1;
  if (text.ends_with(kNoBreakSpace)) return kNoBreakSpace.size();
  if (text.ends_with(kIdeographicSpace)) return kIdeographicSpace.size();
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Each pass strips one white-space character, so mixed runs of ASCII and wide spaces go too. Both
// helpers give 0 for empty text, which ends the loops when a cell is all blanks.
std::string_view TableText::Trim(std::string_view text) {
  while (size_t n = LeadingSpace(text)) text.remove_prefix(n);
  while (size_t n = TrailingSpace(text)) text.remove_suffix(n);
  return text;
}

std::vector<std::string_view> TableText::Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(separator, start);
    // After a trailing separator `start` equals the text's size; find then reports npos and substr
    // still gives an empty part, so "a," yields "a" and "".
    if (pos == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string TableText::ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool TableText::StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

std::optional<int32_t> TableText::ParseInt32(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only one sign has been taken off, so "-" and "+-5" both end here.
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // One more than INT32_MAX may pass, because -2147483648 needs that magnitude; the range test
    // below refuses it without the minus. Stopping here also keeps a long run of digits from
    // overflowing the 64-bit sum.
    if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<float> TableText::ParseDecimal(std::string_view text) {
  text = Trim(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  // Plain notation only: digits with at most one point and at least one digit.
  size_t digits = 0, points = 0;
  for (char c : body) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "", "-" and ".", and so guarantees that `body` has a first character to read below.
  if (digits == 0 || points > 1) return std::nullopt;
  // from_chars takes neither a leading '+' nor a bare leading point.
  std::string normal;
  // `body` has already lost its sign, so only a minus is put back: "+.5" becomes "0.5" and "-.5"
  // becomes "-0.5".
  if (!text.empty() && text.front() == '-') normal += '-';
  if (body.front() == '.') normal += '0';
  normal.append(body);
  float value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // A number too large for a float makes from_chars report an error, so the cell is refused rather
  // than clamped.
  if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<bool> TableText::ParseBool(std::string_view text) {
  std::string lower = ToLowerAscii(Trim(text));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace dispeller
