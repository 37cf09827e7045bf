#include "platform/engine/scene_name.h"

#include <unordered_map>

namespace engine {
namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// The texts names hold now, each once, keyed by a view of the entry's own text. Never
/// destroyed: names held by objects that outlive `main` still find it when they go.
template <class Entry>
std::unordered_map<std::string_view, Entry*, TextHash, std::equal_to<>>& Pool() {
  static auto* pool = new std::unordered_map<std::string_view, Entry*, TextHash, std::equal_to<>>;
  return *pool;
}

}  // namespace

SceneName::SceneName(std::string_view text) {
  if (text.empty()) return;
  auto& pool = Pool<Entry>();
  if (auto found = pool.find(text); found != pool.end()) {
    entry_ = found->second;
    Hold();
    return;
  }
  entry_ = new Entry{std::string(text)};
  pool.emplace(std::string_view(entry_->text), entry_);
}

void SceneName::Forget(Entry* entry) {
  Pool<Entry>().erase(std::string_view(entry->text));
  delete entry;
}

std::string operator+(const std::string& a, const SceneName& b) { return a + b.str(); }
std::string operator+(std::string&& a, const SceneName& b) { return std::move(a) + b.str(); }
std::string operator+(const char* a, const SceneName& b) { return a + b.str(); }
std::string operator+(const SceneName& a, const std::string& b) { return a.str() + b; }
std::string operator+(const SceneName& a, const char* b) { return a.str() + b; }
std::string operator+(const SceneName& a, char b) { return a.str() + b; }
std::ostream& operator<<(std::ostream& out, const SceneName& name) { return out << name.str(); }

const std::string& SceneName::Empty() {
  // Never destroyed either, for the same reason.
  static const std::string* empty = new std::string;
  return *empty;
}

}  // namespace engine
