/*
 * Creates, checks and stores the random id that belongs to a data folder. Loading returns a valid
 * stored id as it is; otherwise it makes a new one, and the state of the old file decides whether
 * that one is saved. Every path returns a usable id, even when the disk fails.
 */
#include "platform/device/device_id.h"

#include <algorithm>
#include <random>

#include "platform/device/atomic_file.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr const char* kFileName = "device-id";

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string GenerateDeviceId() {
  // std::random_device reads the kernel's entropy pool on Linux; four 32-bit draws make 128 bits.
  std::random_device source;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = source();
    // Takes 4 bits at a time from the top, so leading zeros are kept and each draw gives 8 digits:
    // 0xff becomes "000000ff".
    for (int shift = 28; shift >= 0; shift -= 4) id.push_back(kHex[(bits >> shift) & 0xF]);
  }
  return id;
}

bool IsDeviceId(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  std::error_code ec;
  std::string error;
  if (std::filesystem::exists(file, ec)) {
    // A device id is 32 hex digits; a larger file is not one.
    ReadProblem problem = ReadProblem::None;
    auto text = ReadWholeFile(file, 4096, error, &problem);
    // A file that is too large cannot be an id, so it goes on to be set aside. Other read failures
    // may pass, so the file is left alone.
    if (!text && problem != ReadProblem::TooLarge) {
      engine::Log::Error("Device id: " + error + "; using a new id for this run only");
      return GenerateDeviceId();
    }
    // The trim drops the line break that is written after the id below.
    if (text && IsDeviceId(TrimmedRight(*text))) return std::string(TrimmedRight(*text));
    auto aside = KeepAside(file, error);
    engine::Log::Error("Device id: " + file.string() + " does not hold a device id; " +
                       (aside ? "kept it as " + aside->string() : error) + ", making a new id");
  }
  std::string id = GenerateDeviceId();
  if (!WriteFileAtomically(file, id + "\n", error))
    engine::Log::Error("Device id: " + error + "; the new id lasts for this run only");
  return id;
}

}  // namespace platform
