#pragma once
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/base_view.h"

namespace dispeller {

/// The battlefield "MapView": a world-space canvas seen through the "UICamera" camera, with the
/// chapter's ground picture and the ground layer that holds every battlefield object (positions
/// in map units). Arguments: [chapter (int)].
class MapView : public BaseView {
 public:
  /// The ground picture, repeating every 2048 map units.
  engine::Ref<engine::RawImage> background;
  /// The ground layer, parent of all battlefield objects.
  engine::Ref<engine::GameObject> groud;

  /// Shows the view in world space with the ground "ChapterGround/Ground_" +
  /// ((chapter − 1) mod 7 + 1).
  void Open(const ParamArgs& args) override;
  void Close() override;
  /// Puts `rect`'s object on the ground layer at map position `pos`, at scale 1.
  void PutOnMap(engine::GameObject* rect, engine::Vector2 pos);

  /// The ground picture's resource path for a chapter.
  static std::string GroundPath(int chapter);
};

}  // namespace dispeller
