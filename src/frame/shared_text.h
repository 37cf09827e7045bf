#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace dispeller {

/// An immutable text shared by every holder of the same value: one pointer into a pool of the
/// process's distinct texts, 8 bytes where a `std::string` takes 32. Meant for the few distinct
/// names read from tables (unit keys, display names, monster families) that thousands of units
/// carry at once; not for texts unique to each object, which would grow the pool for good.
/// Reads as a `const std::string&`; assigning a text makes the holder share that value.
class SharedText {
 public:
  SharedText() : text_(&Empty()) {}
  SharedText(std::string_view text) : text_(&Intern(text)) {}
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }

  bool empty() const { return text_->empty(); }
  size_t size() const { return text_->size(); }
  const char* c_str() const { return text_->c_str(); }
  bool starts_with(std::string_view prefix) const { return text_->starts_with(prefix); }
  size_t find(char c, size_t from = 0) const { return text_->find(c, from); }
  size_t rfind(std::string_view part, size_t from = std::string::npos) const {
    return text_->rfind(part, from);
  }
  std::string substr(size_t from, size_t count = std::string::npos) const {
    return text_->substr(from, count);
  }

  /// Equal texts share one pool entry, so equality is a pointer test.
  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_; }
  friend bool operator==(const SharedText& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return *a.text_ == b; }
  friend bool operator==(const SharedText& a, const char* b) { return *a.text_ == b; }
  friend std::string operator+(const std::string& a, const SharedText& b) { return a + *b.text_; }
  friend std::string operator+(const char* a, const SharedText& b) { return a + *b.text_; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << *text.text_;
  }

 private:
  static const std::string& Empty();
  /// The pool's entry for `text`, made on first use and kept for the life of the process.
  static const std::string& Intern(std::string_view text);

  const std::string* text_;
};

}  // namespace dispeller
