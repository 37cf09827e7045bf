#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dispeller {

/// Text helpers shared by the table grammar and by the readers that parse cells.
/// Cells come back from tables as text; these turn them into numbers with the rules the tables
/// promise (plain decimal notation, a point as the decimal separator).
struct TableText {
  /// Removes white space from both ends: ASCII spaces, tabs and line ends, the no-break space
  /// and the ideographic space (both may end up in hand-edited Chinese text).
  static std::string_view Trim(std::string_view text);

  /// Splits at every occurrence of `separator`, keeping empty parts ("a,,b" gives three parts,
  /// "" gives one empty part).
  static std::vector<std::string_view> Split(std::string_view text, char separator);

  static std::string ToLowerAscii(std::string_view text);
  static bool StartsWith(std::string_view text, std::string_view prefix);

  /// A signed 32-bit decimal integer: surrounding white space and one leading sign allowed,
  /// nothing else. Empty when the text is no such number or does not fit.
  static std::optional<int32_t> ParseInt32(std::string_view text);

  /// A decimal number in plain notation ("12", "-0.25", ".5", "3."): surrounding white space and
  /// one leading sign allowed; no exponent, no "inf"/"nan". Empty when the text is no such number.
  static std::optional<float> ParseDecimal(std::string_view text);

  /// "true" or "false" in any letter case, surrounding white space allowed.
  static std::optional<bool> ParseBool(std::string_view text);
};

}  // namespace dispeller
