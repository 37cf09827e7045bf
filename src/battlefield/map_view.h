#pragma once

#include "platform/engine/front_order.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "view/base_view.h"

namespace dispeller {

/// The battlefield "MapView": a world-space canvas seen through the "UICamera" camera, with the
/// chapter's ground picture and the ground layer that holds every battlefield object (positions
/// in map units). Arguments: [chapter (int)].
class MapView : public BaseView {
 public:
  /// The ground picture's pattern repeats every this many map units on both axes.
  static constexpr float kGroundRepeat = 2048;

  /// The ground picture, repeating every 2048 map units.
  engine::Ref<engine::RawImage> background;
  /// The ground layer, parent of all battlefield objects.
  engine::Ref<engine::GameObject> groud;
  /// The inactive template of the floating numbers, in the ground layer.
  engine::Ref<engine::Text> txt;

  /// Shows the view in world space with the ground "ChapterGround/Ground_" +
  /// ((chapter − 1) mod 7 + 1).
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Part of the battle screen: the arrows and the stick steer the hero here.
  bool TakesMenuFocus() const override { return false; }
  /// Depth order of the battlefield, every frame while a hero or a monster exists: monsters,
  /// buildings, chests, the hero, the rebirth sign and the garlic aura (when the hero holds it)
  /// sorted by anchored y and each moved to the front of its siblings (the highest is drawn
  /// first, so lower objects cover higher ones); then drop items and experience points to the
  /// front, under all of them. Then the ground picture follows the hero (`StepGround`).
  void Update() override;
  /// Puts `rect`'s object on the ground layer at map position `pos`, at scale 1.
  void PutOnMap(engine::GameObject* rect, engine::Vector2 pos);

  /// The ground picture's resource path for a chapter.
  static std::string GroundPath(int chapter);
  /// Endless ground: where the ground picture at `groundPos` goes with the hero at `heroPos`.
  /// On each axis where the hero is more than one repeat away, one repeat towards the hero;
  /// since the pattern repeats, the step does not show.
  static engine::Vector2 StepGround(engine::Vector2 groundPos, engine::Vector2 heroPos);

 private:
  void RepeatGround();

  engine::FrontOrder depthOrder_;
};

}  // namespace dispeller
