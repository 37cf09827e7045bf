/*
 * Lets the player change sound, display and language settings, with each press taking effect
 * through GameSettings. Awake ties every setting button to a small change function, and the shared
 * listener runs it and then rewrites all labels from the settings. The view keeps no copy of any
 * value, so GameSettings is the one source for what is shown. Closing goes through OnBack, which
 * starts the slide-out; input stops in Close and the view is hidden once the animation completes.
 */
#include "ui/settings_view.h"

#include "audio/audio_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/strings.h"
#include "profile/game_settings.h"
#include "view/ui_manager.h"

namespace dispeller {
namespace {

// A missing button, child or text component is skipped silently.
void SetButtonText(const engine::Ref<engine::Button>& button, const std::string& text) {
  engine::Button* b = button.get();
  engine::GameObject* label = b ? b->gameObject()->FindChild("Text") : nullptr;
  if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->text = text;
}

std::string OnOff(bool on) { return engine::Strings::Get(on ? "settings.on" : "settings.off"); }

std::string LanguageLabel(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::Chinese:
      return engine::Strings::Get("settings.languageZh");
    case LanguageChoice::English:
      return engine::Strings::Get("settings.languageEn");
    case LanguageChoice::System:
      // System leaves the switch for the return below, which also serves any value without a case.
      break;
  }
  return engine::Strings::Get("settings.languageSystem");
}

}  // namespace

void SettingsView::Show() {
  UIManager::Instance().OpenViewAni(kViewName, kOrder, ViewAniType::ChainDown);
}

void SettingsView::Awake() {
  BaseView::Awake();
  // Every control plays the button sound, changes one setting and shows the new values.
  auto wire = [this](const engine::Ref<engine::Button>& button, auto change) {
    if (auto* b = button.get())
      b->AddListener([this, change] {
        AudioManager::Instance().PlaySound("ButtonClip");
        change(GameSettings::Instance());
        // Runs after the change and reads the stored values, so the labels show what the setter
        // kept, not what was asked for.
        Refresh();
      });
  };
  // Being a compile-time constant, it can be used in the lambdas below without a capture. The sums
  // are passed on unclamped, so any limit on the volume has to come from the setters.
  constexpr int step = GameSettings::kVolumeStep;
  wire(Btn_MusicDown, [](GameSettings& s) { s.SetMusicVolume(s.musicVolume - step); });
  wire(Btn_MusicUp, [](GameSettings& s) { s.SetMusicVolume(s.musicVolume + step); });
  wire(Btn_EffectsDown, [](GameSettings& s) { s.SetEffectsVolume(s.effectsVolume - step); });
  wire(Btn_EffectsUp, [](GameSettings& s) { s.SetEffectsVolume(s.effectsVolume + step); });
  wire(Btn_Fullscreen, [](GameSettings& s) { s.SetFullscreen(!s.fullscreen); });
  wire(Btn_Language, [](GameSettings& s) {
    s.SetLanguage(GameSettings::NextLanguage(s.language));
    // Views are told only after the new language is set, so texts they fetch in response are
    // already in it.
    for (const auto& [name, view] : UIManager::Instance().views)
      if (BaseView* v = view.get()) v->OnLanguageChanged();
  });
  wire(Btn_DamageNumbers, [](GameSettings& s) { s.SetDamageNumbers(!s.damageNumbers); });
  // Not wired like the others, because OnBack plays the button sound itself and changes no
  // setting.
  if (auto* b = Btn_Close.get()) b->AddListener([this] { OnBack(); });
}

void SettingsView::Open(const ParamArgs&) {
  SetTakesInput(true);
  gameObject()->SetActive(true);
  // Settings may have changed since the last opening, so the labels are written each time.
  Refresh();
}

void SettingsView::Close() { SetTakesInput(false); }

void SettingsView::OnCloseAniComplete() { gameObject()->SetActive(false); }

void SettingsView::OnBack() {
  // A second press during the slide-out would otherwise replay the sound and start the closing
  // again.
  if (viewAniState == ViewAniState::closing) return;
  AudioManager::Instance().PlaySound("ButtonClip");
  CloseSelfAni(ViewAniType::ChainUp);
}

void SettingsView::Refresh() {
  const GameSettings& s = GameSettings::Instance();
  if (auto* t = Txt_MusicValue.get())
    t->text = engine::Strings::Format("settings.volume", {std::to_string(s.musicVolume)});
  if (auto* t = Txt_EffectsValue.get())
    t->text = engine::Strings::Format("settings.volume", {std::to_string(s.effectsVolume)});
  SetButtonText(Btn_Fullscreen, OnOff(s.fullscreen));
  SetButtonText(Btn_Language, LanguageLabel(s.language));
  SetButtonText(Btn_DamageNumbers, OnOff(s.damageNumbers));
}

void SettingsView::SetTakesInput(bool takesInput) {
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = takesInput;
}

}  // namespace dispeller
