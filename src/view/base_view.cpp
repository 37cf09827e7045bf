/*
 * Gives views their shared defaults: canvas and camera set-up at creation, sorting order, and
 * closing through UIManager.
 */
#include "view/base_view.h"

#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "view/ui_manager.h"

namespace dispeller {

void BaseView::Awake() {
  engine::Canvas* own = gameObject()->GetComponent<engine::Canvas>();
  if (!own) {
    EasyLogger::LogError("界面缺少 Canvas：" + gameObject()->name);
    // canvas stays unset on this path, so SetSortingOrder later does nothing for the view.
    return;
  }
  canvas = own->RefAs<engine::Canvas>();
  if (engine::GameObject* uiCamera = engine::World::Get().Find("UICamera"))
    if (auto* camera = uiCamera->GetComponent<engine::Camera>())
      own->worldCamera = camera->RefAs<engine::Camera>();
}

void BaseView::SetSortingOrder(int index) {
  if (auto* c = canvas.get()) c->sortingOrder = index;
}

// viewName is assigned only after Awake, so a view can close itself from Open onwards.
void BaseView::CloseSelf() { UIManager::Instance().CloseView(viewName); }

void BaseView::CloseSelfAni(ViewAniType type) { UIManager::Instance().CloseViewAni(viewName, type); }

}  // namespace dispeller
