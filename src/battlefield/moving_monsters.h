#pragma once
#include <cstdint>
#include <vector>

#include "battlefield/unit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace dispeller {

class Monster;
class Unit;

/// What the chase and contact checks of one monster read and write on every pass, packed with
/// the other monsters' records so that their runners walk it in sequence instead of reaching
/// it through the components.
struct MovingMonster {
  /// The monster; it is on the holder's own object, so it lives as long as the record is held.
  /// Null when none was given.
  Monster* monster = nullptr;
  /// Game time of the last contact hit.
  float lastAttackTime = 0;
  /// The chase target and the unit contact hits go to: 1 + its place among the heroes; 0 for
  /// none. Every monster of a run chases the same hero, so one reference serves them all.
  uint32_t hero = 0;
  /// Moves on each time the record is freed, so that a scheduler entry still waiting for its
  /// deferred removal never reaches the next holder of the place.
  uint32_t generation = 1;
};

/// The records of every `GetherMonsterMoveTactic` (one each, shared with its `MonsterMove`),
/// in places reused once freed, and the heroes they name.
class MovingMonsters {
 public:
  /// The program's records (never freed: a scheduler entry may outlive the statics at exit).
  static MovingMonsters& Instance() {
    static MovingMonsters* const instance = new MovingMonsters;
    return *instance;
  }

  /// A fresh record's place.
  uint32_t Add();
  /// Frees the place: its hero is let go and handles made so far no longer reach it.
  void Remove(uint32_t place);

  MovingMonster& At(uint32_t place) { return records_[place]; }
  const MovingMonster& At(uint32_t place) const { return records_[place]; }
  /// The place and its current generation in one number, for a scheduler entry.
  uint64_t Handle(uint32_t place) const {
    return (static_cast<uint64_t>(records_[place].generation) << 32) | place;
  }
  /// The record a handle names, or null once its place was freed.
  MovingMonster* Get(uint64_t handle) {
    return static_cast<uint32_t>(handle) < records_.size() ? Records().Get(handle) : nullptr;
  }

  /// The records as they are now, for a runner's loop (kept in registers rather than read
  /// again after every store): valid until code beyond the packed data runs. Places are never
  /// taken away, so the place of any handle made by `Handle` is in range.
  struct View {
    MovingMonster* records;
    MovingMonster* Get(uint64_t handle) const {
      MovingMonster& record = records[static_cast<uint32_t>(handle)];
      return record.generation == static_cast<uint32_t>(handle >> 32) ? &record : nullptr;
    }
  };
  View Records() { return {records_.data()}; }

  /// Names `hero` in the record (an empty handle: none), letting go of the one named before.
  void SetHero(MovingMonster& record, const engine::Ref<Unit>& hero);
  /// The hero a record names, or null when it names none or the hero is gone.
  Unit* Hero(uint32_t hero) const { return hero ? heroes_[hero - 1].ref.get() : nullptr; }
  const engine::Ref<Unit>& HeroRef(uint32_t hero) const;

 private:
  struct HeroEntry {
    engine::Ref<Unit> ref;
    uint32_t users = 0;  // records naming it; a place without users is reused
  };

  std::vector<MovingMonster> records_;
  std::vector<uint32_t> free_;
  std::vector<HeroEntry> heroes_;
};

/// The hero of a stretch of records as last looked up, for the runners that walk them: only
/// code beyond the packed data can destroy a hero, so a runner looks it up again only for
/// another hero or after a step that ran such code (`Forget`).
class CachedHero {
 public:
  explicit CachedHero(const MovingMonsters& table) : table_(table) {}
  /// The hero of `hero` (a record's `hero`), or null.
  Unit* Of(uint32_t hero) {
    // `id_` names a hero only while `unit_` holds it, so a match is a hero found; a hero not
    // found (or none named) is looked up again next time.
    if (hero == id_) {
      if (!unit_) __builtin_unreachable();
      return unit_;
    }
    unit_ = table_.Hero(hero);
    id_ = unit_ ? hero : kNone;
    if (unit_) position_ = &unit_->gameObject()->rect.anchoredPosition;
    return unit_;
  }
  /// Where the hero last given by `Of` stands (read through, never copied).
  const engine::Vector2& Position() const { return *position_; }
  void Forget() {
    id_ = kNone;
    unit_ = nullptr;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;  // no record names this
  const MovingMonsters& table_;
  uint32_t id_ = kNone;
  Unit* unit_ = nullptr;
  const engine::Vector2* position_ = nullptr;
};

}  // namespace dispeller
