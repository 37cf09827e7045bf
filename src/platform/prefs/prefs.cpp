/*
 * Keeps a typed key-value map in memory and writes it out as JSON on request. Calls that touch
 * values go through Locked, which takes the mutex, lets EnsureLoaded read the file the first time,
 * runs the caller's lambda, then unlocks and logs the collected errors. Save and Load both get
 * their path from FilePathLocked. Text is checked as UTF-8 on the way in, because Save turns the
 * whole map into JSON at once.
 */
#include "platform/prefs/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/device/atomic_file.h"
#include "platform/device/device_info.h"
#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr const char* kFileName = "prefs.json";

void LogAll(const std::vector<std::string>& errors) {
  for (const auto& line : errors) engine::Log::Error(line);
}

// A strict dump throws type_error on bytes that are not UTF-8, so a trial dump applies the same
// test that Save will meet later. Empty text passes.
bool IsValidUtf8(std::string_view text) {
  try {
    (void)nlohmann::json(std::string(text)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

bool IsInt32(const nlohmann::json& value) {
  // The parser stores non-negative integers as unsigned, and they are compared as such because a
  // huge one converted to int64_t could turn negative. 2147483647 passes, 2147483648 does not.
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  // Floating-point numbers stop here, so 3.0 is refused although its value is whole.
  if (!value.is_number_integer()) return false;
  int64_t number = value.get<int64_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

Prefs::Prefs(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
Prefs::Prefs(FollowDevice) {}

Prefs& Prefs::Instance() {
  static Prefs instance{FollowDevice{}};
  return instance;
}

Prefs& Prefs::Open(const std::filesystem::path& dataDir) {
  Prefs& prefs = Instance();
  std::vector<std::string> errors;
  {
    std::lock_guard lock(prefs.mutex_);
    prefs.dataDir_ = dataDir;
    // Clearing the flag makes EnsureLoaded read again. Folder, flag and values change under one
    // lock, so no other caller sees the new folder with the old values.
    prefs.loaded_ = false;
    prefs.values_.clear();
    prefs.EnsureLoaded(errors);
  }
  LogAll(errors);
  return prefs;
}

// Runs `action` under the lock after the file is loaded, then logs what loading reported.
template <typename Action>
auto Prefs::Locked(Action action) {
  std::vector<std::string> errors;
  // The mutex is not recursive: an action must work on values_ and the private helpers, since
  // calling a public method of the same store from inside it would lock twice.
  std::unique_lock lock(mutex_);
  EnsureLoaded(errors);
  // A void result cannot be stored in a variable, hence two branches. Both unlock before logging.
  if constexpr (std::is_void_v<decltype(action(errors))>) {
    action(errors);
    lock.unlock();
    LogAll(errors);
  } else {
    auto result = action(errors);
    lock.unlock();
    LogAll(errors);
    return result;
  }
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Locked([&](std::vector<std::string>&) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a text, so the default is returned instead of an
    // exception being thrown.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
  });
}

void Prefs::SetInt(std::string_view key, int value) {
  Locked([&](std::vector<std::string>& errors) {
    if (!IsValidUtf8(key)) {
      errors.push_back("Prefs: refused a key that is not valid UTF-8");
      return;
    }
    // Replaces the kind as well as the value: after SetInt on a key that held a text, GetString on
    // it returns its default.
    values_.insert_or_assign(std::string(key), Value(value));
  });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Locked([&](std::vector<std::string>&) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    // The text is copied while the lock is held, so the caller's string stays valid if the key is
    // later changed or deleted.
    return value ? *value : std::string(defaultValue);
  });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Locked([&](std::vector<std::string>& errors) {
    if (!IsValidUtf8(key)) {
      errors.push_back("Prefs: refused a key that is not valid UTF-8");
      return;
    }
    // Refusing here leaves the key's earlier value in place and keeps one bad text from making
    // every later Save fail in dump.
    if (!IsValidUtf8(value)) {
      errors.push_back("Prefs: refused the text for \"" + std::string(key) +
                       "\": it is not valid UTF-8");
      return;
    }
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
  });
}

bool Prefs::HasKey(std::string_view key) {
  return Locked([&](std::vector<std::string>&) { return values_.contains(key); });
}

void Prefs::DeleteKey(std::string_view key) {
  Locked([&](std::vector<std::string>&) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  });
}

void Prefs::DeleteAll() {
  Locked([&](std::vector<std::string>&) { values_.clear(); });
}

bool Prefs::Save() {
  return Locked([&](std::vector<std::string>& errors) {
    const std::filesystem::path file = FilePathLocked();
    if (file.empty()) {
      errors.push_back("Prefs: no data folder is known; preferences were not saved");
      return false;
    }
    nlohmann::json document = nlohmann::json::object();
    // The visitor assigns an int or a string, so each value becomes a JSON number or a JSON
    // string, which is how Load tells the kinds apart.
    for (const auto& [key, value] : values_)
      std::visit([&](const auto& v) { document[key] = v; }, value);
    std::error_code ec;
    // The error code is not checked here: if the folder could not be made, the write below fails
    // and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(file, document.dump(2) + "\n", error)) {
      errors.push_back("Prefs: preferences were not saved: " + error);
      return false;
    }
    return true;
  });
}

std::filesystem::path Prefs::FilePath() const {
  std::lock_guard lock(mutex_);
  return FilePathLocked();
}

std::filesystem::path Prefs::FilePathLocked() const {
  // A folder given to the constructor or to Open wins; otherwise the device is asked on every
  // call. An empty folder gives an empty path, not a bare "prefs.json" relative to the working
  // directory.
  std::filesystem::path folder = dataDir_ ? *dataDir_ : DeviceInfo::Current().PersistentDataPath();
  return folder.empty() ? folder : folder / kFileName;
}

void Prefs::EnsureLoaded(std::vector<std::string>& errors) {
  if (loaded_) return;
  // Set before loading, so a load that ends early still counts as done and its errors are not
  // reported again on each call.
  loaded_ = true;
  Load(errors);
}

void Prefs::Load(std::vector<std::string>& errors) {
  values_.clear();
  const std::filesystem::path file = FilePathLocked();
  std::error_code ec;
  if (file.empty()) return;
  // A save killed mid-write leaves its temporary file; the data folder is ours alone.
  RemoveOrphanTemporaries(file);
  if (!std::filesystem::exists(file, ec)) return;

  std::string error;
  ReadProblem problem = ReadProblem::None;
  auto text = ReadWholeFile(file, kMaxFileBytes, error, &problem);
  // A file that is too large goes on to the damage branch and is set aside; other read failures
  // end here with the file left where it is.
  if (!text && problem != ReadProblem::TooLarge) {
    errors.push_back("Prefs: " + error + "; starting with empty preferences");
    return;
  }

  nlohmann::json document;
  // Without text the only case left is the oversized file, so the reader's error serves as the
  // description of the damage.
  std::string damage = text ? "" : error;
  if (text) {
    try {
      document = nlohmann::json::parse(*text);
      if (!document.is_object()) damage = "it does not hold a JSON object";
    } catch (const nlohmann::json::exception& e) {
      // Not only syntax errors: a number too large for a double is an out_of_range error.
      damage = e.what();
    }
  }
  if (!damage.empty()) {
    // Keep the damaged file for inspection; the next Save writes a fresh one.
    auto aside = KeepAside(file, error);
    errors.push_back("Prefs: " + file.string() + " is damaged (" + damage + "); " +
                     (aside ? "kept it as " + aside->string() : "could not keep it: " + error) +
                     "; starting with empty preferences");
    return;
  }

  for (const auto& [key, value] : document.items()) {
    // Entries are judged one by one: a value such as true, null or 2.5 costs only its own key, and
    // the rest still load.
    if (value.is_string()) {
      values_.emplace(key, Value(value.get<std::string>()));
    } else if (IsInt32(value)) {
      values_.emplace(key, Value(value.get<int>()));
    } else {
      errors.push_back("Prefs: ignored \"" + key + "\" in " + file.string() +
                       ": the value is neither a 32-bit integer nor a text");
    }
  }
}

}  // namespace platform
