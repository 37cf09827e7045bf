#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"

namespace engine {

/// State of one template instantiation: where errors are reported, and the object references
/// that are resolved once the whole tree exists.
class BindContext {
 public:
  /// `source` names the template in error lines and must outlive the context.
  BindContext(const std::string& source, GameObject* root) : source_(&source), root_(root) {}
  BindContext(std::string&& source, GameObject* root) = delete;
  /// Looks up "A/B" below the template root; "" or "." is the root itself.
  GameObject* ResolvePath(const std::string& path) const;
  void SetRoot(GameObject* root) { root_ = root; }
  void Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }
  void RunDeferred();
  size_t deferredCount() const { return deferred_.size(); }
  /// Logs a content error naming the template, the object and the field.
  void Error(const std::string& object, const std::string& field, const std::string& what) const;
  const std::string& source() const { return *source_; }
  int errorCount() const { return errors_; }
  /// The tree being built is one of the resource cache's, whose nodes stay where they are until
  /// the cache is cleared (`Resources::CacheGeneration`), so a setter may keep what it derives
  /// from a node's value.
  bool fromCache() const { return fromCache_; }
  void SetFromCache(bool fromCache) { fromCache_ = fromCache; }
  /// The cached tree being built, which parts built on first need keep alive.
  const std::shared_ptr<const nlohmann::json>& tree() const { return tree_; }
  void SetTree(std::shared_ptr<const nlohmann::json> tree) { tree_ = std::move(tree); }
  /// Counts errors without logging them (a trial of a template's values).
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  const std::string* source_;
  GameObject* root_;
  std::vector<std::function<void()>> deferred_;
  mutable int errors_ = 0;
  bool fromCache_ = false;
  bool quiet_ = false;
  std::shared_ptr<const nlohmann::json> tree_;
};

// Readers for the value kinds that appear in templates. Each returns false on a malformed value
// (for decimals also one that is not finite as a float).
bool ReadValue(const nlohmann::json& j, float& out);
bool ReadValue(const nlohmann::json& j, int& out);
bool ReadValue(const nlohmann::json& j, unsigned& out);
bool ReadValue(const nlohmann::json& j, bool& out);
bool ReadValue(const nlohmann::json& j, std::string& out);
bool ReadValue(const nlohmann::json& j, Vector2& out);
bool ReadValue(const nlohmann::json& j, Vector3& out);
bool ReadValue(const nlohmann::json& j, Color& out);
bool ReadValue(const nlohmann::json& j, Rect& out);
/// "#RRGGBB" or "#RRGGBBAA".
bool ParseHtmlColor(const std::string& text, Color& out);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

namespace detail {
/// Resolves `path` below the template root once the tree exists and hands `store` the reference
/// to the object, or to its component of the reference's type; an error line when there is none.
template <class M>
void DeferRef(std::string path, BindContext& ctx, const std::string& field,
              std::function<void(M)> store) {
  ctx.Defer([store = std::move(store), path = std::move(path), &ctx, field] {
    GameObject* target = ctx.ResolvePath(path);
    if (!target) {
      ctx.Error(path, field, "no object at this path");
      return;
    }
    using Target = std::remove_pointer_t<decltype(std::declval<M>().get())>;
    if constexpr (std::is_same_v<Target, GameObject>) {
      store(target->ref());
    } else {
      Target* component = target->GetComponent<Target>();
      if (!component) {
        ctx.Error(path, field, "the object has no component of the field's type");
        return;
      }
      store(component->template RefAs<Target>());
    }
  });
}

template <class M>
bool Assign(M& member, const nlohmann::json& j, BindContext& ctx, const std::string& field) {
  if constexpr (std::is_same_v<M, std::shared_ptr<Sprite>>) {
    if (j.is_null()) { member.reset(); return true; }
    if (!j.is_string()) return false;
    member = Resources::LoadSprite(j.get<std::string>());
    return true;
  } else if constexpr (std::is_same_v<M, std::shared_ptr<AudioClip>>) {
    if (!j.is_string()) return false;
    member = Resources::LoadAudio(j.get<std::string>());
    return true;
  } else if constexpr (IsRef<M>::value) {
    if (j.is_null()) { member.Reset(); return true; }
    if (!j.is_string()) return false;
    M* slot = &member;
    DeferRef<M>(j.get<std::string>(), ctx, field, [slot](M ref) { *slot = std::move(ref); });
    return true;
  } else if constexpr (IsVector<M>::value) {
    if (!j.is_array()) return false;
    member.clear();
    member.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!Assign(member[i], j[i], ctx, field)) return false;
    return true;
  } else {
    return ReadValue(j, member);
  }
}
}  // namespace detail

/// Maps the type names used in templates ("Image", "Button", "MainView") to classes and binds
/// their fields by name. Types register once at start-up (engine types through
/// RegisterEngineComponents, game types by their subsystems).
class ComponentRegistry {
 public:
  using Setter = std::function<bool(Component&, const nlohmann::json&, BindContext&)>;
  struct TypeInfo {
    std::string name;
    std::function<Owner<Component>()> create;
    std::map<std::string, Setter> fields;
    /// Does nothing before it awakes (no quit or pause callbacks) and its fields hold plain
    /// values, so an inactive template part holding only such components may be built on first
    /// need, and a copy of one whose fields were set equals a new one given the same fields.
    bool inertWhileInactive = false;
    /// A copy of a component of this type; empty for types that cannot be copied.
    std::function<Owner<Component>(const Component&)> copy;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(TypeInfo& info) : info_(info) {}

    /// Binds a member; the JSON value kind follows the member's type. Sprites and sounds take a
    /// resource path; references to objects and components take a path below the template root.
    template <class M, class Base>
    Builder& Field(const std::string& name, M Base::*member);
    /// Binds a value written through a setter (a field kept in shared storage); the JSON value
    /// kind follows the setter's parameter, as for `Field`.
    template <class V, class Base>
    Builder& Field(const std::string& name, void (Base::*setter)(V)) {
      static_assert(std::is_base_of_v<Base, T>);
      using Value = std::remove_cvref_t<V>;
      info_.fields[name] = [setter, name](Component& c, const nlohmann::json& j, BindContext& ctx) {
        if constexpr (IsRef<Value>::value) {
          if (j.is_null()) {
            (static_cast<T&>(c).*setter)(Value());
            return true;
          }
          if (!j.is_string()) return false;
          T* component = &static_cast<T&>(c);
          detail::DeferRef<Value>(j.get<std::string>(), ctx, name,
                                  [component, setter](Value ref) { (component->*setter)(ref); });
          return true;
        } else {
          Value value{};
          if (!detail::Assign(value, j, ctx, name)) return false;
          (static_cast<T&>(c).*setter)(std::move(value));
          return true;
        }
      };
      return *this;
    }
    /// Binds a number that must lie in [min, max]; a value outside is refused as malformed (the
    /// default stays), so a damaged layout cannot ask for a huge font or particle count.
    template <class M, class Base>
    Builder& Ranged(const std::string& name, M Base::*member, M min, M max) {
      static_assert(std::is_base_of_v<Base, T> && std::is_arithmetic_v<M>);
      info_.fields[name] = [member, min, max](Component& c, const nlohmann::json& j, BindContext&) {
        M value{};
        if (!ReadValue(j, value) || !(value >= min && value <= max)) return false;
        static_cast<T&>(c).*member = value;
        return true;
      };
      return *this;
    }
    /// Binds an enumeration from its value names.
    template <class E, class Base>
      requires(!std::is_function_v<E>)
    Builder& Enum(const std::string& name, E Base::*member, std::vector<std::pair<std::string, E>> names);
    /// The same through a setter.
    template <class E, class Base>
    Builder& Enum(const std::string& name, void (Base::*setter)(E),
                  std::vector<std::pair<std::string, E>> names) {
      static_assert(std::is_base_of_v<Base, T>);
      info_.fields[name] = [setter, names](Component& c, const nlohmann::json& j, BindContext&) {
        if (!j.is_string()) return false;
        for (auto& [text, value] : names)
          if (text == j.get<std::string>()) {
            (static_cast<T&>(c).*setter)(value);
            return true;
          }
        return false;
      };
      return *this;
    }
    /// Binds a field with custom code.
    Builder& Custom(const std::string& name,
                    std::function<bool(T&, const nlohmann::json&, BindContext&)> set) {
      info_.fields[name] = [set](Component& c, const nlohmann::json& j, BindContext& ctx) {
        return set(static_cast<T&>(c), j, ctx);
      };
      return *this;
    }

    /// Marks the type `inertWhileInactive`.
    Builder& InertWhileInactive() {
      info_.inertWhileInactive = true;
      return *this;
    }

   private:
    TypeInfo& info_;
  };

  template <class T>
  static Builder<T> Register(const std::string& name) {
    TypeInfo& info = Types()[name];
    ++generation_;
    info.name = name;
    info.fields.clear();
    info.inertWhileInactive = false;
    info.create = [] {
      auto c = MakeOwned<T>();
      SetCallbacks(*c, Component::CallbacksOf<T>());
      return Owner<Component>(std::move(c));
    };
    info.copy = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
      info.copy = [](const Component& c) {
        return Owner<Component>(MakeOwned<T>(static_cast<const T&>(c)));
      };
    return Builder<T>(info);
  }

  static const TypeInfo* Find(const std::string& name);
  /// Forgets every registered type (the process-wide reset); register again before loading.
  static void Clear();
  /// Counts the registrations; what holds a type's field setters is stale once it changes.
  static unsigned Generation() { return generation_; }

 private:
  static inline unsigned generation_ = 0;
  static std::map<std::string, TypeInfo>& Types();
  static void SetCallbacks(Component& c, unsigned mask);
};

template <class T>
template <class M, class Base>
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::Field(const std::string& name,
                                                                   M Base::*member) {
  static_assert(std::is_base_of_v<Base, T>);
  info_.fields[name] = [member, name](Component& c, const nlohmann::json& j, BindContext& ctx) {
    return detail::Assign(static_cast<T&>(c).*member, j, ctx, name);
  };
  return *this;
}

template <class T>
template <class E, class Base>
  requires(!std::is_function_v<E>)
ComponentRegistry::Builder<T>& ComponentRegistry::Builder<T>::Enum(
    const std::string& name, E Base::*member, std::vector<std::pair<std::string, E>> names) {
  static_assert(std::is_base_of_v<Base, T>);
  info_.fields[name] = [member, names](Component& c, const nlohmann::json& j, BindContext&) {
    if (!j.is_string()) return false;
    for (auto& [text, value] : names)
      if (text == j.get<std::string>()) {
        static_cast<T&>(c).*member = value;
        return true;
      }
    return false;
  };
  return *this;
}

/// Registers the engine's own components (Canvas, Camera, Image, RawImage, Text, Button,
/// CanvasGroup, LayoutGroup, ParticleSystem, SpriteAnimator, AudioSource).
void RegisterEngineComponents();

/// Builds a scene object tree from a layout or template ("UI/MainView", "Prefabs/Item/Chest")
/// under `parent` (a root when null). Components awake after every reference is bound.
/// Returns null, with an error naming the path, when the resource is missing or malformed.
GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
/// Same, from an already parsed tree; `source` names it in error lines.
GameObject* InstantiateTree(const nlohmann::json& tree, const std::string& source,
                            GameObject* parent = nullptr);

}  // namespace engine
