/*
 * Shows floating numbers on the map by copying a template label, placing the copy and animating it
 * until it is destroyed. The GenerateNumberByDamage forms fill in font size, colour or text and
 * end in GenerateNumber. That gets the template through Prototype, clones it under the same parent
 * and chains the tweens: a rise, then a drift and a fade together, with the end of the fade
 * removing the object.
 */
#include "battlefield/blend_text.h"

#include "battlefield/map_view.h"
#include "battlefield/my_scene_manager.h"
#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "view/ui_manager.h"

namespace dispeller {
namespace {

// Both heights count from the start position: the number rises to 40, then goes on to 60, which is
// 20 more.
constexpr float kRise = 40;
constexpr float kRiseTime = 0.3f;
constexpr float kDrift = 60;
constexpr float kDriftTime = 0.3f;
constexpr float kFadeTime = 0.35f;

// The scene's own map view comes first; the UI manager's is the fallback, and the cast gives null
// when the view found is of another type.
MapView* FindMapView() {
  if (MySceneManager* scene = MySceneManager::Instance())
    if (MapView* view = scene->mapView.get()) return view;
  return dynamic_cast<MapView*>(UIManager::Instance().GetView("MapView"));
}

/// A copy of the template's object and label under the template's parent.
engine::Text* CloneLabel(const engine::Text& prototype) {
  engine::GameObject* source = prototype.gameObject();
  auto* object = engine::GameObject::Create(source->name + "(Clone)", source->parent());
  object->layer = source->layer;
  object->rect = source->rect;
  auto* label = object->AddComponent<engine::Text>();
  // Copied field by field, so a label property not listed here keeps its default in the clone.
  label->color = prototype.color;
  label->SetRaycastTarget(prototype.raycastTarget());
  label->SetAdditive(prototype.additive());
  label->text = prototype.text;
  label->fontSize = prototype.fontSize;
  label->bold = prototype.bold;
  label->alignment = prototype.alignment;
  label->wrap = prototype.wrap;
  label->outline = prototype.outline;
  label->outlineColor = prototype.outlineColor;
  return label;
}

}  // namespace

// The label is cached once found; when the handle no longer leads to it, the map view is asked
// again.
engine::Text* BlendText::Prototype() {
  if (engine::Text* text = prototype.get()) return text;
  if (MapView* view = FindMapView())
    if (engine::Text* text = view->txt.get()) {
      prototype = text->RefAs<engine::Text>();
      return text;
    }
  return nullptr;
}

engine::GameObject* BlendText::GenerateNumber(engine::Vector2 pos, int fontSize,
                                              engine::Color color,
                                              const std::string& damageString) {
  engine::Text* templateLabel = Prototype();
  if (!templateLabel) {
    EasyLogger::LogError("BlendText：找不到地图的数字模板 txt");
    return nullptr;
  }
  engine::Text* label = CloneLabel(*templateLabel);
  engine::GameObject* object = label->gameObject();
  object->rect.localScale = {1, 1, 1};
  object->rect.localEulerAngles = {0, 0, 0};
  object->SetActive(true);
  label->fontSize = fontSize;
  label->color = color;
  label->text = damageString;
  object->rect.anchoredPosition = pos;

  // The tweens outlast this call and the label may be destroyed meanwhile, so the callbacks hold a
  // handle and test it.
  engine::Ref<engine::Text> ref = label->RefAs<engine::Text>();
  engine::Tweens::MoveAnchoredY(object, pos.y + kRise, kRiseTime).OnComplete([ref, pos] {
    engine::Text* number = ref.get();
    if (!number) return;
    engine::GameObject* numberObject = number->gameObject();
    engine::Tweens::MoveAnchoredY(numberObject, pos.y + kDrift, kDriftTime);
    // The fade starts with the drift at 0.3 s and takes 0.35 s, so it ends at 0.65 s, after the
    // drift's 0.6 s; removing the object then cuts neither short.
    engine::Tweens::Fade(number, 0, kFadeTime).OnComplete([ref] {
      if (engine::Text* done = ref.get()) {
        done->gameObject()->SetActive(false);
        engine::GameObject::Destroy(done->gameObject());
      }
    });
  });
  return object;
}

engine::GameObject* BlendText::GenerateNumberByDamage(engine::Vector2 pos,
                                                      const std::string& damage) {
  return GenerateNumber(pos, kDamageFontSize, engine::Color::white(), damage);
}

engine::GameObject* BlendText::GenerateNumberByDamage(engine::Vector2 pos,
                                                      const std::string& damage,
                                                      engine::Color color) {
  return GenerateNumber(pos, kDamageFontSize, color, damage);
}

engine::GameObject* BlendText::GenerateNumberByDamage(engine::Vector2 pos, int32_t damage) {
  return GenerateNumber(pos, kDamageFontSize, engine::Color::white(), std::to_string(damage));
}

engine::GameObject* BlendText::GenerateNumberByDamage(engine::Vector2 pos, int32_t damage,
                                                      engine::Color color) {
  return GenerateNumber(pos, kDamageFontSize, color, std::to_string(damage));
}

}  // namespace dispeller
