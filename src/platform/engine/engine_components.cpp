/*
 * Binds the engine's component types to the names and JSON keys by which data sets them up.
 * RegisterEngineComponents hands each type to ComponentRegistry, and the helpers above it supply
 * what the plain field calls do not cover: the keys shared by graphics, number ranges and animator
 * state lists. A state list is accepted or refused as a whole, and lists from cached templates are
 * kept and shared until Resources reports a new cache generation.
 */
#include <algorithm>
#include <unordered_map>

#include "platform/engine/audio.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/rect_mask.h"
#include "platform/engine/sprite_animator.h"

namespace engine {
namespace {

// Registers the keys common to the graphic types and returns the builder, so that the caller can
// chain the type's own keys after them. Apart from the colour, these go through setters.
template <class T>
ComponentRegistry::Builder<T> RegisterGraphic(const std::string& name) {
  auto b = ComponentRegistry::Register<T>(name);
  b.Field("color", &T::color)
      .Field("raycastTarget", &T::SetRaycastTarget)
      .Field("flatTint", &T::SetFlatTint)
      .Field("tintColor", &T::SetTintColor)
      .Field("additive", &T::SetAdditive);
  return b;
}

// A particle value: one number, or [min, max] drawn per particle.
bool ReadRange(const nlohmann::json& j, FloatRange& out) {
  float lo = 0, hi = 0;
  // [2, 5] gives the range 2 to 5. A reversed pair such as [5, 2] is not taken as a range and
  // falls through to the single-number read below, which decides the result.
  if (j.is_array() && j.size() == 2 && ReadValue(j[0], lo) && ReadValue(j[1], hi) && lo <= hi) {
    out = {lo, hi};
    return true;
  }
  if (!ReadValue(j, lo)) return false;
  out = FloatRange(lo);
  return true;
}

// The list "states" describes, with a later entry replacing an earlier one of the same name;
// null when the list is malformed.
std::shared_ptr<SpriteAnimator::StateList> ParseAnimatorStates(const nlohmann::json& j) {
  if (!j.is_array()) return nullptr;
  // The defaults stand in for keys an entry leaves out: {"name": "idle"} alone is valid and means
  // no frames, 8 fps and looping.
  struct Entry {
    std::string name;
    std::vector<std::string> frames;
    float fps = 8;
    bool loop = true;
  };
  std::vector<Entry> entries;
  for (const auto& item : j) {
    Entry e;
    // The test for the key comes before item["name"], because operator[] on a const JSON object
    // requires the key to exist.
    if (!item.is_object() || !item.contains("name") || !ReadValue(item["name"], e.name) ||
        e.name.empty())
      return nullptr;
    if (item.contains("frames")) {
      const auto& frames = item["frames"];
      if (!frames.is_array()) return nullptr;
      for (const auto& f : frames) {
        std::string path;
        if (!ReadValue(f, path)) return nullptr;
        e.frames.push_back(path);
      }
    }
    // Written as !(fps >= 0) so that NaN is refused along with negative rates; 0 is accepted.
    if (item.contains("fps") && (!ReadValue(item["fps"], e.fps) || !(e.fps >= 0))) return nullptr;
    if (item.contains("loop") && !ReadValue(item["loop"], e.loop)) return nullptr;
    // A misspelt key such as "Loop" refuses the whole list instead of silently leaving the default
    // in force. A new setting must be added to this test too.
    for (const auto& [key, value] : item.items())
      if (key != "name" && key != "frames" && key != "fps" && key != "loop") return nullptr;
    entries.push_back(std::move(e));
  }
  // Pictures load only once the whole list has been read, as a malformed one loads none.
  auto states = std::make_shared<SpriteAnimator::StateList>();
  for (const Entry& e : entries) {
    SpriteAnimationState state;
    state.name = e.name;
    state.fps = e.fps;
    state.loop = e.loop;
    for (const std::string& path : e.frames) state.frames.push_back(Resources::LoadSprite(path));
    // A repeated name overwrites the earlier state in its old place, so idle, walk, idle yields
    // the second idle followed by walk. Nothing of the earlier state is merged in.
    auto same = std::find_if(states->begin(), states->end(),
                             [&](const SpriteAnimationState& s) { return s.name == e.name; });
    if (same != states->end()) *same = std::move(state);
    else states->push_back(std::move(state));
  }
  return states;
}

// The state lists of cached templates, by their "states" value; every animator copied from one
// template shares one list.
std::shared_ptr<SpriteAnimator::StateList> CachedAnimatorStates(const nlohmann::json& j) {
  // Keyed by the address of the JSON value, which identifies it only while the cached template
  // stays in place. A null result is stored too, so a malformed list is parsed once per generation
  // and not for each animator.
  static std::unordered_map<const nlohmann::json*, std::shared_ptr<SpriteAnimator::StateList>> lists;
  static unsigned generation = 0;
  // After a generation change an old address may belong to a different value, so all entries are
  // dropped before the lookup.
  if (generation != Resources::CacheGeneration()) {
    lists.clear();
    generation = Resources::CacheGeneration();
  }
  auto it = lists.find(&j);
  if (it == lists.end()) it = lists.emplace(&j, ParseAnimatorStates(j)).first;
  return it->second;
}

// "states": [{"name": "walk", "frames": ["character/dispeller/walk_1", ...], "fps": 8,
// "loop": true}, ...]. A malformed list (or an unknown key in an entry) adds no state at all.
bool ReadAnimatorStates(SpriteAnimator& animator, const nlohmann::json& j, BindContext& ctx) {
  // Looking up by address suits only values that stay in the cache; the address of other JSON
  // could be reused for different content, so that is parsed each time.
  std::shared_ptr<SpriteAnimator::StateList> states =
      ctx.fromCache() ? CachedAnimatorStates(j) : ParseAnimatorStates(j);
  if (!states) return false;
  animator.ShareStates(std::move(states));
  return true;
}

// Turns a pointer to a range member into a reader for Custom, so that the particle ranges share
// one piece of code. The member pointer is captured by value because the reader outlives this
// call.
template <class Member>
auto RangeField(Member member) {
  return [member](ParticleSystem& p, const nlohmann::json& j, BindContext&) {
    return ReadRange(j, p.*member);
  };
}

}  // namespace

// The strings are what data is matched against, so a C++ member can be renamed freely while a
// changed string would stop existing data from binding. Keys that need a check or conversion of
// their own use Custom, whose function returns false to refuse the value.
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
      .Enum("imageType", &Image::SetType,
            {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}})
      .Enum("fillMethod", &Image::SetFillMethod,
            {{"Horizontal", FillMethod::Horizontal},
             {"Vertical", FillMethod::Vertical},
             {"Radial360", FillMethod::Radial360}})
      .Field("fillOrigin", &Image::SetFillOrigin)
      .Field("fillAmount", &Image::SetFillAmount)
      .Field("fillClockwise", &Image::SetFillClockwise)
      .Field("preserveAspect", &Image::SetPreserveAspect)
      .InertWhileInactive();
  RegisterGraphic<RawImage>("RawImage")
      .Field("texture", &RawImage::texture)
      .Custom("uvRect", [](RawImage& image, const nlohmann::json& j, BindContext&) {
        // Read into a local first, so that a rectangle that fails to parse or whose tiling is out
        // of range leaves the image's uvRect unchanged.
        Rect uv;
        if (!ReadValue(j, uv) || !RawImage::TilingInRange(uv)) return false;
        image.uvRect = uv;
        return true;
      })
      .InertWhileInactive();
  RegisterGraphic<Text>("Text")
      .Field("text", &Text::text)
      .Field("key", &Text::key)
      .Ranged("fontSize", &Text::fontSize, 1, 400)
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
             {"LowerRight", TextAnchor::LowerRight}})
      .InertWhileInactive();
  ComponentRegistry::Register<Button>("Button").Field("interactable", &Button::interactable);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .InertWhileInactive();
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<LayoutGroup>("LayoutGroup")
      .Enum("axis", &LayoutGroup::axis,
            {{"Horizontal", LayoutAxis::Horizontal}, {"Vertical", LayoutAxis::Vertical}})
      .Field("spacing", &LayoutGroup::spacing)
      .Field("paddingLeft", &LayoutGroup::paddingLeft)
      .Field("paddingRight", &LayoutGroup::paddingRight)
      .Field("paddingTop", &LayoutGroup::paddingTop)
      .Field("paddingBottom", &LayoutGroup::paddingBottom)
      .Field("alignment", &LayoutGroup::alignment);
  // The Custom keys take a number or a pair, so "startSpeed": 3 and "startSpeed": [1, 3] both
  // work.
  RegisterGraphic<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Custom("startLifetime", RangeField(&ParticleSystem::startLifetime))
      .Custom("startSpeed", RangeField(&ParticleSystem::startSpeed))
      .Custom("startSize", RangeField(&ParticleSystem::startSize))
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("useEndColor", &ParticleSystem::useEndColor)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Ranged("rateOverTime", &ParticleSystem::rateOverTime, 0.0f, 10000.0f)
      .Ranged("burstCount", &ParticleSystem::burstCount, 0, 10000)
      .Ranged("maxParticles", &ParticleSystem::maxParticles, 0, 10000)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("sprite", &ParticleSystem::sprite)
      .InertWhileInactive();
  ComponentRegistry::Register<SpriteAnimator>("SpriteAnimator")
      .Custom("states", ReadAnimatorStates)
      .Field("defaultState", &SpriteAnimator::SetDefaultState)
      .Field("target", &SpriteAnimator::SetTarget)
      .Field("speed", &SpriteAnimator::speed)
      .InertWhileInactive();
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
