#include "data/data_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/csv_table.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "platform/device/atomic_file.h"
#include "platform/engine/resources.h"

namespace dispeller {
namespace {

// ---------------------------------------------------------------------------------------------
// What the program reads: tables, row keys, columns and how each cell is parsed.

enum class CellKind { Text, Integer, Decimal, Flag };

struct ColumnRule {
  std::string_view name;
  CellKind kind;
};

struct TableRule {
  std::string_view name;
  std::vector<std::string> keys;  // empty for "monster", whose keys are checked as 1..N
  std::vector<ColumnRule> columns;
};

constexpr int kFirstWeapon = 1001;
constexpr int kLastWeapon = 1015;
// The weapons that have an evolved form; passive items may only prepare these.
constexpr std::array<std::string_view, 6> kEvolvingWeapons = {"1003", "1004", "1006",
                                                              "1008", "1009", "1011"};
// The aura has no cooldown cycle, so its cooldown cell is not a firing interval.
constexpr std::string_view kAuraWeapon = "1005";
constexpr std::string_view kShieldWeapon = "1015";

// Passive items (BonusType order, without none) and permanent enhancements (EnchanceType order).
const std::vector<std::string> kBonusNames = {"Damage", "CDR",   "Range", "ShootSpeed", "Duration",
                                              "Armor",  "MaxHP", "HA",    "MoveSpeed",  "Magnent",
                                              "Copy",   "Luck",  "Exp",   "Gold"};
const std::vector<std::string> kEnchanceNames = {
    "Damage", "AttackSpeed", "CDR",     "Range", "ShootSpeed", "Duration", "Armor", "MaxHP",
    "HA",     "MoveSpeed",   "Magnent", "Copy",  "Luck",       "Exp",      "Gold",  "Rebirth"};

constexpr std::string_view kHeroKey = "dispeller";
constexpr int kMinExperienceSteps = 100;

// Weapon growth: seven increment blocks take a weapon from level 1 to the roster's cap of 8.
constexpr int kGrowthBlocks = 7;
constexpr std::array<std::string_view, 8> kGrowthTokens = {"dam", "asp", "cd",  "rag",
                                                           "ssp", "dur", "blc", "pnc"};

// The magic missile strikes inside half a target's radius less 10 map units: a radius of 20 or
// less can never be struck.
constexpr float kSmallestHittableRadius = 20.0f;

// Chapters whose spawn schedule the monster table serves: from the first, every chapter a
// player can reach. At least the designed ones are checked one by one.
constexpr int kFirstChapter = 1;
constexpr int kDesignedChapters = 10;
// The profile never loads a chapter beyond this one.
constexpr int kLastPlayableChapter = 999;

std::vector<std::string> WeaponKeys() {
  std::vector<std::string> keys;
  for (int key = kFirstWeapon; key <= kLastWeapon; ++key) keys.push_back(std::to_string(key));
  return keys;
}

std::vector<std::string> SkillRowKeys() {
  std::vector<std::string> keys = WeaponKeys();
  for (std::string_view key : kEvolvingWeapons) keys.push_back(std::string(key) + "s");
  return keys;
}

std::vector<TableRule> Catalogue() {
  using K = CellKind;
  return {
      {"configs", {"LevelUpExp"}, {{"ConfigStr", K::Text}}},
      {"monster",
       {},
       {{"Name", K::Text},
        {"Generate", K::Text},
        {"MaxHp", K::Decimal},
        {"AD", K::Integer},
        {"AttackSpeed", K::Decimal},
        {"MoveSpeed", K::Decimal},
        {"Size", K::Integer},
        {"RealRadius", K::Decimal},
        {"ExpDrop", K::Integer}}},
      {"skill",
       SkillRowKeys(),
       {{"Key", K::Text},
        {"Name", K::Text},
        {"Name_cn", K::Text},
        {"Name_en", K::Text},
        {"Description", K::Text},
        {"MaxLevel", K::Integer},
        {"LevelConfigStr", K::Text},
        {"Damage", K::Integer},
        {"CD", K::Integer},
        {"Range", K::Integer},
        {"ShootSpeed", K::Integer},
        {"Duration", K::Integer},
        {"BulletCount", K::Integer},
        {"PenetrateCount", K::Integer}}},
      {"bonus",
       kBonusNames,
       {{"Name_prop", K::Text},
        {"Name_en", K::Text},
        {"Name_cn", K::Text},
        {"StepData", K::Decimal},
        {"MaxLevel", K::Integer},
        {"SkillEvolution", K::Text}}},
      {"enchance",
       kEnchanceNames,
       {{"MaxLevel", K::Integer}, {"StepData", K::Decimal}, {"CostConfigStr", K::Text}}},
      {"charactor",
       {std::string(kHeroKey)},
       {{"Name", K::Text},
        {"MaxHp", K::Integer},
        {"MoveSpeed", K::Decimal},
        {"Size", K::Integer},
        {"Revieve", K::Flag},
        {"LuckyValue", K::Integer},
        {"KeepTime", K::Decimal},
        {"HealAbility", K::Decimal},
        {"Copy", K::Flag},
        {"CollectRange", K::Decimal},
        {"CD", K::Decimal},
        {"AttackRange", K::Decimal}}},
      {"charactor_res", {std::string(kHeroKey)}, {{"Pics_Walk", K::Text}, {"Pics_Stand", K::Text}}},
  };
}

// ---------------------------------------------------------------------------------------------
// Reporting

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}

  void Table(std::string_view table, std::string_view message) {
    Line(std::string(table) + ": " + std::string(message));
  }
  void Column(std::string_view table, std::string_view column, std::string_view message) {
    Line(std::string(table) + ": column " + Quoted(column) + ": " + std::string(message));
  }
  void Row(std::string_view table, std::string_view row, std::string_view message) {
    Line(std::string(table) + ": row " + Quoted(row) + ": " + std::string(message));
  }
  void Cell(std::string_view table, std::string_view row, std::string_view column,
            std::string_view message) {
    Line(std::string(table) + ": row " + Quoted(row) + ", column " + Quoted(column) + ": " +
         std::string(message));
  }

  int Problems() const { return problems_; }

 private:
  void Line(const std::string& text) {
    out_ << text << '\n';
    ++problems_;
  }

  std::ostream& out_;
  int problems_ = 0;
};

// "chapter 3", "chapters 6 to 10", "chapters 2, 4"; a list reaching `horizon` (past which every
// chapter asks for the same names) ends in "and later".
std::string ChapterList(const std::set<int>& chapters, int horizon) {
  const int first = *chapters.begin();
  const int last = *chapters.rbegin();
  const std::string later = last == horizon ? " and later" : "";
  if (chapters.size() == 1) return "chapter " + std::to_string(first) + later;
  if (last - first + 1 == static_cast<int>(chapters.size()))
    return later.empty() ? "chapters " + std::to_string(first) + " to " + std::to_string(last)
                         : "chapters " + std::to_string(first) + later;
  std::string text;
  for (int chapter : chapters) text += (text.empty() ? "" : ", ") + std::to_string(chapter);
  return "chapters " + text + later;
}

// ---------------------------------------------------------------------------------------------
// Loading

// The text resource at `path` under `root`, resolved as the engine's resources resolve text.
std::optional<std::string> ReadTextResource(const std::filesystem::path& root,
                                            const std::string& path, std::string& error) {
  for (const char* extension : {".csv", ".txt", ".json", ""}) {
    std::filesystem::path file = root / (path + extension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    return platform::ReadWholeFile(file, engine::Resources::kMaxTextBytes, error);
  }
  return std::nullopt;
}

// One table as the game loads it, plus its text for the checks the parsed table cannot answer.
struct LoadedTable {
  const CsvTable* table = nullptr;  // nullptr when the file does not exist
  std::string text;
};

// ---------------------------------------------------------------------------------------------
// Cell helpers (silent: the generic pass has already reported cells that do not parse)

std::optional<int32_t> IntOf(const CsvTable& table, std::string_view key, std::string_view column) {
  const std::string* cell = table.FindCell(key, column);
  return cell ? TableText::ParseInt32(*cell) : std::nullopt;
}

std::optional<float> DecimalOf(const CsvTable& table, std::string_view key,
                               std::string_view column) {
  const std::string* cell = table.FindCell(key, column);
  return cell ? TableText::ParseDecimal(*cell) : std::nullopt;
}

std::string FormatNumber(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// ---------------------------------------------------------------------------------------------
// Generic checks: grammar, keys, columns, cell types

void CheckGrammar(const TableRule& rule, const LoadedTable& loaded, Report& report) {
  for (const std::string& error : loaded.table->ParseErrors) report.Table(rule.name, error);

  // A line with more cells than the header is silently cut by the grammar; in sound data it
  // only happens when a text holds a comma, which then shifts every later column.
  std::string_view content = loaded.text;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  std::vector<std::string_view> lines = TableText::Split(TableText::Trim(content), '\n');
  const size_t headerCells = TableText::Split(lines.front(), ',').size();
  const int32_t keyColumn = loaded.table->KeyColumn;
  if (keyColumn < 0) return;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> cells = TableText::Split(TableText::Trim(lines[i]), ',');
    if (static_cast<size_t>(keyColumn) >= cells.size()) continue;
    std::string key(TableText::Trim(cells[static_cast<size_t>(keyColumn)]));
    std::string lower = TableText::ToLowerAscii(key);
    if (key.empty() || lower.starts_with("description") || lower.starts_with("*")) continue;
    bool extraText = false;
    for (size_t k = headerCells; k < cells.size(); ++k)
      extraText = extraText || !TableText::Trim(cells[k]).empty();
    if (extraText)
      report.Row(rule.name, key,
                 "line " + std::to_string(i) + " has " + std::to_string(cells.size()) +
                     " cells but the header has " + std::to_string(headerCells) +
                     "; a comma inside a text splits it");
  }
}

bool CheckColumns(const TableRule& rule, const CsvTable& table, Report& report) {
  bool complete = true;
  for (const ColumnRule& column : rule.columns) {
    if (table.HasColumn(column.name)) continue;
    report.Column(rule.name, column.name, "missing from the header");
    complete = false;
  }
  return complete;
}

void CheckCell(std::string_view tableName, std::string_view key, const ColumnRule& column,
               const std::string& cell, Report& report) {
  if (cell == CsvTable::BlankCell) {
    report.Cell(tableName, key, column.name, "the line has no cell here");
    return;
  }
  switch (column.kind) {
    case CellKind::Text:
      if (cell.empty()) report.Cell(tableName, key, column.name, "empty");
      break;
    case CellKind::Integer:
      if (!TableText::ParseInt32(cell))
        report.Cell(tableName, key, column.name, Quoted(cell) + " is not a whole number");
      break;
    case CellKind::Decimal:
      if (!TableText::ParseDecimal(cell))
        report.Cell(tableName, key, column.name, Quoted(cell) + " is not a decimal number");
      break;
    case CellKind::Flag:
      if (!TableText::ParseBool(cell))
        report.Cell(tableName, key, column.name, Quoted(cell) + " is neither true nor false");
      break;
  }
}

// Checks every listed row (or, for an empty list, every row) for presence and cell types.
void CheckRows(const TableRule& rule, const CsvTable& table, Report& report) {
  std::vector<std::string> keys = rule.keys;
  if (keys.empty())
    for (const auto& [key, row] : table.KeyData) keys.push_back(key);
  for (const std::string& key : keys) {
    if (!table.HasKey(key)) {
      report.Row(rule.name, key, "missing");
      continue;
    }
    for (const ColumnRule& column : rule.columns)
      if (const std::string* cell = table.FindCell(key, column.name))
        CheckCell(rule.name, key, column, *cell, report);
  }
}

void CheckAbove(std::string_view tableName, const CsvTable& table, std::string_view key,
                std::string_view column, float limit, Report& report) {
  std::optional<float> value = DecimalOf(table, key, column);
  if (value && !(*value > limit))
    report.Cell(tableName, key, column,
                FormatNumber(*value) + " must be above " + FormatNumber(limit));
}

// ---------------------------------------------------------------------------------------------
// "configs": the experience curve

void CheckExperienceCurve(const CsvTable& table, Report& report) {
  const std::string* cell = table.FindCell("LevelUpExp", "ConfigStr");
  if (!cell) return;
  std::vector<std::string_view> parts = TableText::Split(*cell, '|');
  int64_t total = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<int32_t> step = TableText::ParseInt32(parts[i]);
    std::string where = "step " + std::to_string(i + 1) + " " + Quoted(TableText::Trim(parts[i]));
    if (!step) {
      report.Cell("configs", "LevelUpExp", "ConfigStr", where + " is not a whole number");
    } else if (*step <= 0) {
      report.Cell("configs", "LevelUpExp", "ConfigStr", where + " must be above 0");
    } else {
      total += *step;
    }
  }
  if (static_cast<int>(parts.size()) < kMinExperienceSteps)
    report.Cell("configs", "LevelUpExp", "ConfigStr",
                "holds " + std::to_string(parts.size()) + " level steps; at least " +
                    std::to_string(kMinExperienceSteps) + " are needed");
  if (total > INT32_MAX)
    report.Cell("configs", "LevelUpExp", "ConfigStr",
                "the total experience does not fit a 32-bit integer");
}

// ---------------------------------------------------------------------------------------------
// "monster": keys 1..N, generate names, and the names the spawner reaches

struct GenerateName {
  std::string family;
  int32_t tier = 0;
};

constexpr std::array<std::string_view, 5> kFamilies = {"normal", "fly", "flyBig", "flyStrong",
                                                       "boss"};

std::optional<GenerateName> ParseGenerateName(std::string_view text) {
  size_t split = text.find('_');
  if (split == std::string_view::npos) return std::nullopt;
  std::string_view family = text.substr(0, split);
  std::string_view tierText = text.substr(split + 1);
  if (std::find(kFamilies.begin(), kFamilies.end(), family) == kFamilies.end()) return std::nullopt;
  std::optional<int32_t> tier = TableText::ParseInt32(tierText);
  // The spawner builds names from decimal tiers, so "normal_01" would never be asked for.
  if (!tier || *tier < 1 || std::to_string(*tier) != tierText) return std::nullopt;
  return GenerateName{std::string(family), *tier};
}

std::string NameOf(std::string_view family, int tier) {
  return std::string(family) + "_" + std::to_string(tier);
}

// The spawner's rules: for every chapter, the generate names it asks the table for, each with
// the chapters that ask for it. A walking tier beyond the table's last walking row stays at that
// row. A monster's experience comes from a lower tier of its family ((chapter - 1) div 2 tiers
// lower, never below 1), so those names are needed too. Walking tiers start at the chapter's
// number and experience tiers fall by one every two chapters, so past twice the last walking
// tier every later chapter asks for the same names: checking up to there checks every chapter.
std::map<std::string, std::set<int>> ReachableGenerateNames(int32_t lastWalkingTier,
                                                            int& horizon) {
  // The pass that first sees the clock past the chapter's end still spawns before the victory
  // check ends the run; a frame never lasts longer than this.
  constexpr float kLastPassOvershoot = 0.5f;
  constexpr float kTierSeconds = 30.0f;
  constexpr int kBossTiers = 7;
  // Past the last walking tier every chapter asks for the same rows, so twice that tier is far
  // enough; a damaged table naming a huge tier must not make the check run for ever.
  horizon = static_cast<int>(std::clamp<int64_t>(2 * static_cast<int64_t>(lastWalkingTier) + 2,
                                                 kDesignedChapters, kLastPlayableChapter));

  std::map<std::string, std::set<int>> needed;
  for (int chapter = kFirstChapter; chapter <= horizon; ++chapter) {
    const float endTime = static_cast<float>(chapter * 120 + 180);
    const int expDown = (chapter - 1) / 2;
    auto need = [&](std::string_view family, int tier) {
      needed[NameOf(family, tier)].insert(chapter);
      needed[NameOf(family, std::max(tier - expDown, 1))].insert(chapter);
    };
    // Walking monsters: one tier more every 30 s, starting at the chapter's number (one lower at
    // the clock's very start).
    const int firstWalking = std::max(chapter - 1, 1);
    const int lastWalking =
        static_cast<int>(std::ceil((endTime + kLastPassOvershoot) / kTierSeconds)) + chapter - 1;
    // Tiers past the table's last one are played at that one.
    const bool saturates = lastWalkingTier > 0 && lastWalking > lastWalkingTier;
    for (int tier = firstWalking; tier <= (saturates ? lastWalkingTier : lastWalking); ++tier)
      need("normal", tier);
    if (saturates) need("normal", lastWalkingTier);
    // The small packs take their tier from the clock when spawning starts: 1 at its very start,
    // 5 at any later moment of the chapter.
    need("fly", 1);
    need("fly", 5);
    need("flyBig", std::min(chapter, 5));
    need("flyStrong", (chapter - 1) % 2 + 1);
    // chapter + 1 bosses; after seven the tiers start again at 1.
    for (int boss = 1; boss <= std::min(chapter + 1, kBossTiers); ++boss) need("boss", boss);
  }
  return needed;
}

void CheckMonsters(const CsvTable& table, Report& report) {
  constexpr std::string_view kTable = "monster";

  // Keys are exactly "1".."N": the spawner reads every number up to the row count.
  const int32_t rowCount = table.GetRowCount();
  for (int32_t i = 1; i <= rowCount; ++i)
    if (!table.HasKey(std::to_string(i)))
      report.Row(kTable, std::to_string(i),
                 "missing; the keys must run from 1 to " + std::to_string(rowCount) +
                     " (the number of rows) without gaps");
  for (const auto& [key, row] : table.KeyData) {
    std::optional<int32_t> number = TableText::ParseInt32(key);
    if (!number || *number < 1 || *number > rowCount || std::to_string(*number) != key)
      report.Row(kTable, key, "not a number from 1 to " + std::to_string(rowCount));
  }

  // Generate names: well formed and unique.
  std::map<std::string, std::string> keyOfName;
  std::map<std::string, std::map<int32_t, std::string>> tiers;  // family -> tier -> row key
  for (const auto& [key, row] : table.KeyData) {
    const std::string* generate = table.FindCell(key, "Generate");
    if (!generate || generate->empty() || *generate == CsvTable::BlankCell) continue;
    std::optional<GenerateName> name = ParseGenerateName(*generate);
    if (!name) {
      report.Cell(kTable, key, "Generate",
                  Quoted(*generate) +
                      " is not a family (normal, fly, flyBig, flyStrong, boss), \"_\" and a tier "
                      "number from 1");
      continue;
    }
    auto [it, inserted] = keyOfName.emplace(*generate, key);
    if (!inserted) {
      report.Cell(kTable, key, "Generate",
                  Quoted(*generate) + " is already the name of row " + Quoted(it->second));
      continue;
    }
    tiers[name->family][name->tier] = key;
  }

  if (table.HasColumn("Generate")) {
    const auto walking = tiers.find("normal");
    const int32_t lastWalkingTier = walking != tiers.end() ? walking->second.rbegin()->first : 0;
    int horizon = 0;
    for (const auto& [name, chapters] : ReachableGenerateNames(lastWalkingTier, horizon))
      if (!keyOfName.contains(name))
        report.Column(kTable, "Generate",
                      "no row holds " + Quoted(name) + ", which the spawner needs in " +
                          ChapterList(chapters, horizon));
  }

  // Figures rise with the tier within a family; a fall is almost always a typing slip.
  for (const auto& [family, byTier] : tiers) {
    const std::string* previousKey = nullptr;
    int32_t previousTier = 0;
    for (const auto& [tier, key] : byTier) {
      if (previousKey) {
        for (std::string_view column : {"MaxHp", "AD", "ExpDrop"}) {
          std::optional<float> before = DecimalOf(table, *previousKey, column);
          std::optional<float> now = DecimalOf(table, key, column);
          if (before && now && *now < *before)
            report.Cell(kTable, key, column,
                        FormatNumber(*now) + " is below the " + FormatNumber(*before) + " of " +
                            Quoted(NameOf(family, previousTier)) +
                            "; figures must not fall as the tier rises");
        }
      }
      previousKey = &key;
      previousTier = tier;
    }
  }

  for (const auto& [key, row] : table.KeyData) {
    CheckAbove(kTable, table, key, "MaxHp", 0, report);
    CheckAbove(kTable, table, key, "MoveSpeed", 0, report);
    CheckAbove(kTable, table, key, "Size", 0, report);
    std::optional<float> radius = DecimalOf(table, key, "RealRadius");
    if (radius && !(*radius > kSmallestHittableRadius))
      report.Cell(kTable, key, "RealRadius",
                  FormatNumber(*radius) + " must be above " +
                      FormatNumber(kSmallestHittableRadius) +
                      ": the magic missile can never strike a smaller monster");
    for (std::string_view column : {"AD", "ExpDrop"}) {
      std::optional<int32_t> value = IntOf(table, key, column);
      if (value && *value < 0) report.Cell(kTable, key, column, "must not be negative");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// "skill": level config strings, values, evolved rows

// The cooldown and duration increments a weapon has gathered at levels 2 to 8, in order.
struct LevelGrowth {
  std::vector<int64_t> cd;
  std::vector<int64_t> dur;
};

// Checks one level config string; returns its gathered "cd" and "dur" increments, or nothing
// when the string is malformed.
std::optional<LevelGrowth> CheckLevelConfig(std::string_view key, const std::string& text,
                                            Report& report) {
  constexpr std::string_view kTable = "skill";
  constexpr std::string_view kColumn = "LevelConfigStr";
  auto problem = [&](const std::string& message) { report.Cell(kTable, key, kColumn, message); };

  bool sound = true;
  LevelGrowth growth;
  int64_t cdGrowth = 0;
  int64_t durGrowth = 0;
  std::vector<std::string_view> blocks = TableText::Split(text, '/');
  for (size_t b = 0; b < blocks.size(); ++b) {
    const std::string level = "the step to level " + std::to_string(b + 2);
    bool blockSound = true;
    bool grows = false;
    std::set<std::string_view> seen;
    std::vector<std::string_view> items = TableText::Split(blocks[b], '&');
    const bool emptyBlock = items.size() == 1 && TableText::Trim(items[0]).empty();
    for (std::string_view raw : items) {
      std::string_view item = TableText::Trim(raw);
      if (item.empty()) {
        if (!emptyBlock) {
          problem(level + " has an empty item");
          blockSound = false;
        }
        continue;
      }
      const size_t equals = item.find('=');
      if (equals == std::string_view::npos) {
        problem(level + ": " + Quoted(item) + " has no \"=\"");
        blockSound = false;
        continue;
      }
      if (item.find('=', equals + 1) != std::string_view::npos) {
        problem(level + ": " + Quoted(item) + " has more than one \"=\"");
        blockSound = false;
        continue;
      }
      // The game matches tokens by prefix ("damage" counts as "dam", "cdr" as "cd"); the data
      // must spell them exactly so that no typing slip passes for a token.
      std::string_view token = TableText::Trim(item.substr(0, equals));
      if (std::find(kGrowthTokens.begin(), kGrowthTokens.end(), token) == kGrowthTokens.end()) {
        problem(level + ": unknown token " + Quoted(token) +
                " (known: dam, asp, cd, rag, ssp, dur, blc, pnc)");
        blockSound = false;
        continue;
      }
      if (!seen.insert(token).second) {
        problem(level + " repeats the token " + Quoted(token));
        blockSound = false;
      }
      std::string_view increment = TableText::Trim(item.substr(equals + 1));
      std::optional<int32_t> value = TableText::ParseInt32(increment);
      if (!value) {
        problem(level + ": the increment " + Quoted(increment) + " of " + Quoted(token) +
                " is not a whole number");
        blockSound = false;
        continue;
      }
      grows = grows || *value > 0;
      if (token == "cd") cdGrowth += *value;
      if (token == "dur") durGrowth += *value;
    }
    growth.cd.push_back(cdGrowth);
    growth.dur.push_back(durGrowth);
    if (blockSound && !grows) {
      problem(level + " gains nothing");
      blockSound = false;
    }
    sound = sound && blockSound;
  }
  if (blocks.size() != kGrowthBlocks) {
    problem("holds " + std::to_string(blocks.size()) + " level steps; " +
            std::to_string(kGrowthBlocks) + " are needed so that levels 2 to " +
            std::to_string(kGrowthBlocks + 1) + " each grow");
    sound = false;
  }
  if (!sound) return std::nullopt;
  return growth;
}

// A shield lasting as long as its cooldown ends in the pass the next one is cast in; the table
// keeps every level's duration below its cooldown so that shields follow each other.
void CheckShieldGap(std::string_view key, int32_t cd, int32_t duration, const LevelGrowth& growth,
                    Report& report) {
  for (size_t level = 1; level <= growth.cd.size() + 1; ++level) {
    const int64_t levelCd = cd - (level > 1 ? growth.cd[level - 2] : 0);
    const int64_t levelDuration = duration + (level > 1 ? growth.dur[level - 2] : 0);
    if (levelDuration < levelCd) continue;
    report.Cell("skill", key, "Duration",
                "at level " + std::to_string(level) + " the shield lasts " +
                    std::to_string(levelDuration) + " ms, not less than its " +
                    std::to_string(levelCd) + " ms cooldown");
    return;
  }
}

void CheckWeapons(const CsvTable& table, Report& report) {
  constexpr std::string_view kTable = "skill";
  for (const std::string& key : SkillRowKeys()) {
    if (!table.HasKey(key)) continue;
    const std::string* levels = table.FindCell(key, "LevelConfigStr");
    std::optional<LevelGrowth> growth;
    if (levels && *levels != CsvTable::BlankCell) growth = CheckLevelConfig(key, *levels, report);
    std::optional<int64_t> cdGrowth;
    if (growth && !growth->cd.empty()) cdGrowth = growth->cd.back();

    std::optional<int32_t> maxLevel = IntOf(table, key, "MaxLevel");
    if (maxLevel && *maxLevel != kGrowthBlocks + 1)
      report.Cell(kTable, key, "MaxLevel",
                  std::to_string(*maxLevel) + " differs from the " +
                      std::to_string(kGrowthBlocks + 1) + " levels the level steps give");
    std::optional<int32_t> bullets = IntOf(table, key, "BulletCount");
    if (bullets && *bullets < 1)
      report.Cell(kTable, key, "BulletCount", "must be at least 1, or the weapon fires nothing");
    CheckAbove(kTable, table, key, "Damage", 0, report);
    std::optional<int32_t> cd = IntOf(table, key, "CD");
    if (cd && cdGrowth && key.substr(0, 4) != kAuraWeapon && *cd - *cdGrowth <= 0)
      report.Cell(kTable, key, "CD",
                  std::to_string(*cd) + " ms less the level steps' " + std::to_string(*cdGrowth) +
                      " ms leaves no cooldown at level 8; the weapon would fire every frame");
    for (std::string_view column : {"Range", "ShootSpeed", "Duration", "PenetrateCount"}) {
      std::optional<int32_t> value = IntOf(table, key, column);
      if (value && *value < 0) report.Cell(kTable, key, column, "must not be negative");
    }
    if (key == kShieldWeapon && growth && cd)
      if (std::optional<int32_t> duration = IntOf(table, key, "Duration"))
        CheckShieldGap(key, *cd, *duration, *growth, report);
  }

  // An evolved weapon reads its plain row; a different figure in the evolved row would mislead
  // whoever tunes it.
  for (std::string_view plain : kEvolvingWeapons) {
    const std::string evolved = std::string(plain) + "s";
    if (!table.HasKey(evolved) || !table.HasKey(plain)) continue;
    for (std::string_view column : {"MaxLevel", "LevelConfigStr", "Damage", "CD", "Range",
                                    "ShootSpeed", "Duration", "BulletCount", "PenetrateCount"}) {
      const std::string* mine = table.FindCell(evolved, column);
      const std::string* theirs = table.FindCell(plain, column);
      if (mine && theirs && *mine != *theirs)
        report.Cell(kTable, evolved, column,
                    Quoted(*mine) + " differs from row " + Quoted(plain) +
                        ", which the evolved weapon reads");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// "bonus", "enchance", "charactor", "charactor_res"

void CheckBonusLinks(const CsvTable& bonus, const CsvTable* skill, Report& report) {
  constexpr std::string_view kTable = "bonus";
  const std::vector<std::string> weapons = WeaponKeys();
  std::set<std::string> prepared;
  for (const std::string& key : kBonusNames) {
    if (!bonus.HasKey(key)) continue;
    CheckAbove(kTable, bonus, key, "StepData", 0, report);
    std::optional<int32_t> maxLevel = IntOf(bonus, key, "MaxLevel");
    if (maxLevel && *maxLevel < 1) report.Cell(kTable, key, "MaxLevel", "must be at least 1");

    const std::string* link = bonus.FindCell(key, "SkillEvolution");
    if (!link || link->empty() || *link == CsvTable::BlankCell) continue;
    if (TableText::ToLowerAscii(*link) == "none") continue;
    // Any text that is no weapon key means "no link" to the game; in the data only "none" says
    // so, so that a mistyped key is caught.
    if (std::find(weapons.begin(), weapons.end(), *link) == weapons.end()) {
      report.Cell(kTable, key, "SkillEvolution",
                  Quoted(*link) + " is neither a weapon key (1001 to 1015) nor \"none\"");
    } else if (skill && !skill->HasKey(*link)) {
      report.Cell(kTable, key, "SkillEvolution",
                  Quoted(*link) + " names a weapon that table \"skill\" lacks");
    } else if (std::find(kEvolvingWeapons.begin(), kEvolvingWeapons.end(), *link) ==
               kEvolvingWeapons.end()) {
      report.Cell(kTable, key, "SkillEvolution",
                  Quoted(*link) + " names a weapon that has no evolved form");
    } else {
      prepared.insert(*link);
    }
  }
  for (std::string_view weapon : kEvolvingWeapons)
    if (!prepared.contains(std::string(weapon)))
      report.Column(kTable, "SkillEvolution",
                    "no passive item prepares weapon " + Quoted(weapon) +
                        " for its evolution, so it can never evolve");
}

void CheckEnhancements(const CsvTable& table, Report& report) {
  constexpr std::string_view kTable = "enchance";
  for (const std::string& key : kEnchanceNames) {
    if (!table.HasKey(key)) continue;
    CheckAbove(kTable, table, key, "StepData", 0, report);
    std::optional<int32_t> maxLevel = IntOf(table, key, "MaxLevel");
    if (!maxLevel) continue;
    if (*maxLevel < 1) {
      report.Cell(kTable, key, "MaxLevel", "must be at least 1");
      continue;
    }
    // The screen charges max(2000, 18000 - (MaxLevel - level) * 2000); the column writes the
    // same prices down and must agree with them.
    const std::string* costs = table.FindCell(key, "CostConfigStr");
    if (!costs || costs->empty() || *costs == CsvTable::BlankCell) continue;
    std::vector<std::string_view> parts = TableText::Split(*costs, '|');
    if (static_cast<int32_t>(parts.size()) != *maxLevel) {
      report.Cell(kTable, key, "CostConfigStr",
                  "holds " + std::to_string(parts.size()) + " prices for " +
                      std::to_string(*maxLevel) + " levels");
      continue;
    }
    for (int32_t level = 0; level < *maxLevel; ++level) {
      std::optional<int32_t> price = TableText::ParseInt32(parts[static_cast<size_t>(level)]);
      const int32_t charged = std::max(2000, 18000 - (*maxLevel - level) * 2000);
      std::string part = Quoted(TableText::Trim(parts[static_cast<size_t>(level)]));
      if (!price)
        report.Cell(kTable, key, "CostConfigStr",
                    "price " + std::to_string(level + 1) + " " + part + " is not a whole number");
      else if (*price != charged)
        report.Cell(kTable, key, "CostConfigStr",
                    "price " + std::to_string(level + 1) + " " + part + " differs from the " +
                        std::to_string(charged) + " the screen charges");
    }
  }
}

void CheckHero(const CsvTable& table, Report& report) {
  if (!table.HasKey(kHeroKey)) return;
  for (std::string_view column : {"MaxHp", "MoveSpeed", "Size"})
    CheckAbove("charactor", table, kHeroKey, column, 0, report);
}

void CheckHeroSprites(const CsvTable& table, Report& report) {
  if (!table.HasKey(kHeroKey)) return;
  for (std::string_view column : {"Pics_Walk", "Pics_Stand"}) {
    const std::string* list = table.FindCell(kHeroKey, column);
    if (!list || list->empty() || *list == CsvTable::BlankCell) continue;
    for (std::string_view name : TableText::Split(*list, '/'))
      if (TableText::Trim(name).empty())
        report.Cell("charactor_res", kHeroKey, column,
                    "holds an empty sprite name (names are separated by \"/\")");
  }
}

}  // namespace

int RunDataCheck(const std::filesystem::path& assetsRoot, std::ostream& report) {
  Report problems(report);

  // A table cache of our own, reading straight from the folder: the program's cache and the
  // engine's resource root stay untouched.
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> unusable;  // path -> why it could not be read
  GameConfigManager configs([&](const std::string& path) -> std::optional<std::string> {
    std::string error;
    std::optional<std::string> text = ReadTextResource(assetsRoot, path, error);
    if (text) texts[path] = *text;
    else if (!error.empty()) unusable[path] = error;
    return text;
  });

  const std::vector<TableRule> catalogue = Catalogue();
  std::map<std::string_view, LoadedTable> loaded;
  for (const TableRule& rule : catalogue) {
    const std::string name(rule.name);
    const CsvTable& table = configs.GetConfig(name);
    auto text = texts.find(configs.ConfigPath + name);
    if (auto why = unusable.find(configs.ConfigPath + name); why != unusable.end()) {
      problems.Table(rule.name, "table file unusable: " + why->second);
      continue;
    }
    if (text == texts.end()) {
      problems.Table(rule.name, "table file missing: " +
                                    (assetsRoot / configs.ConfigPath / (name + ".csv")).string());
      continue;
    }
    loaded[rule.name] = LoadedTable{&table, text->second};
  }

  for (const TableRule& rule : catalogue) {
    auto it = loaded.find(rule.name);
    if (it == loaded.end()) continue;
    const CsvTable& table = *it->second.table;
    CheckGrammar(rule, it->second, problems);
    CheckColumns(rule, table, problems);
    CheckRows(rule, table, problems);
  }

  auto tableOf = [&](std::string_view name) -> const CsvTable* {
    auto it = loaded.find(name);
    return it == loaded.end() ? nullptr : it->second.table;
  };
  if (const CsvTable* table = tableOf("configs")) CheckExperienceCurve(*table, problems);
  if (const CsvTable* table = tableOf("monster")) CheckMonsters(*table, problems);
  if (const CsvTable* table = tableOf("skill")) CheckWeapons(*table, problems);
  if (const CsvTable* table = tableOf("bonus")) CheckBonusLinks(*table, tableOf("skill"), problems);
  if (const CsvTable* table = tableOf("enchance")) CheckEnhancements(*table, problems);
  if (const CsvTable* table = tableOf("charactor")) CheckHero(*table, problems);
  if (const CsvTable* table = tableOf("charactor_res")) CheckHeroSprites(*table, problems);

  const std::string where = (assetsRoot / "Data").string();
  if (problems.Problems() == 0) {
    report << "Data check passed: " << catalogue.size() << " tables in " << where
           << ", no problems.\n";
    return 0;
  }
  report << "Data check failed: " << problems.Problems() << " problem"
         << (problems.Problems() == 1 ? "" : "s") << " in the tables in " << where << ".\n";
  return 1;
}

}  // namespace dispeller
