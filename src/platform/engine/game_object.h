#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/compact_list.h"
#include "platform/engine/component.h"
#include "platform/engine/owner.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_name.h"

namespace engine {

class GameObject;

/// Children of an object that are built on first need: a template's inactive parts made of
/// display components only (a monster's death effect), which nothing can see until something
/// asks for them. Each knows the place it takes among its siblings and the names it holds.
/// One description serves every copy of a template: it is shared, its count of holders kept
/// inside it (see `SharedDeferredChildren`).
class DeferredChildren {
 public:
  virtual ~DeferredChildren() = default;
  /// The smallest sibling index one of them takes once built.
  virtual size_t FirstIndex() const = 0;
  /// Whether one of them is active itself, so that it must be built when its parent becomes
  /// active in the hierarchy.
  virtual bool WakesWithParent() const = 0;
  /// Whether one of them is named `name` (`deep`: or holds a descendant so named).
  virtual bool Holds(std::string_view name, bool deep) const = 0;
  /// Builds them under `parent`, each at its sibling index.
  virtual void Build(GameObject& parent) const = 0;

 private:
  friend class SharedDeferredChildren;
  mutable unsigned holders_ = 0;
};

/// A holder of a `DeferredChildren`, one pointer wide; the last one to let go deletes it.
/// Scene objects live on the main thread only, so the count is a plain one.
class SharedDeferredChildren {
 public:
  SharedDeferredChildren() = default;
  explicit SharedDeferredChildren(const DeferredChildren* target) : target_(target) { Hold(); }
  SharedDeferredChildren(const SharedDeferredChildren& other) : target_(other.target_) { Hold(); }
  SharedDeferredChildren(SharedDeferredChildren&& other) noexcept : target_(other.target_) {
    other.target_ = nullptr;
  }
  SharedDeferredChildren& operator=(SharedDeferredChildren other) noexcept {
    std::swap(target_, other.target_);
    return *this;
  }
  ~SharedDeferredChildren() { reset(); }

  void reset() {
    if (target_ && --target_->holders_ == 0) delete target_;
    target_ = nullptr;
  }
  const DeferredChildren* get() const { return target_; }
  const DeferredChildren* operator->() const { return target_; }
  explicit operator bool() const { return target_ != nullptr; }

 private:
  void Hold() {
    if (target_) ++target_->holders_;
  }
  const DeferredChildren* target_ = nullptr;
};

/// A scene object: a name, an active flag, a parent with ordered children (sibling order is draw
/// order within a canvas), components and a rectangle transform. Created through `World` or
/// `GameObject::Create`; owned by its parent (or the world for roots), whose list holds the one
/// owning pointer that handles to the object are made from.
///
/// Thousands of these live at once (three per monster), so the layout is kept tight: the name
/// is a shared text, each list one pointer wide, the deferred children kept at the front of the
/// child list's block, and no field leaves a hole.
class GameObject : public SceneItem {
  // First, so that they and `layer` share the word of `SceneItem`'s slot and destroyed flag.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ : 1 = false;
  /// A detached child leaves an empty place in `children_` until the list is next read, so
  /// that many children leaving a large parent in one frame cost one pass, not one shift each.
  mutable bool holes_ : 1 = false;
  /// A canvas was added to this object (`OwnCanvas` finds it among the components).
  bool hasCanvas_ : 1 = false;

 public:
  /// Culling layer (0..31, read modulo 32); a new child starts on its parent's layer.
  uint8_t layer = 0;
  SceneName name;
  RectTransform rect;

  /// The children, with the deferred ones' description kept beside them.
  using ChildList = CompactList<Owner<GameObject>, SharedDeferredChildren>;
  using ComponentList = CompactList<Owner<Component>>;

  /// New active object under `parent` (a root of the world when null).
  static GameObject* Create(SceneName name, GameObject* parent = nullptr);

  /// A handle to this object; empty once it is destroyed.
  Ref<GameObject> ref() { return Ref<GameObject>(this); }

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const ChildList& children() const {
    BuildDeferredChildren();
    return builtChildren();
  }
  /// The children built so far: deferred ones are inactive, so a walk that skips inactive
  /// objects (drawing, raycasts) sees the same through this without building them.
  const ChildList& builtChildren() const {
    if (holes_) CloseHoles();
    return children_;
  }
  int childCount() const { return static_cast<int>(children().size()); }
  GameObject* GetChild(int index) const;
  /// Moves this object under `newParent` (null: becomes a root), appended as the last sibling.
  void SetParent(GameObject* newParent);
  int GetSiblingIndex() const;
  /// The index this object took among its siblings when it last moved. A hint, read without a
  /// search: siblings moved or removed since may have shifted the object.
  uint32_t LastSiblingIndex() const { return siblingHint_; }
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  /// Moves `items` to the front of their siblings one after the other, exactly as calling
  /// `SetAsFirstSibling()` on each in turn would (the last one ends up first), but in one pass
  /// over the children instead of one shift of the sibling list per item: per-frame depth
  /// ordering of thousands of battlefield objects stays linear. Null items are skipped.
  static void MoveToFrontInTurn(const std::vector<GameObject*>& items);
  /// Direct child by name.
  GameObject* FindChild(std::string_view childName) const;
  /// Descendant by a path of names, e.g. "Fitter/Btn_Start"; a single name is a direct child.
  GameObject* FindPath(std::string_view path) const;
  /// First descendant with this name, depth first, pre-order.
  GameObject* FindDeep(std::string_view childName) const;
  /// Names from the root down to this object, joined with '/'.
  std::string PathName() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// Every `T` in this subtree, inactive ones included, without building deferred children.
  template <class T>
  void GetBuiltComponentsInChildren(std::vector<T*>& out) const;
  /// The first `T` on this object or one of its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent() const;
  const ComponentList& components() const { return components_; }
  /// Adds a component made elsewhere (the template loader does this).
  Component* AddComponentInstance(Owner<Component> component);
  /// Makes room for this many children and components in one allocation each: the template
  /// loader knows both counts before it adds them one by one.
  void Reserve(size_t childCount, size_t componentCount) {
    children_.reserve(childCount);
    components_.reserve(componentCount);
  }
  /// Children to build on first need (the template loader gives them): each stays inactive in
  /// the hierarchy until built, and those active themselves are built as soon as this object
  /// becomes active, so that nothing but a look-up can tell.
  void DeferChildren(SharedDeferredChildren deferred) {
    if (deferred || children_.head()) children_.EnsureHead() = std::move(deferred);
  }
  bool HasDeferredChildren() const { return deferred() != nullptr; }
  /// Builds the deferred children now (every access to the full child list does this first).
  void BuildDeferredChildren() const {
    if (deferred()) BuildDeferredNow();
  }
  /// Called with the parent each time deferred children have been built under it, so that
  /// state set on a subtree before they existed can be given to them too.
  static inline std::function<void(GameObject& parent)> DeferredChildrenBuilt;

  // Geometry.
  /// Size of the parent's rectangle (the screen for a screen canvas' root).
  Vector2 ParentSize() const;
  Vector2 Size() const;
  /// From this object's pivot-relative space to its canvas root's space.
  Affine2 LocalToCanvas() const;
  /// The nearest canvas that holds this object (itself included), or null.
  class Canvas* GetCanvas() const;
  /// The canvas on this very object (the last one added), if any and not destroyed.
  class Canvas* OwnCanvas() const { return hasCanvas_ ? LastCanvas() : nullptr; }

  // Lifetime.
  /// Marks this object and its subtree destroyed at once (handles read as gone) and detaches it.
  static void Destroy(GameObject* object);
  /// Destroys at the end of the current frame.
  static void DestroyAtEndOfFrame(GameObject* object);
  /// Keeps a root object when the world clears its scene.
  static void DontDestroyOnLoad(GameObject* object);
  bool persistent() const { return persistent_; }

  GameObject(SceneName name, bool active = true);
  ~GameObject() override;

 private:
  friend class World;
  friend class FrontOrder;  // marks a batch's items in `frontMove_`
  void RefreshActive(bool parentActive);
  void DetachFromParent();
  /// `MoveToFrontInTurn` when the items are `parent`'s children, each once: only those out of
  /// place at the front, the siblings they push out of it and those behind it move. False,
  /// with nothing changed, otherwise.
  static bool MoveWithinFront(GameObject& parent, const std::vector<GameObject*>& items);
  /// This object's index among its parent's children (their count when absent).
  size_t PlaceAmongSiblings() const;
  /// The same among the children built so far, building none.
  size_t PlaceInParentList() const;
  void MarkDestroyed();
  void BuildDeferredNow() const;
  /// Drops the places of detached children from the list, in one pass.
  void CloseHoles() const;

  /// A new share of this object while something owns it (its parent's entry, the world's root
  /// list or, once destroyed, the world's until the end of the frame); null when nothing does.
  Owner<GameObject> shared_from_this() const;

  class Canvas* LastCanvas() const;
  /// The place a child takes when its parent's list is rewritten in one pass: the one marked in
  /// its `frontMove_` (the mark is cleared), or else `behind`, which then moves on. Recorded as
  /// its sibling hint.
  static size_t TakeMarkedPlace(GameObject& child, size_t& behind) {
    size_t place;
    if (child.frontMove_ >= 0) {
      place = static_cast<size_t>(child.frontMove_);
      child.frontMove_ = -1;
    } else {
      place = behind++;
    }
    child.siblingHint_ = static_cast<uint32_t>(place);
    return place;
  }

  /// The children still to be built, if any.
  const DeferredChildren* deferred() const {
    const SharedDeferredChildren* held = children_.head();
    return held ? held->get() : nullptr;
  }

  GameObject* parent_ = nullptr;
  mutable ChildList children_;
  ComponentList components_;
  /// The index this object last took among its parent's children, where the search for it
  /// starts: a large parent's child is found in a few steps instead of a scan of them all.
  /// Four bytes, so it shares the word of `frontMove_`.
  uint32_t siblingHint_ = 0;
  /// Scratch of `MoveToFrontInTurn` and `FrontOrder`: the object's place in the batch being
  /// moved, -1 otherwise.
  int frontMove_ = -1;
};

namespace detail {
/// `dynamic_cast<T*>(component)`, remembering what it gives for the last few classes met: a
/// class is a `T` (and where its `T` part sits) or not for every object of it, and searches
/// for a `T` meet the same few classes over and over (a monster's image, animator, mover).
/// The place of the component within its object is part of what is remembered, so a class
/// holding two components' bases is told apart by which one is asked about.
template <class T>
T* ComponentAs(Component* component) {
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t top = 0;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  constexpr unsigned kKnown = 4;
  static thread_local Known known[kKnown];
  static thread_local unsigned next = 0;
  char* const at = reinterpret_cast<char*>(component);
  const std::type_info* type = &typeid(*component);
  const std::ptrdiff_t top = static_cast<char*>(dynamic_cast<void*>(component)) - at;
  for (const Known& k : known)
    if (k.type == type && k.top == top)
      return k.is ? reinterpret_cast<T*>(at + k.offset) : nullptr;
  T* found = dynamic_cast<T*>(component);
  const std::ptrdiff_t offset = found ? reinterpret_cast<char*>(found) - at : 0;
  known[next++ % kKnown] = Known{type, top, offset, found != nullptr};
  return found;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = MakeOwned<T>(std::forward<Args>(args)...);
  component->callbacks_ = Component::CallbacksOf<T>();
  return static_cast<T*>(AddComponentInstance(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  builtChildren();  // no empty places from here on
  // Deferred children are inactive: built only when the search reaches their place.
  for (size_t i = 0;; ++i) {
    if (includeInactive && deferred() && (i >= children_.size() || deferred()->FirstIndex() <= i))
      BuildDeferredChildren();
    if (i >= children_.size()) return nullptr;
    if (auto* t = children_[i]->template GetComponentInChildren<T>(includeInactive)) return t;
  }
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  if (includeInactive) BuildDeferredChildren();
  for (auto& child : builtChildren()) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
void GameObject::GetBuiltComponentsInChildren(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  for (auto& child : builtChildren()) child->GetBuiltComponentsInChildren(out);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
