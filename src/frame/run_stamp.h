#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/ref.h"

namespace dispeller {

/// Names one run of one keyed registry (the scheduler, the frame-loop registry) with a single
/// number, so that a handle holding a key of that run needs 8 bytes for "which registry, which
/// run" instead of a `Ref` and a run number. A stamp resolves to its registry only while the
/// registry exists, is not destroyed and is still in the stamped run; stamps are never reused
/// and 0 is never a stamp. `Owner` needs `RunNumber()` and `RefAs`. Main thread only, as the
/// registries are scene items.
template <class Owner>
class RunStamp {
 public:
  /// The stamp of `owner`'s current run: the same number for every call within that run.
  static uint64_t Of(Owner& owner) {
    std::vector<Entry>& entries = Entries();
    const uint64_t run = owner.RunNumber();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->run == run && it->owner.get() == &owner) return it->stamp;
    // Runs that can no longer resolve make room for the new one.
    std::erase_if(entries, [](const Entry& entry) { return !Resolve(entry); });
    entries.push_back({owner.template RefAs<Owner>(), run, ++LastStamp()});
    return entries.back().stamp;
  }

  /// The registry of `stamp` while it lives in the stamped run; null otherwise.
  static Owner* Resolve(uint64_t stamp) {
    if (stamp == 0) return nullptr;
    const std::vector<Entry>& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->stamp == stamp) return Resolve(*it);
    return nullptr;
  }

 private:
  struct Entry {
    engine::Ref<Owner> owner;
    uint64_t run = 0;
    uint64_t stamp = 0;
  };
  static Owner* Resolve(const Entry& entry) {
    Owner* owner = entry.owner.get();
    return owner && owner->RunNumber() == entry.run ? owner : nullptr;
  }
  /// Never destroyed: handles held by objects that end at exit still look their stamp up.
  static std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
  }
  static uint64_t& LastStamp() {
    static uint64_t last = 0;
    return last;
  }
};

}  // namespace dispeller
