/*
 * Drives the home screen, where the player picks a chapter, browses the tab pages and starts a
 * run. Awake wires the buttons once; each Open then takes over its arguments and redraws the tabs,
 * weapon list, chapter card and money texts. The shared state is `chapter`: Open, the arrows and
 * the reset write it, and the start button hands it to `StartGameHandler`. Widgets are reached
 * through refs tested before use, so a layout lacking one loses just that part. Work that finishes
 * later, such as the reset question or the delayed close, holds a ref to the view.
 */
#include "ui/main_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/audio_manager.h"
#include "frame/easy_logger.h"
#include "frame/engine_time_delay.h"
#include "frame/update_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/strings.h"
#include "platform/engine/time.h"
#include "profile/enchance.h"
#include "profile/player.h"
#include "ui/confirm_view.h"
#include "ui/settings_view.h"
#include "ui/skill_info_item.h"
#include "ui/test_enchance_view.h"
#include "view/ui_manager.h"
#include "weapons/equipment_manager.h"
#include "weapons/template_part_copy.h"

namespace dispeller {
namespace {
constexpr engine::Color kTabIdle{1, 1, 1, 0.6f};
constexpr engine::Color kTabIdleLabel{0.6f, 0.6f, 0.6f, 1};
constexpr engine::Color kTabSelected{1, 1, 1, 1};
// Delay on engine time between a started run and the closing of the home screen, which stays open
// meanwhile.
constexpr float kCloseAfterStart = 1.5f;

// The seven chapter pictures repeat from chapter 8 on; bad chapter numbers stay in range.
int PictureIndex(int32_t chapter) { return ((chapter - 1) % 7 + 7) % 7 + 1; }

// Tints the tab's own image and the label on its child "Text". A tab without one of them keeps the
// other tint.
void ColourTab(engine::Button& tab, engine::Color image, engine::Color label) {
  if (auto* img = tab.gameObject()->GetComponent<engine::Image>()) img->color = image;
  if (engine::GameObject* text = tab.gameObject()->FindChild("Text"))
    if (auto* t = text->GetComponent<engine::Text>()) t->color = label;
}
}  // namespace

// The sign of k flips every 2 s, which joins the two ramps without a jump. At t = 0 it is 1 + (-1
// / -20) = 1.05, at t = 1 exactly 1, and just before t = 2 it nears 0.95. At t = 2 k becomes +20
// and -1 / 20 gives 0.95 again, from where the scale climbs back until t = 4.
float MainView::PulseScale(double t) {
  const double k = std::fmod(t / 2.0, 2.0) >= 1.0 ? 20.0 : -20.0;
  return static_cast<float>(1.0 + (std::fmod(t, 2.0) - 1.0) / k);
}

void MainView::Awake() {
  BaseView::Awake();
  // The callback holds the button's ref and not `this`, so it needs nothing else of the view.
  startPulse_ = UpdateFuncHandle::Add(UpdateManager::Instance(), [button = Btn_Start] {
    engine::Button* b = button.get();
    if (!b) return;  // the button went before the home screen
    float s = PulseScale(engine::Time::time);
    b->gameObject()->rect.localScale = {s, s, s};
  });
  if (auto* start = Btn_Start.get()) start->AddListener([this] { OnStartClicked(); });
  if (auto* reset = Btn_Reset.get())
    reset->AddListener([this] {
      AudioManager::Instance().PlaySound("ButtonClip");
      // Every paid level goes without refund: ask first.
      ConfirmView::Ask(engine::Strings::Get("main.resetQuestion"), [self = RefAs<MainView>()] {
        // The answer comes later, when the home screen may be gone; the ref then yields null and
        // nothing is reset.
        if (MainView* home = self.get()) home->ResetProfile();
      });
    });
  if (auto* gear = Btn_Settings.get())
    gear->AddListener([] {
      AudioManager::Instance().PlaySound("ButtonClip");
      SettingsView::Show();
    });
  if (auto* b = Btn_ChapterPrev.get()) b->AddListener([this] { ChangeChapter(-1); });
  if (auto* b = Btn_ChapterNext.get()) b->AddListener([this] { ChangeChapter(+1); });
  // The index is captured by value, and the same number picks the tab and its page in SelectTag.
  for (size_t i = 0; i < TagButtons.size(); ++i)
    if (auto* tab = TagButtons[i].get())
      tab->AddListener([this, i] {
        AudioManager::Instance().PlaySound("ButtonClip");
        SelectTag(static_cast<int>(i));
      });
}

// The cast gives null both when no such view is found and when it has another type, so callers
// need not check whether the home screen is open.
void MainView::RefreshIfOpen() {
  if (auto* home = dynamic_cast<MainView*>(UIManager::Instance().GetView("MainView"))) home->UpdateUI();
}

void MainView::ResetProfile() {
  Player& player = Player::Instance();
  chapter = player.ResetGame();
  // The zeroed levels join the profile and reach the disk at once: a phone may kill the game
  // without a quit.
  Enchance::Instance().HandBackLevels();
  // Saving has to follow HandBackLevels, or the file would still hold the levels from before the
  // reset.
  player.Save();
  // Needed besides UpdateUI, which refreshes the money texts and the notice but not the chapter
  // card or its arrows.
  SetChapterUI(chapter);
  UpdateUI();
}

void MainView::OnStartClicked() {
  engine::Button* start = Btn_Start.get();
  // Disabled before anything else, because the view stays open for a while after the start and a
  // second click would start a second run. The next Open enables it again.
  if (start) start->interactable = false;
  AudioManager::Instance().PlaySound("ButtonClip");
  // The player has seen the notice; a failed save during the run sets a new one.
  Player::Instance().ClearNotice();
  if (!StartGameHandler) {
    EasyLogger::LogError("开始游戏失败：没有设置开始游戏的处理函数");
    if (start) start->interactable = true;
    return;
  }
  StartGameHandler(chapter);
  LateDoOnEngineTime([self = RefAs<MainView>()] {
    if (MainView* view = self.get()) view->CloseSelf();
  }, kCloseAfterStart);
  AudioManager::Instance().ChangeBGM("BattleBGM");
}

void MainView::Open(const ParamArgs& args) {
  gameObject()->SetActive(true);
  if (auto* start = Btn_Start.get()) start->interactable = true;
  // A missing argument keeps the member's present value, so opening without arguments shows the
  // chapter chosen last. With [3, false] chapter 3 is shown together with the hint arrow.
  if (!args.empty()) chapter = ParamArg<int>(args, 0, chapter, "MainView");
  if (args.size() >= 2) isVictoy = ParamArg<bool>(args, 1, isVictoy, "MainView");
  if (auto* arrow = DownArrow.get()) arrow->SetActive(!isVictoy);
  // Key 1 leaves the arrow as set above; key 0 would hide it.
  SelectTag(1);
  FillSkillInfo();
  SetChapterUI(chapter);
  UpdateUI();
}

void MainView::FillSkillInfo() {
  // Old rows go first, so a second Open does not double the list. This happens even if the
  // template turns out to be missing, which leaves the list empty.
  for (auto& item : skillInfoItems) engine::GameObject::Destroy(item.get());
  skillInfoItems.clear();
  engine::GameObject* templateItem = SkillInfoItem.get();
  engine::GameObject* layout = SkillInfoLayout.get();
  if (!templateItem || !layout) {
    EasyLogger::LogError("MainView 缺少武器列表模板或布局");
    return;
  }
  templateItem->SetActive(false);
  for (EquipmentType type : EquipmentManager::Instance().GetEquipmentTypeViewList()) {
    engine::GameObject* item = CopyTemplatePart(kLayout, *gameObject(), *templateItem, layout);
    if (!item) return;  // logged; the template cannot be copied at all
    FillSkillInfoItem(*item, type);
    // The row is shown only once it is filled, since the template it was copied from is inactive.
    item->SetActive(true);
    skillInfoItems.push_back(item->ref());
  }
}

void MainView::Close() {
  gameObject()->SetActive(false);
  for (auto& item : skillInfoItems) engine::GameObject::Destroy(item.get());
  skillInfoItems.clear();
}

void MainView::UpdateUI() {
  const PlayerInfo& info = Player::Instance().playerInfo;
  if (auto* t = Txt_DiamondNum.get()) t->text = std::to_string(info.Diamond);
  if (auto* t = Txt_CoinNum.get()) t->text = std::to_string(info.Coin);
  if (auto* t = Txt_ProfileNotice.get()) {
    // The text decides the visibility: an empty string hides the line.
    t->text = NoticeText(Player::Instance().notice());
    t->gameObject()->SetActive(!t->text.empty());
  }
}

std::string MainView::NoticeText(ProfileNotice notice) {
  switch (notice) {
    case ProfileNotice::RestoredFromBackup:
      return engine::Strings::Get("main.noticeRestored");
    case ProfileNotice::StartedAnew:
      return engine::Strings::Get("main.noticeStartedAnew");
    case ProfileNotice::SaveFailed:
      return engine::Strings::Get("main.noticeSaveFailed");
    case ProfileNotice::None:
      break;
  }
  return "";
}

void MainView::ChangeChapter(int step) {
  const int32_t unlocked = std::max(1, Player::Instance().playerInfo.Chapter);
  // The upper bound includes `chapter` itself because Open may set one beyond the unlocked range.
  // With 5 unlocked and chapter 7 shown, a step of -1 gives 6 and +1 stays at 7. Both bounds are
  // at least 1, as std::clamp needs the lower one not to exceed the upper.
  const int32_t chosen = std::clamp(chapter + step, 1, std::max(unlocked, chapter));
  if (chosen == chapter) return;
  AudioManager::Instance().PlaySound("ButtonClip");
  chapter = chosen;
  SetChapterUI(chapter);
}

// Redraws the card without changing `chapter`. The arrows vanish at the ends of the unlocked
// range. The name shows the real number while the picture repeats: chapter 9 uses picture 2.
void MainView::SetChapterUI(int32_t chapterNumber) {
  const int32_t unlocked = std::max(1, Player::Instance().playerInfo.Chapter);
  if (auto* b = Btn_ChapterPrev.get()) b->gameObject()->SetActive(chapterNumber > 1);
  if (auto* b = Btn_ChapterNext.get()) b->gameObject()->SetActive(chapterNumber < unlocked);
  if (auto* icon = Img_ChapterIcon.get())
    icon->sprite = engine::Resources::LoadSprite("ChapterIcon/Chapter_" + std::to_string(PictureIndex(chapterNumber)));
  if (auto* name = Txt_ChapterName.get()) name->text = engine::Strings::Format("chapter.name", {std::to_string(chapterNumber)});
}

// Everything is reset before the choice is applied, so an out-of-range key leaves all tabs idle
// and all pages hidden.
void MainView::SelectTag(int key) {
  for (auto& tab : TagButtons)
    if (auto* t = tab.get()) ColourTab(*t, kTabIdle, kTabIdleLabel);
  for (auto& page : VisibleSceneObjects)
    if (auto* p = page.get()) p->SetActive(false);
  const std::string keyText = std::to_string(key);
  if (key < 0) {
    EasyLogger::LogError("Button选择标签超出范围，key : " + keyText);
    EasyLogger::LogError("GameObject选择标签超出范围，key : " + keyText);
    return;
  }
  // Tabs and pages are checked separately: a key with a tab but no page still highlights the tab,
  // and logs only the missing page.
  if (static_cast<size_t>(key) < TagButtons.size()) {
    if (key == 0)
      if (auto* arrow = DownArrow.get()) arrow->SetActive(false);
    if (auto* t = TagButtons[key].get()) ColourTab(*t, kTabSelected, engine::Color::white());
  } else {
    EasyLogger::LogError("Button选择标签超出范围，key : " + keyText);
  }
  if (static_cast<size_t>(key) < VisibleSceneObjects.size()) {
    if (auto* p = VisibleSceneObjects[key].get()) {
      p->SetActive(true);
      // A page may hold the enhancement screen; opening refreshes its levels and prices.
      if (auto* enchance = p->GetComponentInChildren<TestEnchanceView>(true)) enchance->Open({});
    }
  } else {
    EasyLogger::LogError("GameObject选择标签超出范围，key : " + keyText);
  }
}

}  // namespace dispeller
