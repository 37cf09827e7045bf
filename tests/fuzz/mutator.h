#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Seeded mutational fuzzing for the short fuzz runs: every surface starts from valid inputs,
/// damages them the way hand edits, broken copies and full disks do, and checks the defined
/// recovery. The same seed gives the same mutants on every machine, so a failing iteration can be
/// replayed by its number.
namespace fuzz {

/// SplitMix64: tiny, fast and the same everywhere (the standard distributions are not).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  /// Uniform in [0, n); 0 when n is 0.
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

 private:
  uint64_t state_;
};

/// Byte-level damage: bit flips, random bytes, truncation, deleted ranges, tokens of the
/// surface's grammar inserted or written over the text (separators, quotes, control bytes, huge
/// numbers), a token repeated up to very deep nesting, duplicated, dropped and swapped lines.
class Mutator {
 public:
  /// `dictionary`: tokens of the surface's grammar; the common damage tokens are added.
  Mutator(uint64_t seed, std::vector<std::string> dictionary);

  /// `input` with one to `maxSteps` mutations applied.
  std::string Mutate(std::string input, int maxSteps = 3);
  /// One mutation applied in place.
  void MutateOnce(std::string& text);

  Rng& rng() { return rng_; }
  const std::string& Token() { return rng_.Pick(dictionary_); }

 private:
  size_t Position(const std::string& text) { return rng_.Below(text.size() + 1); }
  // How often a repeated token repeats: mostly a little, sometimes deep enough to break
  // recursive code (a few hundred thousand levels).
  size_t RepeatCount();

  Rng rng_;
  std::vector<std::string> dictionary_;
};

/// Damage tokens that every text surface gets: separators, quotes, control bytes, broken UTF-8
/// and numbers at and beyond the integer and float limits.
const std::vector<std::string>& CommonTokens();

/// Files with `extension` directly in `folder`, by name (so the seed order never varies).
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           std::string_view extension);

/// The bytes for a failure message: control and non-ASCII bytes escaped, long inputs shortened.
std::string Shown(std::string_view bytes, size_t limit = 600);

/// To be called at the end of each iteration: true (and a failure naming the iteration and its
/// input) once the test has failed, so the loop stops at the first failing input.
bool StopAtFailure(int iteration, std::string_view input);

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
inline constexpr bool kSanitizedBuild = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitizedBuild = false;
#endif

/// The length of a fuzz loop. The sanitizer build is unoptimised and runs many times slower, so
/// it runs the first fifth of the same mutants (still each kind of damage many times over).
/// DISPELLER_FUZZ_SCALE=N runs N times as many, for a longer search by hand.
int Iterations(int normalBuild);

/// Source folder of the shipped assets, for the seeds.
inline const std::filesystem::path kShippedAssets = DISPELLER_SOURCE_DIR "/assets";

}  // namespace fuzz
