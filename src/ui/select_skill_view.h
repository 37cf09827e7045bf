#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/ref.h"
#include "progression/bonus_type.h"
#include "view/base_view.h"
#include "weapons/equipment_type.h"

namespace dispeller {

/// One offer the level-up choice may draw: a weapon (new or its next level) or a passive item
/// (new or its next level), with its drawing weight before normalisation.
struct SkillChoiceCandidate {
  EquipmentType equipment = EquipmentType::none;
  BonusType bonus = BonusType::none;
  float weight = 0;
  /// The hero already owns it, so the card offers the next level.
  bool isUpgrade = false;
};

/// The level-up choice "SelectSkillView" (order 40, slides down; no arguments), opened with the
/// game clock paused. Shows up to three cards drawn by weight from the weapons and passive items
/// not yet at their maximum level; the player taps one and confirms with `Btn_Select`, which
/// applies it, slides the view up and resumes the clock. `Btn_Rerandom` draws new cards after a
/// rewarded advert ("RandomSkill").
///
/// When nothing is left to offer (everything at its maximum, or the caps reached with every owned
/// item at its maximum) no card is shown, the text "Txt_NoChoice" appears and `Btn_Select`
/// simply closes the view and resumes the game, so the run never gets stuck here.
class SelectSkillView : public BaseView {
 public:
  /// Most different weapons and passive items the hero can own.
  static constexpr int32_t SkillCountLimit = 7;
  static constexpr int32_t BonusCountLimit = 7;

  /// Shows a rewarded advert and calls the reward once it was watched (the services facade
  /// `SDK::showrv`); installed at boot.
  static inline std::function<void(const std::string& placement, std::function<void()> onReward)>
      ShowRewardedAdvert;

  engine::Ref<engine::Button> Btn_Select;
  engine::Ref<engine::Button> Btn_Rerandom;
  /// Container that lays the cards out.
  engine::Ref<engine::GameObject> SkillItemsLayout;
  /// Card template, kept hidden; every card is a copy.
  engine::Ref<engine::GameObject> SkillItem;
  /// Selection marker placed at the selected card.
  engine::Ref<engine::GameObject> Choose;
  EquipmentType SelectedEquipment = EquipmentType::none;
  BonusType SelectedBonus = BonusType::none;
  std::vector<engine::Ref<engine::GameObject>> selectingEquipments;
  std::vector<engine::Ref<engine::GameObject>> selectingBonuses;
  /// True once a choice has been confirmed; further taps are ignored.
  bool isUpgraded = false;
  /// The opacity group on the root: the view takes input only while choosing.
  engine::Ref<engine::CanvasGroup> inputGroup;
  /// Shown while no card could be offered (optional in the layout).
  engine::Ref<engine::GameObject> Txt_NoChoice;

  /// Base step, then the two buttons.
  void Awake() override;
  /// Takes input, shows the view, enables both buttons and adds three cards to those shown.
  void Open(const ParamArgs& args) override;
  /// Stops taking input while the closing animation runs.
  void Close() override;
  /// Hides the view and destroys the cards.
  void OnCloseAniComplete() override;

  /// Draws `randomCount` different offers by weight and adds a card for each.
  void RandomSkillUpgrades(int32_t randomCount);
  /// Destroys every card and clears the selection.
  void ClearSkillUpgrades();
  /// One weapon card; `isUpgrade` for an owned weapon's next level.
  engine::GameObject* CreateASkillItem(EquipmentType type, bool isUpgrade);
  /// One passive-item card; `isUpgrade` for an owned item's next level.
  engine::GameObject* CreateABonusItem(BonusType type, bool isUpgrade);
  /// Fills an equipped weapon's rows of changes from its current level to the next.
  void CreateUpgradeInfoUI(EquipmentType type, engine::GameObject* layout,
                           engine::GameObject* UIObject);
  /// Every card shown unselected; no selection.
  void ReSelect();

  /// The offers of the current run, weapons in enumeration order first, then passive items.
  static std::vector<SkillChoiceCandidate> CollectCandidates();

  /// The select button and the reroll button, as their clicks run them.
  void OnSelectClicked();
  void OnRerandomClicked();

 private:
  void SelectCard(engine::GameObject* card, EquipmentType equipment, BonusType bonus);
  engine::GameObject* CloneCard();
  void SetTakesInput(bool takesInput);
  /// Shows "Txt_NoChoice" and turns the reroll off while no card is shown.
  void RefreshEmptyState();
  std::string LayoutPath() const;
};

}  // namespace dispeller
