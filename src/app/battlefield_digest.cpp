/*
 * Feeds the battlefield's state through one running hash, first the hero, then the number of live
 * monsters, then their positions. The order is part of the result, so changing it changes every
 * digest.
 */
#include "app/battlefield_digest.h"

#include <cmath>
#include <cstdio>

#include "battlefield/charactor.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {
namespace {

class Fnv1a {
 public:
  // Takes the eight bytes lowest first by shifting, so the host's byte order has no effect.
  void Add(int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= static_cast<uint64_t>(value >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;
    }
  }
  // Fixed point, so that the digest names the play and not the last bits of a float.
  void Add(float value) {
    // 2.5 is hashed as 2500, and 0.0004 as 0.
    Add(static_cast<int64_t>(std::llround(static_cast<double>(value) * 1000)));
  }
  void Add(engine::Vector2 point) {
    Add(point.x);
    Add(point.y);
  }
  uint64_t hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t BattlefieldDigest() {
  Fnv1a digest;
  MySceneManager* scene = MySceneManager::Instance();
  Charactor* hero = scene ? scene->charactor.get() : nullptr;
  if (hero && hero->gameObject()) {
    digest.Add(hero->gameObject()->rect.anchoredPosition);
    digest.Add(hero->Props().HP());
  } else {
    digest.Add(int64_t{0});
  }
  int64_t live = 0;
  if (scene)
    for (const auto& monster : scene->monsters)
      if (monster && monster->gameObject()) ++live;
  digest.Add(live);
  if (scene)
    for (const auto& monster : scene->monsters)
      if (monster && monster->gameObject())
        digest.Add(monster->gameObject()->rect.anchoredPosition);
  return digest.hash();
}

std::string DigestText(uint64_t digest) {
  // Sixteen digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

}  // namespace dispeller
