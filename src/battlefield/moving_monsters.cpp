/*
 * Hands out record places, taking freed ones before growing the array, and counts how many records
 * name each hero. Freeing a place moves its generation on, so handles made earlier stop matching.
 * A record stores its hero as index plus 1, which leaves 0 for none.
 */
#include "battlefield/moving_monsters.h"

#include "battlefield/unit.h"

namespace dispeller {

uint32_t MovingMonsters::Add() {
  if (free_.empty()) {
    records_.emplace_back();
    return static_cast<uint32_t>(records_.size() - 1);
  }
  const uint32_t place = free_.back();
  free_.pop_back();
  return place;
}

void MovingMonsters::Remove(uint32_t place) {
  MovingMonster& record = records_[place];
  // Comes before the record is cleared, since `SetHero` reads the old `hero` number to lower that
  // entry's count.
  SetHero(record, {});
  const uint32_t generation = record.generation + 1;
  record = {};
  record.generation = generation;
  free_.push_back(place);
}

void MovingMonsters::SetHero(MovingMonster& record, const engine::Ref<Unit>& hero) {
  if (record.hero) {
    HeroEntry& old = heroes_[record.hero - 1];
    // The last user lets the reference go and leaves the entry for reuse.
    if (--old.users == 0) old.ref.Reset();
    record.hero = 0;
  }
  if (!hero.get()) return;
  // A handful of heroes at most (one per run), so a search finds the entry.
  HeroEntry* unused = nullptr;
  for (HeroEntry& entry : heroes_) {
    if (entry.users > 0 && entry.ref == hero) {
      ++entry.users;
      record.hero = static_cast<uint32_t>(&entry - heroes_.data()) + 1;
      return;
    }
    if (entry.users == 0 && !unused) unused = &entry;
  }
  if (!unused) unused = &heroes_.emplace_back();
  unused->ref = hero;
  unused->users = 1;
  record.hero = static_cast<uint32_t>(unused - heroes_.data()) + 1;
}

const engine::Ref<Unit>& MovingMonsters::HeroRef(uint32_t hero) const {
  static const engine::Ref<Unit> none;
  return hero ? heroes_[hero - 1].ref : none;
}

}  // namespace dispeller
