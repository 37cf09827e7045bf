/*
 * Makes a set of books, lets each circle on its own `SkillMovement`, and drives the rest from one
 * tick entry. `Send` fixes damage, duration and start time, creates the books and joins the tick.
 * Each `Tick` follows the hero, scales the books by age, rescans the targets and calls the virtual
 * `HitTargets`, and only then checks for the end. `Dispose` takes the entry out again.
 */
#include "weapons/death_book_skill.h"

#include "battlefield/attack_target.h"
#include "battlefield/projectile_motion.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "weapons/skill_part_helpers.h"

namespace dispeller {

// With 7 books the step is 360 / 7 = 51, so the last book starts at 306 and the gap back to the
// first is 54 rather than 51. A count of zero or less returns early and so avoids the division.
float DeathBookSkill::StartAngle(int32_t index, int32_t count) {
  if (count <= 0) return 0;
  return static_cast<float>((360 / count) * index);
}

// The closing phase is tested first, so it wins when a life is too short for both phases. For a
// duration of 3, the scale is 0.75 at 0.075 s and again at 2.925 s. Just past the end it falls
// slightly below 0.5, which can show only in the tick that ends the skill.
float DeathBookSkill::BookScale(float elapsed, float duration) {
  if (duration - elapsed < kScaleTime) return ((duration - elapsed) / kScaleTime) * 0.5f + 0.5f;
  if (elapsed < kScaleTime) return (elapsed / kScaleTime) * 0.5f + 0.5f;
  return 1;
}

engine::Vector2 DeathBookSkill::BookPosition(const engine::GameObject* book) const {
  return ProjectilePosition(book);
}

void DeathBookSkill::Send(Unit* sponsor) {
  PlaceAtSponsor(sponsor);
  OutDamage = GetSingleDamage();
  Duration = GetSkillDuration();
  const int32_t count = GetBulletCount();
  startTime = TimeManager::time;
  lastAttackTargets.clear();

  engine::GameObject* self = gameObject();
  books.clear();
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* book = CopyPart(*this, image.get(), self);
    // A failed copy ends the creation, and the burst goes on with the books made so far.
    if (!book) break;
    book->rect.localScale = {1, 1, 1};
    book->rect.localEulerAngles = {0, 0, 0};
    book->rect.anchoredPosition = {0, 0};
    books.push_back(book->ref());
  }
  FollowSponsor(*this);
  for (size_t i = 0; i < books.size(); ++i) {
    auto* motion = books[i]->AddComponent<SkillMovement>();
    motion->MovementType = SkillMovementType::Revolution;
    // Spacing uses the requested `count`, not `books.size()`, so a set cut short keeps its step
    // and leaves a gap.
    motion->nowRevolutionAngle = StartAngle(static_cast<int32_t>(i), count);
    motion->BaseRevolutionSpeed = Speed;
    motion->RevolutionRadius = kRevolutionRadius;
    // Started here so the books stand on their circle before the first hit test.
    motion->StartMovement();
  }
  funcKey = JoinTick([this] { Tick(); });
}

void DeathBookSkill::Tick() {
  FollowSponsor(*this);
  const float elapsed = TimeManager::time - startTime;
  const float scale = BookScale(elapsed, Duration);
  for (const auto& ref : books)
    if (engine::GameObject* book = ref.get()) book->rect.localScale = {scale, scale, 1};

  ScanTargets(attackTargets);
  HitTargets();

  // Checked last, so the tick that passes the duration still strikes, and no member is used after
  // `Dispose()`.
  if (Duration < TimeManager::time - startTime) Dispose();
}

void DeathBookSkill::HitTargets() {
  for (IAttackTarget* target : attackTargets) {
    const std::string& key = target->GetObjKey();
    if (!lastAttackTargets.contains(key)) {
      lastAttackTargets[key] = false;
      JoinOnce([this, key] { lastAttackTargets[key] = false; }, ActiveType::LateDo, kLockTime)
          .Release();
    }
    for (const auto& ref : books) {
      engine::GameObject* book = ref.get();
      if (!book || !IsTouched(*target, BookPosition(book), kBookReach)) continue;
      if (IsLocked(lastAttackTargets, key)) continue;
      // The first touching book takes the lock, so the other books of this tick find the target
      // locked.
      LockTarget(lastAttackTargets, key, kLockTime);
      Hit(*target, kKnockBack);
    }
  }
}

void DeathBookSkill::Dispose(bool disposing) {
  lastAttackTargets.clear();
  // The tick entry captures `this`, so it has to go before the base class disposes of the skill.
  RemoveEntry(funcKey);
  attackTargets.clear();
  Skill::Dispose(disposing);
}

}  // namespace dispeller
