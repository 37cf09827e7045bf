/*
 * Gives each offered card a rank, lower being better, and picks the first card with the lowest
 * rank.
 */
#include "app/bot/card_rule.h"

namespace dispeller {
namespace {

int Rank(const CardOffer& offer, const CardRuleContext& context) {
  if (offer.equipment != EquipmentType::none) return offer.isUpgrade ? 0 : 1;
  if (offer.bonus == BonusType::none) return 4;
  // Either callback may be unset; the item then ranks 3, and no empty std::function is called,
  // which would throw.
  const EquipmentType prepares = context.evolutionOf ? context.evolutionOf(offer.bonus)
                                                     : EquipmentType::none;
  const bool forOwned = prepares != EquipmentType::none && context.ownsWeapon &&
                        context.ownsWeapon(prepares);
  return forOwned ? 2 : 3;
}

}  // namespace

std::optional<size_t> PickCard(const std::vector<CardOffer>& offers,
                               const CardRuleContext& context) {
  std::optional<size_t> best;
  int bestRank = 0;
  for (size_t i = 0; i < offers.size(); ++i) {
    const int rank = Rank(offers[i], context);
    // The strict comparison keeps the earlier card on a tie: ranks 2, 1, 1 pick index 1.
    if (!best || rank < bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

}  // namespace dispeller
