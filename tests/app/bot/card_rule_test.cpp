#include "app/bot/card_rule.h"

#include <gtest/gtest.h>

#include <set>

namespace dispeller {
namespace {

using E = EquipmentType;
using B = BonusType;

TEST(CardRule, PrefersWeaponUpgradesThenNewWeaponsThenEvolutionItems) {
  // The hero carries the Wipe and the Knife; Damage prepares the FlameSword, MaxHP the Wipe.
  const std::set<E> owned = {E::Wipe, E::Knife};
  const CardRuleContext context{
      .ownsWeapon = [&](E type) { return owned.contains(type); },
      .evolutionOf = [](B type) {
        return type == B::Damage ? E::FlameSword : type == B::MaxHP ? E::Wipe : E::none;
      }};
  struct Case {
    std::vector<CardOffer> offers;
    std::optional<size_t> pick;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{{E::none, B::Luck, false}, {E::Axe, B::none, false}, {E::Knife, B::none, true}}, 2},
      {{{E::none, B::Luck, false}, {E::Axe, B::none, false}}, 1},
      // An item for an owned weapon's evolution beats one for a weapon not carried.
      {{{E::none, B::Damage, false}, {E::none, B::MaxHP, true}}, 1},
      {{{E::none, B::Luck, true}, {E::none, B::Damage, false}}, 0},
      // Ties keep the first card shown.
      {{{E::Axe, B::none, false}, {E::Garlic, B::none, false}}, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(PickCard(cases[i].offers, context), cases[i].pick) << "case " << i;
}

}  // namespace
}  // namespace dispeller
