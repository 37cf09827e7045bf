/*
 * Shows one short text at a time by switching a CanvasGroup's alpha between 0 and 1. The
 * constructor binds the objects, ShowTips makes them visible and starts HideAfter on the owner
 * component, and that coroutine ends in Hide. DelayedIE links these steps: it holds the pending
 * hide so that the next tip can cancel it.
 */
#include "services/m_debug_tips.h"

#include "platform/engine/component_registry.h"
#include "services/m_debug.h"

namespace Zelk {

MDebugTips::MDebugTips(engine::Component* owner) {
  if (owner) behaviour = owner->RefAs<engine::Component>();
  engine::GameObject* object = engine::Instantiate(kResource);
  if (!object) return;
  engine::GameObject::DontDestroyOnLoad(object);
  object->name = "TipsManager";
  tipsManager = object->ref();
  engine::GameObject* maskObject = object->childCount() > 0 ? object->GetChild(0) : nullptr;
  engine::GameObject* label =
      maskObject && maskObject->childCount() > 0 ? maskObject->GetChild(0) : nullptr;
  auto* group = maskObject ? maskObject->GetComponent<engine::CanvasGroup>() : nullptr;
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!group || !text) {
    MDebug::LogError("TipsCanvas: needs a first child with a CanvasGroup holding a Text label");
    return;
  }
  mask = maskObject->ref();
  cgTips = group->RefAs<engine::CanvasGroup>();
  tipText = text->RefAs<engine::Text>();
  group->alpha = 0;
}

void MDebugTips::ShowTips(const std::string& content, float durationTime) {
  engine::Component* runner = behaviour.get();
  // The old timer must go first: a 3 s tip at 0 s followed by another at 2 s would otherwise
  // vanish at 3 s, not 5 s.
  if (runner && DelayedIE.IsValid()) runner->StopCoroutine(DelayedIE);
  DelayedIE = {};
  if (auto* group = cgTips.get()) group->alpha = 1;
  isShow = true;
  if (auto* text = tipText.get()) text->text = content;
  if (runner) DelayedIE = runner->StartCoroutine(HideAfter(durationTime));
}

engine::Routine MDebugTips::HideAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  Hide();
}

void MDebugTips::Hide() {
  if (auto* group = cgTips.get()) group->alpha = 0;
  isShow = false;
  DelayedIE = {};
}

}  // namespace Zelk
