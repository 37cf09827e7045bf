#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// A scene object's name, one pointer wide: every name of the same value alive at once shares
/// one text (thousands of copies of a template's parts hold one each), and the text goes when
/// its last holder does, so names made up at run time do not pile up. Reads as a
/// `const std::string&`; assigning a text makes the holder share that value.
/// Scene objects live on the main thread only, so the count of holders is a plain one.
class SceneName {
 public:
  SceneName() = default;
  SceneName(std::string_view text);
  SceneName(const std::string& text) : SceneName(std::string_view(text)) {}
  SceneName(const char* text) : SceneName(std::string_view(text)) {}
  SceneName(const SceneName& other) noexcept : entry_(other.entry_) { Hold(); }
  SceneName(SceneName&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
  SceneName& operator=(SceneName other) noexcept {
    std::swap(entry_, other.entry_);
    return *this;
  }
  ~SceneName() { Release(); }

  const std::string& str() const { return entry_ ? entry_->text : Empty(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }

  bool empty() const { return str().empty(); }
  size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  bool starts_with(std::string_view prefix) const { return str().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const { return str().ends_with(suffix); }
  size_t find(std::string_view part, size_t from = 0) const { return str().find(part, from); }
  size_t find(char c, size_t from = 0) const { return str().find(c, from); }
  size_t rfind(std::string_view part, size_t from = std::string::npos) const {
    return str().rfind(part, from);
  }
  size_t rfind(char c, size_t from = std::string::npos) const { return str().rfind(c, from); }
  std::string substr(size_t from, size_t count = std::string::npos) const {
    return str().substr(from, count);
  }

  /// Equal texts alive at once share one entry, so equality of names is a pointer test.
  friend bool operator==(const SceneName& a, const SceneName& b) { return a.entry_ == b.entry_; }
  friend bool operator==(const SceneName& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SceneName& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SceneName& a, const char* b) { return a.str() == b; }
  // Out of line: joined names are for messages, and the code of the callers stays small.
  friend std::string operator+(const std::string& a, const SceneName& b);
  friend std::string operator+(std::string&& a, const SceneName& b);
  friend std::string operator+(const char* a, const SceneName& b);
  friend std::string operator+(const SceneName& a, const std::string& b);
  friend std::string operator+(const SceneName& a, const char* b);
  friend std::string operator+(const SceneName& a, char b);
  friend std::ostream& operator<<(std::ostream& out, const SceneName& name);

 private:
  struct Entry {
    std::string text;
    size_t holders = 1;
  };
  static const std::string& Empty();
  /// Drops a text no name holds any more.
  static void Forget(Entry* entry);

  void Hold() const {
    if (entry_) ++entry_->holders;
  }
  void Release() {
    if (entry_ && --entry_->holders == 0) Forget(entry_);
    entry_ = nullptr;
  }

  Entry* entry_ = nullptr;  // null for the empty name
};

}  // namespace engine
