#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "frame/event_listener_handle.h"
#include "frame/lazy_singleton.h"
#include "profile/enchance_item.h"
#include "profile/enchance_type.h"

namespace dispeller {

/// The sixteen permanent enhancements. Created on first use: reads each entry's maximum and step
/// from the table "enchance", restores the levels stored in the profile and, from then on, holds
/// the current levels. They go back into the profile on "AppQuit" (before the quit save) and after
/// every purchase on the enhancement screen, so gold spent and levels bought are always saved
/// together. Main thread only.
class Enchance : public LazySingleton<Enchance> {
 public:
  /// All sixteen entries; iteration follows the enumeration order.
  std::map<EnchanceType, EnchanceItem> Enchances;

  /// The value of `type` the hero statistics read (Copy and Rebirth as whole numbers); creates
  /// the instance on first call.
  static float HeroValue(EnchanceType type);
  /// Forgets the instance (and its "AppQuit" listener); the next use reads table and profile again.
  static void DropInstance();

  ~Enchance();

  /// Values of the entries, as the hero statistics read them.
  float Damage() const { return Value(EnchanceType::Damage); }
  float AttackSpeed() const { return Value(EnchanceType::AttackSpeed); }
  float CDR() const { return Value(EnchanceType::CDR); }
  float Range() const { return Value(EnchanceType::Range); }
  float ShootSpeed() const { return Value(EnchanceType::ShootSpeed); }
  float Duration() const { return Value(EnchanceType::Duration); }
  float Armor() const { return Value(EnchanceType::Armor); }
  float MaxHP() const { return Value(EnchanceType::MaxHP); }
  float HA() const { return Value(EnchanceType::HA); }
  float MoveSpeed() const { return Value(EnchanceType::MoveSpeed); }
  float Magnent() const { return Value(EnchanceType::Magnent); }
  float Luck() const { return Value(EnchanceType::Luck); }
  float Exp() const { return Value(EnchanceType::Exp); }
  float Gold() const { return Value(EnchanceType::Gold); }
  /// The value truncated toward zero (1.5 gives 1).
  int32_t Copy() const { return Whole(EnchanceType::Copy); }
  int32_t Rebirth() const { return Whole(EnchanceType::Rebirth); }

  /// `Data` of an entry.
  float Value(EnchanceType type) const;

  /// The type of that exact (case-sensitive) name; empty for any other text.
  static std::optional<EnchanceType> GetEnchanceType(std::string_view EnchanceName);
  /// The entry of that name; null (with an error line) for an unknown name.
  EnchanceItem* GetEnchanceLevel(std::string_view EnchanceName);
  /// One level up (not above `MaxLevel`) or down (not below 0); otherwise unchanged.
  EnchanceItem* ChangeEnchanceLevel(std::string_view EnchanceName, bool isIncrease);
  /// The bounded level write.
  EnchanceItem* ChangeEnchanceLevel(std::string_view EnchanceName, int32_t level);
  EnchanceItem& ChangeEnchanceLevel(EnchanceType type, int32_t level);
  /// Every entry to level 0.
  void Reset();
  /// Copies every entry's level into the profile's level map (no file write).
  void HandBackLevels() const;

 private:
  friend class LazySingleton<Enchance>;
  Enchance() = default;
  void Init();
  /// Restores a level from the profile. A level above the table's maximum (the table changed
  /// since it was bought) is lowered to the maximum and the levels taken away are paid back in
  /// gold; a negative level becomes 0. Returns whether the level had to change.
  bool RestoreLevel(EnchanceItem& item, int32_t stored);
  int32_t Whole(EnchanceType type) const;

  /// The "AppQuit" listener that hands the levels back.
  EventListenerHandle appQuitKey_;
};

}  // namespace dispeller
