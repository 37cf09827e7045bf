#include "platform/engine/audio.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"

namespace engine {
namespace {

template <class T>
ComponentRegistry::Builder<T> RegisterGraphic(const std::string& name) {
  auto b = ComponentRegistry::Register<T>(name);
  b.Field("color", &T::color)
      .Field("raycastTarget", &T::raycastTarget)
      .Field("flatTint", &T::flatTint)
      .Field("tintColor", &T::tintColor)
      .Field("additive", &T::additive);
  return b;
}

}  // namespace

void RegisterEngineComponents() {
  ComponentRegistry::Register<Canvas>("Canvas")
      .Enum("renderMode", &Canvas::renderMode,
            {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}})
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera);
  ComponentRegistry::Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("followTarget", &Camera::followTarget)
      .Field("followOffset", &Camera::followOffset);
  RegisterGraphic<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Enum("imageType", &Image::type,
            {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}})
      .Enum("fillMethod", &Image::fillMethod,
            {{"Horizontal", FillMethod::Horizontal},
             {"Vertical", FillMethod::Vertical},
             {"Radial360", FillMethod::Radial360}})
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
  RegisterGraphic<RawImage>("RawImage")
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect);
  RegisterGraphic<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("bold", &Text::bold)
      .Field("wrap", &Text::wrap)
      .Field("outline", &Text::outline)
      .Field("outlineColor", &Text::outlineColor)
      .Enum("alignment", &Text::alignment,
            {{"UpperLeft", TextAnchor::UpperLeft},
             {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight},
             {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter},
             {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft},
             {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}});
  ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::interactable);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  ComponentRegistry::Register<LayoutGroup>("LayoutGroup")
      .Enum("axis", &LayoutGroup::axis,
            {{"Horizontal", LayoutAxis::Horizontal}, {"Vertical", LayoutAxis::Vertical}})
      .Field("spacing", &LayoutGroup::spacing)
      .Field("paddingLeft", &LayoutGroup::paddingLeft)
      .Field("paddingRight", &LayoutGroup::paddingRight)
      .Field("paddingTop", &LayoutGroup::paddingTop)
      .Field("paddingBottom", &LayoutGroup::paddingBottom)
      .Field("alignment", &LayoutGroup::alignment);
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
