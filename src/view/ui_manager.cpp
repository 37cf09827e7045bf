#include "view/ui_manager.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "frame/easy_logger.h"
#include "frame/engine_time_delay.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/screen.h"
#include "platform/engine/tween.h"

namespace dispeller {
namespace {

constexpr float kRetryDelay = 0.1f;

// Sets the backdrop's opacity to `from` and tweens it to `to` (the tween engine's default curve);
// `then` follows the tween. Without a backdrop (already logged) `then` still follows after the
// same time, so the view's state never stays half-way.
void AnimateBackdrop(engine::Image* backdrop, engine::GameObject* viewObject, float from, float to,
                     float duration, float delay, std::function<void()> then) {
  if (backdrop) {
    // A second animation of the same view must not fight one still running.
    engine::Tweens::Kill(backdrop->gameObject(), engine::TweenProperty::Alpha);
    backdrop->color.a = from;
    engine::Tween tween = engine::Tweens::Fade(backdrop, to, duration).SetDelay(delay);
    if (then) tween.OnComplete(std::move(then));
  } else if (then) {
    engine::Tweens::DelayedCall(delay + duration, std::move(then)).SetTarget(viewObject);
  }
}

// Moves the Fitter from `from` to `to`; `then` runs when the move ends (or after the same time
// when there is no Fitter).
void SlideFitter(engine::GameObject* fitter, engine::GameObject* viewObject, engine::Vector2 from,
                 engine::Vector2 to, engine::Ease ease, std::function<void()> then) {
  constexpr float kSlideTime = 0.3f;
  if (fitter) {
    engine::Tweens::Kill(fitter, engine::TweenProperty::AnchoredPosition);
    fitter->rect.anchoredPosition = from;
    engine::Tweens::MoveAnchored(fitter, to, kSlideTime).SetEase(ease).OnComplete(std::move(then));
  } else {
    engine::Tweens::DelayedCall(kSlideTime, std::move(then)).SetTarget(viewObject);
  }
}

}  // namespace

BaseView* UIManager::GetView(const std::string& viewName) {
  auto it = views.find(viewName);
  if (it == views.end()) return nullptr;
  if (BaseView* view = it->second.get()) return view;
  // Destroyed by someone else (a scene change): forget it so the next opening builds it again.
  views.erase(it);
  return nullptr;
}

BaseView* UIManager::CreateView(const std::string& viewName) {
  engine::GameObject* root = engine::Instantiate("UI/" + viewName);
  if (!root) {
    EasyLogger::LogError("界面创建失败：" + viewName);
    return nullptr;
  }
  auto* view = root->GetComponent<BaseView>();
  if (!view) {
    EasyLogger::LogError("界面布局没有 BaseView 组件：" + viewName);
    engine::GameObject::Destroy(root);
    return nullptr;
  }
  view->viewName = viewName;
  if (engine::GameObject* fitter = root->FindDeep("Fitter"))
    view->fitterRest = fitter->rect.anchoredPosition;
  views[viewName] = view->RefAs<BaseView>();
  return view;
}

BaseView* UIManager::OpenView(const std::string& viewName, int layerIndex, const ParamArgs& args) {
  BaseView* view = GetView(viewName);
  if (!view) {
    EasyLogger::Log("新创建界面：" + viewName);
    view = CreateView(viewName);
    if (!view) return nullptr;
  }
  ++view->aniRequest;
  view->gameObject()->SetAsLastSibling();
  view->Open(args);
  std::erase_if(openedViews, [](const engine::Ref<BaseView>& r) { return !r.IsValid(); });
  openedViews.push_back(view->RefAs<BaseView>());
  if (layerIndex < 0) layerIndex = static_cast<int>(openedViews.size()) * 10;
  view->SetSortingOrder(layerIndex);
  return view;
}

void UIManager::RemoveOpenedOnce(BaseView* view) {
  auto it = std::find_if(openedViews.begin(), openedViews.end(),
                         [view](const engine::Ref<BaseView>& r) { return r.get() == view; });
  if (it != openedViews.end()) openedViews.erase(it);
}

void UIManager::CloseView(const std::string& viewName) {
  BaseView* view = GetView(viewName);
  if (!view) {
    EasyLogger::LogError("关闭界面失败，界面不存在：" + viewName);
    return;
  }
  ++view->aniRequest;
  view->Close();
  view->OnCloseAniComplete();
  RemoveOpenedOnce(view);
}

UIManager::AniParts UIManager::FindAniParts(BaseView& view) {
  AniParts parts;
  engine::GameObject* root = view.gameObject();
  if (engine::GameObject* dark = root->FindDeep("DarkBackground"))
    parts.backdrop = dark->GetComponent<engine::Image>();
  if (!parts.backdrop) EasyLogger::LogError("DarkBackground 为空！");
  parts.fitter = root->FindDeep("Fitter");
  if (!parts.fitter) EasyLogger::LogError("Fitter 为空！");
  return parts;
}

bool UIManager::IsShowing(const std::string& viewName) {
  BaseView* view = GetView(viewName);
  return view && view->gameObject()->activeInHierarchy() &&
         view->viewAniState != ViewAniState::closing && view->viewAniState != ViewAniState::close;
}

// Where the Fitter rests on screen: taken when the view was built, so a slide broken off
// half-way never becomes the next slide's end.
static engine::Vector2 RestPosition(const BaseView& view, engine::GameObject* fitter) {
  if (view.fitterRest) return *view.fitterRest;
  return fitter ? fitter->rect.anchoredPosition : engine::Vector2{0, 0};
}

BaseView* UIManager::OpenViewAni(const std::string& viewName, int layerIndex, ViewAniType type,
                                 const ParamArgs& args) {
  BaseView* existing = GetView(viewName);
  if (existing) ++existing->aniRequest;
  return OpenViewAniNow(existing, viewName, layerIndex, type, args);
}

BaseView* UIManager::OpenViewAniNow(BaseView* existing, const std::string& viewName,
                                    int layerIndex, ViewAniType type, const ParamArgs& args) {
  if (existing && existing->viewAniState == ViewAniState::closing) {
    LateDoOnEngineTime([viewName, layerIndex, type, args, ref = existing->RefAs<BaseView>(),
                        request = existing->aniRequest] {
      BaseView* view = ref.get();
      // Gone with its run, or opened or closed again since: this wish is out of date.
      if (!view || view->aniRequest != request) return;
      UIManager::Instance().OpenViewAniNow(view, viewName, layerIndex, type, args);
    }, kRetryDelay);
    return existing;
  }
  BaseView* view = OpenView(viewName, layerIndex, args);
  if (!view) return nullptr;
  view->viewAniState = ViewAniState::opening;
  AniParts parts = FindAniParts(*view);
  engine::GameObject* object = view->gameObject();
  const engine::Vector2 p = RestPosition(*view, parts.fitter);
  auto finish = [ref = view->RefAs<BaseView>()] {
    if (BaseView* v = ref.get()) {
      v->OnOpenAniComplete();
      v->viewAniState = ViewAniState::open;
    }
  };
  switch (type) {
    case ViewAniType::Normal:
      AnimateBackdrop(parts.backdrop, object, 0, 0.5f, 0.3f, 0, finish);
      break;
    case ViewAniType::NormalLate:
      AnimateBackdrop(parts.backdrop, object, 0, 0.5f, 0.3f, 1.0f, finish);
      break;
    case ViewAniType::Fade:
      AnimateBackdrop(parts.backdrop, object, 0, 0.5f, 1.0f, 0, finish);
      break;
    case ViewAniType::FadeDark:
      AnimateBackdrop(parts.backdrop, object, 0, 1.0f, 1.0f, 0, finish);
      break;
    case ViewAniType::ChainDown: {
      AudioManager::Instance().PlaySound("ViewChain");
      AnimateBackdrop(parts.backdrop, object, 0, 0.5f, 0.3f, 0, nullptr);
      engine::Vector2 above{p.x, p.y + static_cast<float>(engine::Screen::height)};
      SlideFitter(parts.fitter, object, above, p, engine::Ease::OutExpo, finish);
      break;
    }
    case ViewAniType::none:
    case ViewAniType::ChainUp:
      // No opening animation: open at once, or a later animated closing would wait for ever.
      if (parts.fitter) parts.fitter->rect.anchoredPosition = p;
      finish();
      break;
  }
  return view;
}

void UIManager::CloseViewAni(const std::string& viewName, ViewAniType type) {
  BaseView* view = GetView(viewName);
  if (!view) {
    EasyLogger::LogError("关闭界面失败，界面不存在：" + viewName);
    return;
  }
  ++view->aniRequest;
  CloseViewAniNow(view, type);
}

void UIManager::CloseViewAniNow(BaseView* view, ViewAniType type) {
  if (view->viewAniState == ViewAniState::opening) {
    LateDoOnEngineTime([type, ref = view->RefAs<BaseView>(), request = view->aniRequest] {
      BaseView* later = ref.get();
      // Gone with its run, or opened or closed again since: this wish is out of date.
      if (!later || later->aniRequest != request) return;
      UIManager::Instance().CloseViewAniNow(later, type);
    }, kRetryDelay);
    return;
  }
  view->Close();
  RemoveOpenedOnce(view);
  view->viewAniState = ViewAniState::closing;
  AniParts parts = FindAniParts(*view);
  engine::GameObject* object = view->gameObject();
  const engine::Vector2 p = RestPosition(*view, parts.fitter);
  engine::Ref<BaseView> ref = view->RefAs<BaseView>();
  auto finish = [ref] {
    if (BaseView* v = ref.get()) {
      v->OnCloseAniComplete();
      v->viewAniState = ViewAniState::close;
    }
  };
  switch (type) {
    case ViewAniType::Normal:
      AnimateBackdrop(parts.backdrop, object, 0.5f, 0, 0.3f, 0, finish);
      break;
    case ViewAniType::Fade:
      AnimateBackdrop(parts.backdrop, object, 0.5f, 0, 1.0f, 0, finish);
      break;
    case ViewAniType::FadeDark:
      AnimateBackdrop(parts.backdrop, object, 1.0f, 0, 1.0f, 0, finish);
      break;
    case ViewAniType::ChainUp: {
      AudioManager::Instance().PlaySound("ViewChain");
      AnimateBackdrop(parts.backdrop, object, 0.5f, 0, 0.3f, 0, nullptr);
      engine::Vector2 above{p.x, p.y + static_cast<float>(engine::Screen::height)};
      engine::Ref<engine::GameObject> fitter =
          parts.fitter ? parts.fitter->ref() : engine::Ref<engine::GameObject>();
      SlideFitter(parts.fitter, object, p, above, engine::Ease::InQuad, [ref, fitter, p] {
        BaseView* v = ref.get();
        if (!v) return;
        v->OnCloseAniComplete();
        // Back in place for the next slide in.
        if (engine::GameObject* f = fitter.get()) f->rect.anchoredPosition = p;
        v->viewAniState = ViewAniState::close;
      });
      break;
    }
    case ViewAniType::none:
    case ViewAniType::NormalLate:
    case ViewAniType::ChainDown:
      // No closing animation: close at once, or a later animated opening would wait for ever.
      finish();
      break;
  }
}

void UIManager::CloseEvery(bool destroy) {
  // A snapshot: a view's closing may open or close other views.
  auto snapshot = views;
  for (auto& [name, ref] : snapshot) {
    BaseView* view = ref.get();
    if (!view) continue;
    try {
      view->Close();
      view->OnCloseAniComplete();
    } catch (...) {
      // One faulty view must not keep the others (and the end of the run) from going.
      EasyLogger::LogErrorWithException("关闭界面出错：" + name);
    }
    if (destroy)
      if (BaseView* alive = ref.get()) engine::GameObject::Destroy(alive->gameObject());
  }
  views.clear();
  openedViews.clear();
}

void UIManager::CloseAllView() { CloseEvery(false); }

void UIManager::DestroyAllView() { CloseEvery(true); }

}  // namespace dispeller
