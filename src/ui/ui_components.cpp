/*
 * Tells the engine's component registry which classes a layout may name and which of their members
 * it may fill. Each Register call ties a class to a string, and the chained Field calls tie
 * further strings to member pointers. When UIManager first opens a view it instantiates the layout
 * "UI/" plus the view name, and the bound fields are set before the view's Awake runs, so Awake
 * can rely on them. Registration therefore has to come before the first layout that uses these
 * classes is built.
 */
#include "ui/ui_components.h"

#include "battlefield/map_view.h"
#include "platform/engine/component_registry.h"
#include "ui/chapter_end_view.h"
#include "ui/chapter_view.h"
#include "ui/confirm_view.h"
#include "ui/custom_gesture.h"
#include "ui/game_info_view.h"
#include "ui/gaming_view.h"
#include "ui/main_view.h"
#include "ui/move_controll_view.h"
#include "ui/open_chest_view.h"
#include "ui/pause_menu_view.h"
#include "ui/scroll_view.h"
#include "ui/select_skill_view.h"
#include "ui/settings_view.h"
#include "ui/test_enchance_view.h"

namespace dispeller {

// A new view class needs its header included above and its own statement here. The compiler checks
// that a member pointer belongs to the class, but it cannot check the string beside it, so a
// misspelt field name still compiles. Renaming a member in C++ need not touch the layouts as long
// as its string stays the same.
void RegisterUiComponents() {
  using engine::ComponentRegistry;
  // Members that BaseView declares, such as canvas and viewName, are not bound here or for the
  // other views: BaseView::Awake and UIManager fill them at run time.
  ComponentRegistry::Register<MainView>("MainView")
      .Field("Txt_CoinNum", &MainView::Txt_CoinNum)
      .Field("Txt_DiamondNum", &MainView::Txt_DiamondNum)
      .Field("Btn_Start", &MainView::Btn_Start)
      .Field("Btn_Reset", &MainView::Btn_Reset)
      .Field("Img_ChapterIcon", &MainView::Img_ChapterIcon)
      .Field("Txt_ChapterName", &MainView::Txt_ChapterName)
      .Field("Txt_ProfileNotice", &MainView::Txt_ProfileNotice)
      .Field("VisibleSceneObjects", &MainView::VisibleSceneObjects)
      .Field("TagButtons", &MainView::TagButtons)
      .Field("SkillInfoLayout", &MainView::SkillInfoLayout)
      .Field("SkillInfoItem", &MainView::SkillInfoItem)
      .Field("DownArrow", &MainView::DownArrow)
      .Field("Btn_Settings", &MainView::Btn_Settings)
      .Field("Btn_ChapterPrev", &MainView::Btn_ChapterPrev)
      .Field("Btn_ChapterNext", &MainView::Btn_ChapterNext);
  // BaseView declares no inputGroup, so each view with one binds it in its own statement, as here.
  ComponentRegistry::Register<ChapterView>("ChapterView")
      .Field("Txt_Title", &ChapterView::Txt_Title)
      .Field("Txt_SubTitle", &ChapterView::Txt_SubTitle)
      .Field("titleGroup", &ChapterView::titleGroup)
      .Field("inputGroup", &ChapterView::inputGroup);
  // The spelling "groud" is the key that layouts must use; correcting it here alone would cut the
  // link to layouts that carry it.
  ComponentRegistry::Register<MapView>("MapView")
      .Field("background", &MapView::background)
      .Field("groud", &MapView::groud)
      .Field("txt", &MapView::txt);
  // This is a gesture rather than a view, so UIManager does not open it by name; it is registered
  // so that layouts can carry it and set its two values.
  ComponentRegistry::Register<CustomGesture>("CustomGesture")
      .Field("moveMin", &CustomGesture::moveMin)
      .Field("moveScale", &CustomGesture::moveScale);
  // The key "gestrue" is likewise fixed by its spelling here, and so is the class name with its
  // double l.
  ComponentRegistry::Register<MoveControllView>("MoveControllView")
      .Field("gestrue", &MoveControllView::gestrue)
      .Field("pad", &MoveControllView::pad)
      .Field("dot", &MoveControllView::dot);
  // The skill and bonus fields have the same names as those of PauseMenuView, but the two sets are
  // bound separately; a field added or renamed for one view does not reach the other.
  ComponentRegistry::Register<GamingView>("GamingView")
      .Field("Btn_Pause", &GamingView::Btn_Pause)
      .Field("progressBar", &GamingView::progressBar)
      .Field("Txt_Progress", &GamingView::Txt_Progress)
      .Field("BossIcon", &GamingView::BossIcon)
      .Field("Txt_Level", &GamingView::Txt_Level)
      .Field("Txt_Time", &GamingView::Txt_Time)
      .Field("Txt_Coin", &GamingView::Txt_Coin)
      .Field("ExpBar", &GamingView::ExpBar)
      .Field("BossIncoming", &GamingView::BossIncoming)
      .Field("SkillItemsLayout", &GamingView::SkillItemsLayout)
      .Field("SkillItemObj", &GamingView::SkillItemObj)
      .Field("BonusItemsLayout", &GamingView::BonusItemsLayout)
      .Field("BonusItemObj", &GamingView::BonusItemObj);
  ComponentRegistry::Register<ScrollView>("ScrollView").Field("content", &ScrollView::content);
  ComponentRegistry::Register<ConfirmView>("ConfirmView")
      .Field("Txt_Message", &ConfirmView::Txt_Message)
      .Field("Btn_Confirm", &ConfirmView::Btn_Confirm)
      .Field("Btn_Cancel", &ConfirmView::Btn_Cancel)
      .Field("inputGroup", &ConfirmView::inputGroup);
  ComponentRegistry::Register<PauseMenuView>("PauseMenuView")
      .Field("Btn_Resume", &PauseMenuView::Btn_Resume)
      .Field("Btn_Home", &PauseMenuView::Btn_Home)
      .Field("SkillItemsLayout", &PauseMenuView::SkillItemsLayout)
      .Field("SkillItemObj", &PauseMenuView::SkillItemObj)
      .Field("BonusItemsLayout", &PauseMenuView::BonusItemsLayout)
      .Field("BonusItemObj", &PauseMenuView::BonusItemObj)
      .Field("inputGroup", &PauseMenuView::inputGroup)
      .Field("Btn_Settings", &PauseMenuView::Btn_Settings)
      .Field("Txt_Health", &PauseMenuView::Txt_Health)
      .Field("StatsLayout", &PauseMenuView::StatsLayout)
      .Field("StatItemObj", &PauseMenuView::StatItemObj);
  // "Txt_monsterCont" is matched as spelt. Btn_Pause is this view's own field, separate from the
  // one GamingView binds under the same name.
  ComponentRegistry::Register<GameInfoView>("GameInfoView")
      .Field("Txt_monsterCont", &GameInfoView::Txt_monsterCont)
      .Field("Txt_expPointCount", &GameInfoView::Txt_expPointCount)
      .Field("Txt_FPS", &GameInfoView::Txt_FPS)
      .Field("Txt_time", &GameInfoView::Txt_time)
      .Field("Txt_ActiveString", &GameInfoView::Txt_ActiveString)
      .Field("Btn_Pause", &GameInfoView::Btn_Pause);
  // Only the entry roots and the gold label come from the layout's fields. The widgets inside an
  // entry are found by child name in TestEnchanceView::Awake, which also fills EnchanceUIItems, so
  // that vector is not bound.
  ComponentRegistry::Register<TestEnchanceView>("TestEnchanceView")
      .Field("EnchanceUIItemRoots", &TestEnchanceView::EnchanceUIItemRoots)
      .Field("Txt_CoinNum", &TestEnchanceView::Txt_CoinNum);
  ComponentRegistry::Register<ChapterEndView>("ChapterEndView")
      .Field("Img_Fail", &ChapterEndView::Img_Fail)
      .Field("Img_Victory", &ChapterEndView::Img_Victory)
      .Field("StatisticLayout", &ChapterEndView::StatisticLayout)
      .Field("StatisticItem_Coin", &ChapterEndView::StatisticItem_Coin)
      .Field("StatisticItem_Kill", &ChapterEndView::StatisticItem_Kill)
      .Field("StatisticItem_Time", &ChapterEndView::StatisticItem_Time)
      .Field("StatisticItem_Level", &ChapterEndView::StatisticItem_Level)
      .Field("Btn_Continue", &ChapterEndView::Btn_Continue)
      .Field("Btn_Home", &ChapterEndView::Btn_Home)
      .Field("Btn_Rebirth", &ChapterEndView::Btn_Rebirth);
  // "SkillItem" is the key here, while GamingView and PauseMenuView use "SkillItemObj"; a layout
  // part copied between these views needs its key changed.
  ComponentRegistry::Register<SelectSkillView>("SelectSkillView")
      .Field("Btn_Select", &SelectSkillView::Btn_Select)
      .Field("Btn_Rerandom", &SelectSkillView::Btn_Rerandom)
      .Field("SkillItemsLayout", &SelectSkillView::SkillItemsLayout)
      .Field("SkillItem", &SelectSkillView::SkillItem)
      .Field("Choose", &SelectSkillView::Choose)
      .Field("inputGroup", &SelectSkillView::inputGroup)
      .Field("Txt_NoChoice", &SelectSkillView::Txt_NoChoice);
  // Music and effects each bind a down button, an up button and a value label; the remaining
  // settings bind a button alone.
  ComponentRegistry::Register<SettingsView>("SettingsView")
      .Field("Btn_MusicDown", &SettingsView::Btn_MusicDown)
      .Field("Btn_MusicUp", &SettingsView::Btn_MusicUp)
      .Field("Txt_MusicValue", &SettingsView::Txt_MusicValue)
      .Field("Btn_EffectsDown", &SettingsView::Btn_EffectsDown)
      .Field("Btn_EffectsUp", &SettingsView::Btn_EffectsUp)
      .Field("Txt_EffectsValue", &SettingsView::Txt_EffectsValue)
      .Field("Btn_Fullscreen", &SettingsView::Btn_Fullscreen)
      .Field("Btn_Language", &SettingsView::Btn_Language)
      .Field("Btn_DamageNumbers", &SettingsView::Btn_DamageNumbers)
      .Field("Btn_Close", &SettingsView::Btn_Close)
      .Field("inputGroup", &SettingsView::inputGroup);
  // The open and closed chest objects are bound separately for the gold and the normal chest,
  // which makes four fields; a further kind of chest would need its own pair.
  ComponentRegistry::Register<OpenChestView>("OpenChestView")
      .Field("Btn_OK", &OpenChestView::Btn_OK)
      .Field("Btn_ADToGet", &OpenChestView::Btn_ADToGet)
      .Field("Btn_NoThanks", &OpenChestView::Btn_NoThanks)
      .Field("Btn_Chest", &OpenChestView::Btn_Chest)
      .Field("ChestOpen_gold", &OpenChestView::ChestOpen_gold)
      .Field("ChestClose_gold", &OpenChestView::ChestClose_gold)
      .Field("ChestOpen_normal", &OpenChestView::ChestOpen_normal)
      .Field("ChestClose_normal", &OpenChestView::ChestClose_normal)
      .Field("CoinGet", &OpenChestView::CoinGet)
      .Field("Txt_CoinNum", &OpenChestView::Txt_CoinNum)
      .Field("Particle_OpenChest", &OpenChestView::Particle_OpenChest)
      .Field("EquipmentGets", &OpenChestView::EquipmentGets)
      .Field("SkillIcons", &OpenChestView::SkillIcons)
      .Field("Img_Evolution", &OpenChestView::Img_Evolution)
      .Field("Particle_EquipmentGets", &OpenChestView::Particle_EquipmentGets)
      .Field("inputGroup", &OpenChestView::inputGroup);
}

}  // namespace dispeller

