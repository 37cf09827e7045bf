/*
 * Runs the treasure chest from the tap to the payout. Open resets the view for a new chest; the
 * tap first draws upgrades and gold in OpenChest, then ChangeToOpen shows the result. `isADToGet`
 * splits the flow: when false, upgrades apply at once and OK pays the gold; when true, upgrades
 * wait in `ClaimingEquipments` and are paid with the gold after an advert. The draw can clear that
 * flag, so it must come before the buttons are chosen. OK, the advert reward and declining all
 * leave through Leave, which lets only the first of them act.
 */
#include "ui/open_chest_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/audio_manager.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/player_property.h"
#include "data/calculate_center.h"
#include "data/random_weight_list.h"
#include "frame/easy_logger.h"
#include "frame/engine_time_delay.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/random.h"
#include "platform/engine/strings.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "ui/display_texts.h"
#include "ui/view_refs.h"
#include "weapons/equipment_item.h"
#include "weapons/equipment_manager.h"

namespace dispeller {
namespace {

// Gives null for an index outside the list, so a layout with fewer slots than upgrades merely
// shows fewer of them.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

void PlayEffect(engine::GameObject* holder) {
  if (!holder) return;
  // The holder is activated before playing, and Clear drops particles left from an earlier chest.
  holder->SetActive(true);
  if (auto* effect = holder->GetComponentInChildren<engine::ParticleSystem>(true)) {
    effect->Clear();
    effect->Play();
  }
}
void StopEffect(engine::GameObject* holder) {
  if (!holder) return;
  if (auto* effect = holder->GetComponentInChildren<engine::ParticleSystem>(true)) effect->Stop();
}


}  // namespace

void OpenChestView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Chest.get()) b->AddListener([this] { OnChestTapped(); });
  if (auto* b = Btn_OK.get()) b->AddListener([this] { OnOK(); });
  if (auto* b = Btn_ADToGet.get()) b->AddListener([this] { OnADToGet(); });
  if (auto* b = Btn_NoThanks.get()) b->AddListener([this] { OnNoThanks(); });
}

void OpenChestView::Open(const ParamArgs& args) {
  // Gives this opening its own number, by which an advert reward can tell whether its chest is
  // still the one on screen.
  ++chestSerial_;
  leaving_ = false;
  SetTakesInput(true);
  gameObject()->SetActive(true);
  // All four pictures are hidden because the previous chest may have been of the other type; the
  // right closed one is shown further down.
  for (const auto* chest : {&ChestOpen_gold, &ChestClose_gold, &ChestOpen_normal, &ChestClose_normal})
    SetActive(*chest, false);

  chestType = ParamArg<int32_t>(args, 0, kNormalChest, "OpenChestView");
  if (chestType != kGoldChest && chestType != kNormalChest) {
    EasyLogger::LogError("宝箱类型无效：" + std::to_string(chestType) + "，按普通宝箱打开");
    chestType = kNormalChest;
  }

  // The view is reused, and the last chest left some of its buttons disabled.
  for (const auto* button : {&Btn_OK, &Btn_ADToGet, &Btn_NoThanks, &Btn_Chest})
    SetInteractable(*button, true);
  SetActive(Btn_OK, false);
  SetActive(Btn_ADToGet, false);
  SetActive(Btn_NoThanks, false);

  const bool gold = chestType == kGoldChest;
  ChestOpen = gold ? ChestOpen_gold : ChestOpen_normal;
  ChestClose = gold ? ChestClose_gold : ChestClose_normal;
  // A gold chest starts as an advert chest; a ready evolution found during the draw can still turn
  // this off.
  isADToGet = gold;
  isOpen = false;
  GetCoinNum = 0;
  ClaimingEquipments.clear();

  SetActive(ChestClose, true);
  SetActive(ChestOpen, false);
  SetActive(CoinGet, false);
  for (const auto& slot : EquipmentGets) SetActive(slot, false);
  SetActive(Particle_OpenChest, false);
  for (const auto& icon : SkillIcons) SetActive(icon, false);
  SetActive(Img_Evolution, false);
  ShowCoinCount(kCoinCountTime);
  AudioManager::Instance().PlaySound("GetChest");
}

void OpenChestView::OnChestTapped() {
  if (isOpen) return;
  SetInteractable(Btn_Chest, false);
  AudioManager::Instance().PlaySound("Chest");
  // The draw has to come before ChangeToOpen, which reads `isADToGet` and `GetCoinNum`.
  OpenChest();
  ChangeToOpen();
}

void OpenChestView::OpenChest() {
  // Luck only decides whether a normal chest holds an upgrade; a gold chest draws regardless.
  const float probability = CalculateCenter::LuckToProbability(PlayerProperty::Instance().Luck());
  if (chestType == kGoldChest)
    RandomSkillUpgrade(true);
  else if (CalculateCenter::ProbabilityRandomResult(probability))
    RandomSkillUpgrade(false);

  const int32_t k = engine::Random::Range(0, 7);
  // With k = 2 a gold chest has 600 + 1800 = 2400 and a normal one 200 + 600 = 800, before
  // TrueGold. The converted amount is stored, so the number counted up on screen is also the one
  // paid.
  const int32_t gold = chestType == kGoldChest ? 600 + 900 * k : 200 + 300 * k;
  GetCoinNum = GamingDataManager::Instance().TrueGold(gold);
}

void OpenChestView::RandomSkillUpgrade(bool isCreateThree) {
  AudioManager::Instance().PlaySound("Chest_GetSkill");
  EquipmentManager& roster = EquipmentManager::Instance();
  std::vector<EquipmentType> candidates;
  std::vector<float> weights;
  for (EquipmentType type : kEquipmentTypes) {
    const int32_t level = roster.GetEquipmentLevel(type);
    const int32_t maxLevel = roster.GetEquipmentMaxLevel(type);
    // Only owned types below their maximum can be drawn. The weight is the share of levels still
    // open: level 2 of 8 weighs 0.75, level 7 of 8 only 0.125. Both vectors grow together, so a
    // drawn index fits either.
    if (level > 0 && level < maxLevel) {
      candidates.push_back(type);
      weights.push_back(static_cast<float>(maxLevel - level) / static_cast<float>(maxLevel));
      continue;
    }
    std::shared_ptr<EquipmentItem> item = roster.GetEquipmentItem(type);
    if (item && item->isPrepareEvolution && item->isFullLevel() && !item->isEvolution) {
      // A ready evolution outranks every upgrade, and a gold chest gives it without an advert.
      isADToGet = false;
      // The flag must be cleared by now: CreateASkillItem would otherwise queue the type, and
      // ClaimIt would upgrade it in place of evolving it. The return drops the candidates gathered
      // so far, so an evolution is the chest's only item.
      CreateASkillItem(type, true, 0);
      return;
    }
  }

  if (isCreateThree) {
    ClaimingEquipments.clear();
    // With nothing left to upgrade, a gold chest still offers its gold behind the advert.
    if (candidates.empty()) return;
    std::vector<int32_t> picked = RandomWeightList(weights).GetRandomIndexsNonredundant(3);
    for (size_t slot = 0; slot < picked.size(); ++slot)
      CreateASkillItem(candidates[static_cast<size_t>(picked[slot])], false,
                       static_cast<int32_t>(slot));
    return;
  }
  const int32_t index = candidates.empty() ? -1 : RandomWeightList(weights).GetARandomIndex();
  // Covers an empty candidate list as well as a draw without result; the chest then holds gold
  // only.
  if (index < 0) {
    EasyLogger::LogError("未获得技能升级！");
    return;
  }
  CreateASkillItem(candidates[static_cast<size_t>(index)], false, 0);
}

void OpenChestView::CreateASkillItem(EquipmentType type, bool isEvolution, int32_t UIIndex) {
  if (type == EquipmentType::none) return;
  EquipmentManager& roster = EquipmentManager::Instance();
  EasyLogger::Log("抽到技能：" + roster.GetName(type));

  engine::GameObject* slot = At(EquipmentGets, UIIndex);
  if (slot) slot->SetActive(true);
  engine::Image* icon = At(SkillIcons, UIIndex);
  if (icon) icon->sprite = roster.GetSprite(type);

  // Read before the upgrade below, which may raise it; the text would otherwise be one level too
  // high. For a queued upgrade the same text announces what the advert will bring.
  const int32_t levelBefore = roster.GetEquipmentLevel(type);
  if (isADToGet)
    ClaimingEquipments.push_back(type);
  else if (isEvolution)
    roster.EvolutionEquipment(type);
  else
    roster.UpgradeEquipment(type);

  if (auto* name = engine::ComponentAt<engine::Text>(slot, "Txt_Name")) name->text = DisplayTexts::WeaponName(type);
  if (auto* level = engine::ComponentAt<engine::Text>(slot, "Txt_Level"))
    level->text = isEvolution ? engine::Strings::Get("chest.evolved")
                              : engine::Strings::Format("chest.levelChange",
                                                        {std::to_string(levelBefore),
                                                         std::to_string(levelBefore + 1)});
  if (icon) {
    engine::GameObject* iconObject = icon->gameObject();
    iconObject->SetActive(true);
    // A growth still running from an earlier chest would fight the new start scale, so it is ended
    // first.
    engine::Tweens::Kill(iconObject, engine::TweenProperty::Scale);
    iconObject->rect.localScale = {kIconStartScale, kIconStartScale, 1};
    engine::Tweens::Scale(iconObject, 1, kIconGrowTime).SetEase(engine::Ease::OutBack);
  }
  if (isEvolution) SetActive(Img_Evolution, true);
  PlayEffect(At(Particle_EquipmentGets, UIIndex));
}

void OpenChestView::ChangeToOpen() {
  if (isOpen) return;
  isOpen = true;
  SetActive(ChestClose, false);
  SetActive(ChestOpen, true);
  SetActive(CoinGet, true);
  PlayEffect(Particle_OpenChest.get());
  if (isADToGet) {
    SetActive(Btn_ADToGet, true);
    SetActive(Btn_NoThanks, true);
  } else {
    SetActive(Btn_OK, true);
  }

  // Ends a count left from before, so that two never write the same text.
  StopCoinAni();
  UpdateManager* loop = UpdateManager::Instance();
  if (!loop) {
    // No frame loop to count on (tool runs): show the final amount at once.
    ShowCoinCount(0);
    return;
  }
  ShowCoinCount(kCoinCountTime);
  // Shared between copies of the callback, so the remaining time survives from frame to frame
  // whichever copy is run.
  auto leftTime = std::make_shared<float>(kCoinCountTime);
  CoinAniFunc = UpdateFuncHandle::Add(loop, [self = RefAs<OpenChestView>(), leftTime] {
    OpenChestView* view = self.get();
    if (!view) return;
    *leftTime = std::max(0.0f, *leftTime - engine::Time::deltaTime);
    view->ShowCoinCount(*leftTime);
    // The time is clamped at 0, so the full amount has been shown before the count removes itself.
    if (*leftTime <= 0) view->StopCoinAni();
  });
}

// With 800 gold and half the time left, 1 - 0.125 = 0.875 gives 700; at full time left it shows 0,
// at none exactly 800. Rounding up keeps the number whole.
void OpenChestView::ShowCoinCount(float leftTime) {
  const double left = leftTime;
  const double end = kCoinCountTime;
  // Ease-out cubic: fast at first, slowing towards the full amount.
  const double shown = std::ceil((1.0 - (left * left * left) / (end * end * end)) * GetCoinNum);
  if (auto* text = Txt_CoinNum.get()) text->text = "×" + std::to_string(static_cast<int64_t>(shown));
}

void OpenChestView::StopCoinAni() {
  CoinAniFunc.Remove();
}

void OpenChestView::OnOK() {
  SetInteractable(Btn_OK, false);
  AudioManager::Instance().PlaySound("ButtonClip");
  // Gold is paid only by the call that really leaves, so a repeated OK adds nothing.
  if (Leave()) GamingDataManager::Instance().AddGoldTrue(GetCoinNum);
}

void OpenChestView::OnADToGet() {
  LockAdvertButtons();
  AudioManager::Instance().PlaySound("ButtonClip");
  if (!ShowRewardedAdvert) {
    EasyLogger::LogError("宝箱广告无法播放：没有激励广告服务");
    // The buttons unlock again after the delay, so the player can still decline.
    return;
  }
  ShowRewardedAdvert("GetGoldChest", [self = RefAs<OpenChestView>(), serial = chestSerial_] {
    OpenChestView* view = self.get();
    // A reward arriving after this chest was left (declined, or already claimed through a
    // second advert) must not pay again or into the next chest.
    if (!view || view->chestSerial_ != serial || view->leaving_) return;
    // Leave goes first as the gate: a second reward for this chest fails there and claims nothing.
    if (view->Leave()) view->ClaimIt();
  });
}

void OpenChestView::OnNoThanks() {
  LockAdvertButtons();
  AudioManager::Instance().PlaySound("ButtonClip");
  // Declining pays neither gold nor the queued upgrades; the queue is emptied by the next Open.
  Leave();
}

void OpenChestView::LockAdvertButtons() {
  SetInteractable(Btn_ADToGet, false);
  SetInteractable(Btn_NoThanks, false);
  // Usable again shortly: an advert that never pays must not lock the player in the chest.
  LateDoOnEngineTime([ad = Btn_ADToGet, no = Btn_NoThanks] {
    SetInteractable(ad, true);
    SetInteractable(no, true);
  }, kButtonRelockTime);
}

// `leaving_` is reset only in Open, so closing and the Resume of the clock happen once per
// opening. The return value tells the caller whether it may pay.
bool OpenChestView::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  StopCoinAni();
  CloseSelfAni(ViewAniType::ChainUp);
  TimeManager::Instance().Resume("OpenChestView");
  return true;
}

void OpenChestView::ClaimIt() {
  EasyLogger::Log("看广告收取道具" + std::to_string(ClaimingEquipments.size()) + "个");
  EquipmentManager& roster = EquipmentManager::Instance();
  // Plain upgrades suffice here, because an evolution clears `isADToGet` and so never enters the
  // queue.
  for (EquipmentType type : ClaimingEquipments) roster.UpgradeEquipment(type);
  ClaimingEquipments.clear();
  GamingDataManager::Instance().AddGoldTrue(GetCoinNum);
}

void OpenChestView::Close() {
  // Input is cut as closing begins, while the view can remain visible until OnCloseAniComplete
  // hides it.
  SetTakesInput(false);
  StopCoinAni();
  StopEffect(Particle_OpenChest.get());
  for (const auto& effect : Particle_EquipmentGets) StopEffect(effect.get());
  SetActive(Particle_OpenChest, false);
}

void OpenChestView::OnCloseAniComplete() {
  gameObject()->SetActive(false);
  isADToGet = false;
  isOpen = false;
  // The gold is zeroed here and not in Close, because OnOK and ClaimIt read it after Leave has
  // begun the closing.
  GetCoinNum = 0;
}

void OpenChestView::SetTakesInput(bool takesInput) {
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = takesInput;
}

}  // namespace dispeller
