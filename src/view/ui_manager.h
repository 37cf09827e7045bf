#pragma once
#include <map>
#include <string>
#include <vector>

#include "frame/param_action.h"
#include "frame/singleton.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"
#include "view/view_ani_type.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace dispeller {

/// Opens and closes views by name. A view is built from the layout "UI/" + name at its first
/// opening, kept hidden when closed and shown again at the next opening; `DestroyAllView` ends
/// them all (end of a run). Animations run on engine time, so they play while the game clock is
/// paused.
///
/// Animated views have, below their root, an image "DarkBackground" (the dimming backdrop: only
/// its colour alpha changes) and an object "Fitter" (the content that slides in the chain
/// animations). Opening a view whose close animation still runs, or closing one whose open
/// animation still runs, is retried every 0.1 s until the other animation has ended; a retry is
/// dropped when the view was opened or closed again in the meantime (the later wish wins). A
/// slide always ends where the Fitter rests on screen, however a slide before it was broken
/// off. An animation type that has no animation for the direction asked finishes at once.
class UIManager : public Singleton<UIManager> {
 public:
  /// Every created view not yet destroyed, by name.
  std::map<std::string, engine::Ref<BaseView>> views;
  /// Appended at every opening (also of a view already open), removed once per closing.
  std::vector<engine::Ref<BaseView>> openedViews;

  /// Opens without animation. `layerIndex` < 0 gives 10 × the number of opened entries
  /// (counting this one). Null when the layout is missing or holds no view.
  BaseView* OpenView(const std::string& viewName, int layerIndex = -1, const ParamArgs& args = {});
  /// Opens with an animation; while the view is closing, retries every 0.1 s and returns it.
  BaseView* OpenViewAni(const std::string& viewName, int layerIndex, ViewAniType type,
                        const ParamArgs& args = {});
  /// `Close`, `OnCloseAniComplete`, then one entry out of `openedViews`; the view stays created.
  void CloseView(const std::string& viewName);
  /// Closes with an animation; while the view is opening, retries every 0.1 s.
  void CloseViewAni(const std::string& viewName, ViewAniType type);
  /// The created view, open or not; null when it was never created or was destroyed.
  BaseView* GetView(const std::string& viewName);
  /// The view is on screen and not on its way out (opening or open, or shown without animation).
  bool IsShowing(const std::string& viewName);
  /// Closes every created view and forgets them all (their objects stay).
  void CloseAllView();
  /// Closes and destroys every created view and forgets them all.
  void DestroyAllView();

 private:
  struct AniParts {
    engine::Image* backdrop = nullptr;
    engine::GameObject* fitter = nullptr;
  };
  BaseView* CreateView(const std::string& viewName);
  BaseView* OpenViewAniNow(BaseView* existing, const std::string& viewName, int layerIndex,
                           ViewAniType type, const ParamArgs& args);
  void CloseViewAniNow(BaseView* view, ViewAniType type);
  /// Finds "DarkBackground" and "Fitter" below the view's root, logging each one missing.
  static AniParts FindAniParts(BaseView& view);
  void RemoveOpenedOnce(BaseView* view);
  void CloseEvery(bool destroy);
};

}  // namespace dispeller
