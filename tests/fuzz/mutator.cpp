/*
 * Turns valid inputs into damaged ones and reports the input on which a test first failed. The
 * generator's state moves on with each draw, and the choice of damage, its place and its size all
 * come from it, so adding, removing or reordering a draw changes the mutants that follow. Mutate
 * feeds the result of one step into the next, so the steps have to cope with text that an earlier
 * one emptied. A fuzz loop takes its length from Iterations, mutates a seed, runs its checks and
 * then asks StopAtFailure whether to break.
 */
#include "fuzz/mutator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

// Start and end of every line of `text`, the line feed excluded.
std::vector<std::pair<size_t, size_t>> Lines(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  // With <= even an empty text yields one line, (0, 0), so callers can draw an index without
  // checking. A final line feed yields an empty last line: "a\n" gives (0, 1) and (2, 2).
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(start, end);
    start = end + 1;
  }
  return lines;
}

}  // namespace

uint64_t Rng::Next() {
  // Only the sum is kept as state; the mixing below works on a copy. Unsigned arithmetic wraps
  // modulo 2^64.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Iterations(int normalBuild) {
  // The variable is read once, on the first call. Unset, non-numeric, zero and negative values all
  // mean 1.
  static const long scale = [] {
    const char* text = std::getenv("DISPELLER_FUZZ_SCALE");
    const long value = text ? std::strtol(text, nullptr, 10) : 1;
    return value >= 1 ? value : 1L;
  }();
  // Divides before scaling: 300 in a sanitizer build becomes 60, and a scale of 3 makes it 180.
  const long base = kSanitizedBuild ? normalBuild / 5 : normalBuild;
  return static_cast<int>(std::min<long>(base * scale, 100000000L));
}

const std::vector<std::string>& CommonTokens() {
  // The NUL token needs the length constructor, because a "\0" literal would become an empty
  // string.
  static const std::vector<std::string> tokens = {",",
                                                  "\n",
                                                  "\r\n",
                                                  "\r",
                                                  "\t",
                                                  " ",
                                                  "\"",
                                                  "'",
                                                  "\\",
                                                  ":",
                                                  ";",
                                                  "=",
                                                  "/",
                                                  "|",
                                                  "&",
                                                  std::string(1, '\0'),
                                                  "\x01",
                                                  "\x1b",
                                                  "\x7f",
                                                  "\xff",
                                                  "\xc3",
                                                  "\xed\xa0\x80",
                                                  "\xef\xbb\xbf",
                                                  "\xc2\xa0",
                                                  "\xe3\x80\x80",
                                                  "0",
                                                  "-1",
                                                  "-0",
                                                  "2147483647",
                                                  "2147483648",
                                                  "-2147483648",
                                                  "-2147483649",
                                                  "4294967296",
                                                  "9223372036854775808",
                                                  "-9223372036854775809",
                                                  "99999999999999999999999999",
                                                  "1e308",
                                                  "-1e308",
                                                  "3.5e38",
                                                  "1e-400",
                                                  "0.5",
                                                  ".",
                                                  "nan",
                                                  "inf",
                                                  "-inf",
                                                  "0x10",
                                                  "+5",
                                                  "1_000",
                                                  "1,000"};
  return tokens;
}

Mutator::Mutator(uint64_t seed, std::vector<std::string> dictionary)
    : rng_(seed), dictionary_(std::move(dictionary)) {
  // Both calls return the same static vector, which the iterator pair depends on. Appending it
  // also gives Token() something to pick when the caller's dictionary is empty.
  dictionary_.insert(dictionary_.end(), CommonTokens().begin(), CommonTokens().end());
}

std::string Mutator::Mutate(std::string input, int maxSteps) {
  // The default of 3 gives one to three steps; zero or a negative maxSteps still gives one.
  const size_t steps = 1 + rng_.Below(static_cast<size_t>(std::max(1, maxSteps)));
  for (size_t i = 0; i < steps; ++i) MutateOnce(input);
  return input;
}

// One draw in ten gives 100000 to 299999 repeats, two in ten give 1000 to 4999, and the other
// seven give 2 to 31.
size_t Mutator::RepeatCount() {
  switch (rng_.Below(10)) {
    case 0:
      return 100000 + rng_.Below(200000);
    case 1:
    case 2:
      return 1000 + rng_.Below(4000);
    default:
      return 2 + rng_.Below(30);
  }
}

void Mutator::MutateOnce(std::string& text) {
  switch (rng_.Below(11)) {
    case 0:  // one bit flipped
      // The right side of an assignment is evaluated first, so the bit is drawn before the
      // position. Keep that order if the statement is split, or the seed gives other mutants.
      if (!text.empty()) text[rng_.Below(text.size())] ^= static_cast<char>(1u << rng_.Below(8));
      break;
    case 1:  // one byte replaced by any byte
      if (!text.empty()) text[rng_.Below(text.size())] = static_cast<char>(rng_.Below(256));
      break;
    case 2:  // cut short, as by a full disk
      text.resize(rng_.Below(text.size() + 1));
      break;
    case 3: {  // a range removed
      size_t at = Position(text);
      // The position may be the end of the text, where erase removes nothing. With 10 bytes and at
      // = 8 the count is 1 to 3, and erase stops at the end.
      text.erase(at, 1 + rng_.Below(std::min<size_t>(64, text.size() - at + 1)));
      break;
    }
    case 4:
    case 5:  // a grammar or damage token inserted
      text.insert(Position(text), Token());
      break;
    case 6: {  // a token written over the text
      const std::string& token = Token();
      size_t at = Position(text);
      // A token that runs past the end lengthens the text: "inf" written at 2 over "abc" gives
      // "abinf".
      text.replace(at, std::min(token.size(), text.size() - at), token);
      break;
    }
    case 7: {  // a token repeated: long runs, deep nesting
      const std::string token = Token();
      const size_t count = RepeatCount();
      std::string run;
      run.reserve(token.size() * count);
      for (size_t i = 0; i < count; ++i) run += token;
      text.insert(Position(text), run);
      break;
    }
    case 8: {  // a line duplicated
      auto lines = Lines(text);
      auto [start, end] = lines[rng_.Below(lines.size())];
      // The copy goes in before the line's own line feed, so "a\nb" with its first line chosen
      // becomes "a\na\nb".
      text.insert(end, "\n" + text.substr(start, end - start));
      break;
    }
    case 9: {  // a line dropped
      auto lines = Lines(text);
      auto [start, end] = lines[rng_.Below(lines.size())];
      // Takes the line feed along; the last line has none, hence the min.
      text.erase(start, std::min(end + 1, text.size()) - start);
      break;
    }
    default: {  // two lines swapped
      auto lines = Lines(text);
      if (lines.size() < 2) break;
      size_t a = rng_.Below(lines.size()), b = rng_.Below(lines.size());
      if (a == b) break;
      if (a > b) std::swap(a, b);
      auto [aStart, aEnd] = lines[a];
      auto [bStart, bEnd] = lines[b];
      std::string first = text.substr(aStart, aEnd - aStart);
      std::string second = text.substr(bStart, bEnd - bStart);
      text.replace(bStart, bEnd - bStart, first);
      text.replace(aStart, aEnd - aStart, second);
      break;
    }
  }
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           std::string_view extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == extension)
      files.push_back(entry.path());
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Shown(std::string_view bytes, size_t limit) {
  std::string shown;
  // Unsigned, so that a byte such as 0xc3 prints as \xc3 and isn't sign-extended. The limit counts
  // input bytes; an escaped one takes up to four characters.
  for (unsigned char c : bytes.substr(0, limit)) {
    // Doubled so that a backslash followed by n in the input differs from a line feed.
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    }
  }
  if (bytes.size() > limit) shown += "... (" + std::to_string(bytes.size() - limit) + " more)";
  return shown;
}

bool StopAtFailure(int iteration, std::string_view input) {
  // HasFailure also sees a fatal assertion that merely returned from a helper function, so the
  // loop needs no result from its checks.
  if (!::testing::Test::HasFailure()) return false;
  ADD_FAILURE() << "first failing iteration " << iteration << ", input of " << input.size()
                << " bytes: " << Shown(input);
  return true;
}

}  // namespace fuzz
