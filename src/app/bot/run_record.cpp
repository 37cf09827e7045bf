/*
 * Turns the figures of a run into one JSON object and back. `ToJson` and `RunRecordFromJson` share
 * nothing but the key names, written out in both, so a renamed, added or dropped key needs the
 * same change on each side. A figure that does not exist is stored as null rather than left out,
 * because the reader looks its keys up with `at`, which throws on a missing one.
 */
#include "app/bot/run_record.h"

namespace dispeller {

using nlohmann::json;

json ToJson(const RunRecord& r) {
  json bosses = json::array();
  for (const BossLife& boss : r.bosses)
    bosses.push_back({{"arrived", boss.arrived},
                      {"died", boss.died ? json(*boss.died) : json(nullptr)}});
  return {{"seed", r.seed},
          {"chapter", r.chapter},
          {"mode", r.mode},
          {"ended", r.ended},
          {"victory", r.victory},
          {"survival_s", r.survivalSeconds},
          {"level", r.level},
          {"kills", r.kills},
          {"gold", r.gold},
          {"coins_earned", r.coinsEarned},
          {"first_level_up_s",
           r.firstLevelUpSeconds ? json(*r.firstLevelUpSeconds) : json(nullptr)},
          {"gold_chests", r.goldChests},
          {"normal_chests", r.normalChests},
          {"weapons", r.weapons},
          {"evolved", r.evolved},
          {"bosses", std::move(bosses)},
          {"alive", r.alive},
          {"health", r.healthFraction},
          {"levels", r.levels},
          {"stall", r.stall},
          {"errors", r.errors},
          {"game_seconds", r.gameSeconds},
          {"wall_seconds", r.wallSeconds}};
}

std::optional<RunRecord> RunRecordFromJson(const json& j, std::string& error) {
  try {
    RunRecord r;
    j.at("seed").get_to(r.seed);
    j.at("chapter").get_to(r.chapter);
    j.at("mode").get_to(r.mode);
    j.at("ended").get_to(r.ended);
    j.at("victory").get_to(r.victory);
    j.at("survival_s").get_to(r.survivalSeconds);
    j.at("level").get_to(r.level);
    j.at("kills").get_to(r.kills);
    j.at("gold").get_to(r.gold);
    j.at("coins_earned").get_to(r.coinsEarned);
    // `at` has already thrown if the key is missing, so `[]`, which must not meet an absent key on
    // a const object, runs only on one that exists.
    if (!j.at("first_level_up_s").is_null()) r.firstLevelUpSeconds = j["first_level_up_s"].get<float>();
    j.at("gold_chests").get_to(r.goldChests);
    j.at("normal_chests").get_to(r.normalChests);
    j.at("weapons").get_to(r.weapons);
    j.at("evolved").get_to(r.evolved);
    for (const json& boss : j.at("bosses")) {
      BossLife life{boss.at("arrived").get<float>(), std::nullopt};
      // Null leaves `died` empty, which stays distinct from a death at second 0.
      if (!boss.at("died").is_null()) life.died = boss["died"].get<float>();
      r.bosses.push_back(life);
    }
    j.at("alive").get_to(r.alive);
    j.at("health").get_to(r.healthFraction);
    j.at("levels").get_to(r.levels);
    j.at("stall").get_to(r.stall);
    j.at("errors").get_to(r.errors);
    j.at("game_seconds").get_to(r.gameSeconds);
    j.at("wall_seconds").get_to(r.wallSeconds);
    return r;
  } catch (const json::exception& e) {
    // A missing key or a value of an unconvertible type ends up here; the half-filled `r` is
    // dropped, and `error` is written on this path only.
    error = std::string("not a run record: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace dispeller
