#include "frame/shared_text.h"

#include <unordered_set>

namespace dispeller {

namespace {
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
}  // namespace

const std::string& SharedText::Empty() {
  static const std::string& empty = Intern({});
  return empty;
}

const std::string& SharedText::Intern(std::string_view text) {
  // Node-based, so an entry's address stays put however the pool grows; never destroyed, so a
  // text stays readable by objects that end at exit. Main thread only, as the units that hold
  // these texts.
  static auto& pool = *new std::unordered_set<std::string, TextHash, std::equal_to<>>;
  auto found = pool.find(text);
  if (found == pool.end()) found = pool.emplace(text).first;
  return *found;
}

}  // namespace dispeller
