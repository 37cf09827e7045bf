#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/update_func_handle.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"
#include "weapons/equipment_type.h"

namespace dispeller {

/// The chest screen "OpenChestView", opened by the hero's pickup with the game clock paused
/// (order 30, `ChainDown`). Arguments: [chest type (int32_t): 0 gold chest, 1 normal chest].
///
/// Tapping the closed chest draws its rewards: weapon upgrades of owned weapons below their
/// maximum level (three for a gold chest; one with probability 0.5 + 0.005 × Luck for a normal
/// chest), or a single evolution of a prepared weapon at full level, and a sum of gold that
/// counts up over 3 s of engine time. A normal chest (and any chest that gave an evolution)
/// grants the weapons at once and pays the gold on OK; a gold chest grants upgrades and gold
/// only after a rewarded advert ("GetGoldChest"), and declining gives nothing. Every way out
/// resumes the game clock.
class OpenChestView : public BaseView {
 public:
  /// Shows a rewarded advert for a placement and calls the reward once it was watched to the end
  /// (the services facade `SDK::showrv`); installed at boot.
  static inline std::function<void(const std::string& placement, std::function<void()> onReward)>
      ShowRewardedAdvert;

  static constexpr int32_t kGoldChest = 0;
  static constexpr int32_t kNormalChest = 1;
  /// Seconds of engine time the gold takes to count up.
  static constexpr float kCoinCountTime = 3;
  /// Reward icons grow from this scale to 1 over `kIconGrowTime` seconds.
  static constexpr float kIconStartScale = 0.2f;
  static constexpr float kIconGrowTime = 1;
  /// The advert buttons take input again this long after a tap.
  static constexpr float kButtonRelockTime = 0.1f;

  engine::Ref<engine::Button> Btn_OK;
  engine::Ref<engine::Button> Btn_ADToGet;
  engine::Ref<engine::Button> Btn_NoThanks;
  engine::Ref<engine::Button> Btn_Chest;
  engine::Ref<engine::GameObject> ChestOpen_gold;
  engine::Ref<engine::GameObject> ChestClose_gold;
  engine::Ref<engine::GameObject> ChestOpen_normal;
  engine::Ref<engine::GameObject> ChestClose_normal;
  /// The gold display, holding `Txt_CoinNum`.
  engine::Ref<engine::GameObject> CoinGet;
  engine::Ref<engine::Text> Txt_CoinNum;
  /// Carries a `ParticleSystem` (on itself or a child).
  engine::Ref<engine::GameObject> Particle_OpenChest;
  /// Reward slots 0, 1, 2.
  std::vector<engine::Ref<engine::GameObject>> EquipmentGets;
  /// The weapon icon of each slot.
  std::vector<engine::Ref<engine::Image>> SkillIcons;
  /// Marker of an evolution (always slot 0).
  engine::Ref<engine::Image> Img_Evolution;
  std::vector<engine::Ref<engine::GameObject>> Particle_EquipmentGets;
  /// The pictures of the current chest type.
  engine::Ref<engine::GameObject> ChestOpen;
  engine::Ref<engine::GameObject> ChestClose;
  /// Input switch of the whole view (the root's opacity group).
  engine::Ref<engine::CanvasGroup> inputGroup;

  int32_t chestType = kNormalChest;
  /// True while the rewards wait for an advert.
  bool isADToGet = false;
  /// True once the chest has been opened.
  bool isOpen = false;
  /// This chest's gold, already raised by the `Gold` statistic.
  int32_t GetCoinNum = 0;
  /// The counting function in the frame loop; empty while none runs.
  UpdateFuncHandle CoinAniFunc;
  /// Weapon upgrades waiting for the advert.
  std::vector<EquipmentType> ClaimingEquipments;

  /// Base step, then the four buttons.
  void Awake() override;
  /// Shows the closed chest of type `args[0]`; a type other than 0 or 1 is logged and opened
  /// as a normal chest.
  void Open(const ParamArgs& args) override;
  /// Stops input, the count and the effects; the view hides when the close animation ends.
  void Close() override;
  void OnCloseAniComplete() override;

  /// Draws the weapon rewards and the gold (nothing is paid here).
  void OpenChest();
  /// Three upgrades (`isCreateThree`) or one by weight, or a single evolution when a weapon is
  /// ready for it.
  void RandomSkillUpgrade(bool isCreateThree);
  /// Shows slot `UIIndex` with the weapon and grants it now, or queues it for the advert.
  void CreateASkillItem(EquipmentType type, bool isEvolution, int32_t UIIndex);
  /// The opening animation and the gold count; only once per chest.
  void ChangeToOpen();
  /// The advert was watched: grants the queued upgrades and the gold.
  void ClaimIt();
  void StopCoinAni();

 private:
  void OnChestTapped();
  void OnOK();
  void OnADToGet();
  void OnNoThanks();
  /// Leaves the view with `ChainUp` and resumes the game clock; true for the first way out of
  /// the current chest only, so no reward is paid twice.
  bool Leave();
  void SetTakesInput(bool takesInput);
  void LockAdvertButtons();
  void ShowCoinCount(float leftTime);

  /// Counts the openings, so a late advert reward of an earlier chest is recognised.
  uint32_t chestSerial_ = 0;
  /// Set when a button closed the current chest.
  bool leaving_ = false;
};

}  // namespace dispeller
