/*
 * Runs the screen where gold buys permanent enhancements. Awake turns each non-null entry object
 * into an item holding its widgets, then wires the buttons to BuyLevel and LowerLevel by index.
 * UpdateUILevelCost repaints the gold label and the items, reading levels and prices from Enchance
 * each time, since an item keeps only its name and widgets. It also stores the painted balance in
 * shownCoin_, which Update compares each frame to notice gold changed elsewhere. Both handlers
 * change the level, hand the levels back, save the profile and then repaint.
 */
#include "ui/test_enchance_view.h"

#include <charconv>

#include "audio/audio_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/strings.h"
#include "profile/enchance.h"
#include "profile/player.h"

namespace dispeller {
namespace {
constexpr engine::Color kBuyable{1, 1, 1, 1};
constexpr engine::Color kUnavailable{0.45f, 0.45f, 0.5f, 1};
constexpr engine::Color kPriceAffordable{1, 1, 1, 1};
constexpr engine::Color kPriceTooHigh{1, 0.55f, 0.55f, 1};

int32_t Coin() { return Player::Instance().playerInfo.Coin; }
}  // namespace

std::string TestEnchanceView::ValueText(float value) {
  char buffer[64];
  // With no precision given, to_chars writes the fewest digits that read back as the same float:
  // 0.3f gives "0.3", where std::to_string gives "0.300000". The fixed format rules out exponents,
  // so 100000 does not become "1e+05".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

void TestEnchanceView::Awake() {
  BaseView::Awake();
  for (auto& rootRef : EnchanceUIItemRoots) {
    engine::GameObject* root = rootRef.get();
    // An unset root adds no item, so item indices can differ from root indices: with roots A,
    // null, B, entry B is item 1.
    if (!root) continue;
    EnchanceUIItem item;
    item.EnchanceName = root->name;
    // A wrong name is only logged and its item is still added; UpdateItem leaves such an item
    // unpainted when Enchance has no entry for it.
    if (!Enchance::GetEnchanceType(item.EnchanceName))
      EasyLogger::LogError("强化界面：条目名不是强化类型：" + item.EnchanceName);
    item.Img_Icon = engine::ComponentRefAt<engine::Image>(root, "Img_Icon");
    // Every entry is a copy of one item layout: its icon and its label follow its name.
    if (engine::Image* icon = item.Img_Icon.get()) icon->SetSprite("EnchanceIcon/" + item.EnchanceName);
    if (auto label = engine::ComponentRefAt<engine::Text>(root, "Txt_Name"); label.get())
      label->SetKey("stat." + item.EnchanceName);
    item.btn_increase = engine::ComponentRefAt<engine::Button>(root, "Button1");
    // The shipped screen sells levels only; a layout may add the lowering button.
    item.btn_reduce = engine::OptionalComponentRefAt<engine::Button>(root, "Button2");
    item.txt_level = engine::ComponentRefAt<engine::Text>(root, "Level");
    item.txt_info = engine::ComponentRefAt<engine::Text>(root, "Info");
    if (engine::Button* increase = item.btn_increase.get())
      item.txt_IncreaseButton = engine::ComponentRefAt<engine::Text>(increase->gameObject(), "Text");
    // The value is what one bought level gives; most enhancements give it again at every hero
    // level of a run, the amount and the revivals only once.
    const bool perHeroLevel = item.EnchanceName != "Copy" && item.EnchanceName != "Rebirth";
    if (auto caption = engine::ComponentRefAt<engine::Text>(root, "Caption_Info"); caption.get())
      caption->SetKey(perHeroLevel ? "enchance.perHeroLevel.caption" : "enchance.bonus");
    EnchanceUIItems.push_back(std::move(item));
  }
  // Listeners are added once the vector is complete and capture an index, not an item address,
  // which a later push_back could invalidate.
  for (size_t i = 0; i < EnchanceUIItems.size(); ++i) {
    if (auto* b = EnchanceUIItems[i].btn_increase.get()) b->AddListener([this, i] { BuyLevel(i); });
    if (auto* b = EnchanceUIItems[i].btn_reduce.get()) b->AddListener([this, i] { LowerLevel(i); });
  }
  UpdateUILevelCost();
}

void TestEnchanceView::Open(const ParamArgs&) {
  gameObject()->SetActive(true);
  UpdateUILevelCost();
}

void TestEnchanceView::Close() { gameObject()->SetActive(false); }

void TestEnchanceView::Update() {
  if (Coin() != shownCoin_) UpdateUILevelCost();
}

void TestEnchanceView::UpdateUILevelCost() {
  const int32_t coin = Coin();
  shownCoin_ = coin;
  if (auto* t = Txt_CoinNum.get()) t->text = std::to_string(coin);
  for (EnchanceUIItem& item : EnchanceUIItems) UpdateItem(item, coin);
}

void TestEnchanceView::UpdateItem(EnchanceUIItem& item, int32_t coin) {
  const EnchanceItem* entry = Enchance::Instance().GetEnchanceLevel(item.EnchanceName);
  if (!entry) return;
  const bool maxed = entry->Level() >= entry->MaxLevel;
  // With 100 gold and a price of 120, the label shows "120" in light red and the button is
  // disabled and grey. At the maximum level the label shows "MAX" in white, but the button is
  // disabled whatever the balance.
  const int32_t price = entry->NextLevelPrice();
  const bool affordable = coin >= price;
  if (auto* t = item.txt_level.get())
    t->text = std::to_string(entry->Level()) + "/" + std::to_string(entry->MaxLevel);
  if (auto* t = item.txt_info.get()) {
    // The grid is narrow: a statistic may have a shorter form of its unit for it.
    const std::string shortKey = "stat." + item.EnchanceName + ".short";
    // An entry named "Copy" uses "stat.Copy.short" if that string exists, otherwise
    // "stat.Copy.value".
    const std::string key =
        engine::Strings::Has(shortKey) ? shortKey : "stat." + item.EnchanceName + ".value";
    t->text = engine::Strings::Format(key, {ValueText(entry->Data)});
  }
  if (auto* t = item.txt_IncreaseButton.get()) {
    t->text = maxed ? "MAX" : std::to_string(price);
    t->color = maxed || affordable ? kPriceAffordable : kPriceTooHigh;
  }
  if (auto* b = item.btn_increase.get()) {
    b->interactable = !maxed && affordable;
    if (auto* look = b->gameObject()->GetComponent<engine::Image>())
      look->color = b->interactable ? kBuyable : kUnavailable;
  }
  if (auto* b = item.btn_reduce.get()) b->interactable = entry->Level() > 0;
}

void TestEnchanceView::BuyLevel(size_t index) {
  AudioManager::Instance().PlaySound("ButtonClip");
  if (index >= EnchanceUIItems.size()) return;
  EnchanceUIItem& item = EnchanceUIItems[index];
  Enchance& enchance = Enchance::Instance();
  const EnchanceItem* entry = enchance.GetEnchanceLevel(item.EnchanceName);
  if (!entry || entry->Level() >= entry->MaxLevel) return;
  // The price is read before the level rises, so the sum spent is the same one just checked
  // against the balance, not the price of the level after it.
  const int32_t price = entry->NextLevelPrice();
  if (Coin() < price) return;
  enchance.ChangeEnchanceLevel(item.EnchanceName, true);
  Player::Instance().SpendGold(price);
  // The bought level and the lower balance reach the disk at once: a phone may kill the game
  // without a quit.
  enchance.HandBackLevels();
  Player::Instance().Save();
  if (engine::Image* icon = item.Img_Icon.get())
    if (engine::GameObject* effect = icon->gameObject()->FindChild("LevelUpPart")) {
      effect->SetActive(true);
      if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        // Stopping and clearing first lets a quick second purchase restart the effect from its
        // beginning.
        particles->Stop();
        particles->Clear();
        particles->Play();
      }
    }
  AudioManager::Instance().PlaySound("EnchanceLevelUp");
  // All entries are repainted because the lower balance may put other prices out of reach. This
  // also updates shownCoin_, so Update does not repeat the work for this purchase.
  UpdateUILevelCost();
}

void TestEnchanceView::LowerLevel(size_t index) {
  AudioManager::Instance().PlaySound("ButtonClip");
  if (index >= EnchanceUIItems.size()) return;
  EnchanceUIItem& item = EnchanceUIItems[index];
  Enchance::Instance().ChangeEnchanceLevel(item.EnchanceName, false);
  Enchance::Instance().HandBackLevels();
  Player::Instance().Save();
  // The gold is unchanged, so no other entry's price colour or button state can differ and one
  // repaint is enough.
  UpdateItem(item, Coin());
}

}  // namespace dispeller
