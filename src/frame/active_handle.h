#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/active_manager.h"
#include "frame/run_stamp.h"

namespace dispeller {

/// Owns one scheduler entry. It holds the entry's key (the scheduler's own text, "0", "1", ...;
/// a text that is not such a number is refused with an error line),
/// removes the entry (`RemoveActive`) when it is destroyed, reassigned or asked to, and remembers
/// the scheduler and the run the key was made in: after the run has ended (or the scheduler is
/// gone) the handle does nothing, even though the next run hands out the same key texts.
/// Move-only, so exactly one owner can end the entry.
///
///   fadeEntry = ActiveHandle::Adopt(scheduler->JoinOneShot(...));   // a member of the owner
///   fadeEntry.Remove();                                             // or just let it go
class ActiveHandle {
 public:
  ActiveHandle() = default;
  /// Takes over `key`, just returned by the scheduler's join, in the scheduler's current run.
  ActiveHandle(ActiveManager* scheduler, std::string key);
  /// The same with the scheduler the program runs (`ActiveManager::Instance()`).
  static ActiveHandle Adopt(std::string key);
  ActiveHandle(ActiveHandle&& other) noexcept;
  ActiveHandle& operator=(ActiveHandle&& other) noexcept;
  ActiveHandle(const ActiveHandle&) = delete;
  ActiveHandle& operator=(const ActiveHandle&) = delete;
  ~ActiveHandle() { Remove(); }

  /// The key while the handle holds one of the current run; empty otherwise.
  std::string key() const;
  /// Holds a key of the scheduler's current run (the entry may still have ended by its timing).
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  /// The entry, when it is held by a lane (see `ActiveManager::GetActive`).
  Active* Get() const;

  /// Removes the entry now (deferred while its lane runs) and empties the handle.
  void Remove();
  /// Empties the handle without removing the entry: for an entry that ends by its own timing.
  void Release();
  void Sleep() const;
  void Awake() const;

 private:
  friend class ActiveSelf;
  ActiveManager* Scheduler() const;

  /// The scheduler and run the key was made in; 0: no key held.
  uint64_t stamp_ = 0;
  /// The key's number: the scheduler's keys are the decimal texts of a counter, and a number
  /// takes a quarter of the room of a text (many thousands of handles live at once).
  uint64_t key_ = 0;
};

/// Drops the handles whose entry no lane holds any more (ended by its timing, or removed), letting
/// go of each rather than asking the scheduler to remove it again.
void DropEnded(std::vector<ActiveHandle>& handles);

/// Lets an entry's own action end the entry: capture a copy in the action, then `Bind` it to the
/// key the join returned. Until then, and once the run is over, `End` does nothing.
///
///   ActiveSelf self;
///   tick = ActiveHandle::Adopt(scheduler->JoinPerFrame([self] { if (done) self.End(); }, lane));
///   self.Bind(tick);
class ActiveSelf {
 public:
  ActiveSelf();
  void Bind(const ActiveHandle& handle) const;
  /// Removes the bound entry (deferred, since its lane is running).
  void End() const;

 private:
  struct Bound {
    uint64_t stamp = 0;  // 0: not bound
    uint64_t key = 0;
  };
  std::shared_ptr<Bound> bound_;
};

}  // namespace dispeller
