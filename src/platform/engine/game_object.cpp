#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"

namespace engine {

GameObject::GameObject(SceneName objectName, bool active)
    : activeSelf_(active), activeInHierarchy_(active), name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(SceneName name, GameObject* parent) {
  auto object = MakeOwned<GameObject>(std::move(name));
  GameObject* raw = object.get();
  if (parent) {
    if (parent->IsDestroyed()) {
      Log::Error("GameObject::Create: parent \"" + parent->name + "\" is destroyed");
      return nullptr;
    }
    parent->BuildDeferredChildren();
    object->parent_ = parent;
    object->activeInHierarchy_ = parent->activeInHierarchy_;
    object->layer = parent->layer;  // children start on their parent's layer, as in a prefab
    object->siblingHint_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(std::move(object));
  } else {
    World::Get().AddRoot(std::move(object));
  }
  return raw;
}

Owner<GameObject> GameObject::shared_from_this() const {
  // The count of owners is kept in the object itself, so no owner list needs a search.
  if (owners_ == 0) return nullptr;
  return Owner<GameObject>(const_cast<GameObject*>(this));
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed) {
    // Every component's flag first: a callback below may fail and leave the loop early.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshRuns(now);
    World& world = World::Get();
    // A callback may add components, which the list only ever gains at its end: those present
    // now are the first `count`, read by index as the list may grow meanwhile.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components_[i].get();
      if (c->IsDestroyed()) continue;
      if (now) {
        if (!c->awoken_) {
          if (world.batchDepth_ == 0) world.Awaken(c);
        } else if (c->enabled_ && !c->enabledNotified_) {
          c->enabledNotified_ = true;
          c->OnEnable();
        }
      } else {
        world.StopRoutinesOf(c);
        if (c->enabledNotified_) {
          c->enabledNotified_ = false;
          c->OnDisable();
        }
      }
    }
  }
  // After this object's own components, as when the children were there from the start.
  if (activeInHierarchy_ && deferred() && deferred()->WakesWithParent()) BuildDeferredChildren();
  if (!changed) {
    // No callback ran here and none runs below (the children keep their state too), so the
    // list stays as it is and needs no copy: re-parenting a large subtree stays cheap.
    builtChildren();
    for (size_t i = 0; i < children_.size(); ++i)
      if (GameObject* child = children_[i].get(); child && !child->IsDestroyed())
        child->RefreshActive(activeInHierarchy_);
    return;
  }
  auto children = builtChildren();
  for (auto& child : children)
    if (!child->IsDestroyed()) child->RefreshActive(activeInHierarchy_);
}

void GameObject::BuildDeferredNow() const {
  // Taken first: building adds children, which must not build again.
  SharedDeferredChildren waiting = std::move(*children_.head());
  if (IsDestroyed()) return;
  GameObject& self = *const_cast<GameObject*>(this);
  waiting->Build(self);
  if (DeferredChildrenBuilt) DeferredChildrenBuilt(self);
}

void GameObject::CloseHoles() const {
  holes_ = false;
  // Read once: the list's count sits in its block, which the stores below could alias.
  Owner<GameObject>* const children = children_.data();
  const size_t count = children_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!children[i]) continue;
    children[i]->siblingHint_ = static_cast<uint32_t>(kept);
    if (kept != i) children[kept] = std::move(children[i]);
    ++kept;
  }
  children_.resize(kept);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

size_t GameObject::PlaceAmongSiblings() const {
  parent_->BuildDeferredChildren();
  return PlaceInParentList();
}

size_t GameObject::PlaceInParentList() const {
  // Empty places stay: closing them here would shift the list once per detached child.
  const auto& siblings = parent_->children_;
  const size_t count = siblings.size();
  if (count == 0) return 0;
  // Siblings removed before this object since it took its place moved it towards the front,
  // so the search goes down from there first, then up.
  const size_t start = std::min<size_t>(siblingHint_, count - 1);
  for (size_t i = start + 1; i-- > 0;)
    if (siblings[i].get() == this) return i;
  for (size_t i = start + 1; i < count; ++i)
    if (siblings[i].get() == this) return i;
  return count;
}

void GameObject::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const size_t place = PlaceAmongSiblings();
  if (place < siblings.size()) {
    siblings[place].reset();  // the caller holds this object
    parent_->holes_ = true;
  }
  parent_ = nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
  if (IsDestroyed() || newParent == parent_) {
    if (newParent == parent_) SetAsLastSibling();
    return;
  }
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("GameObject::SetParent: \"" + name + "\" cannot become its own descendant");
      return;
    }
  Owner<GameObject> self = shared_from_this();
  if (parent_) {
    DetachFromParent();
  } else {
    World::Get().RemoveRoot(this);
  }
  if (newParent) {
    newParent->BuildDeferredChildren();
    parent_ = newParent;
    siblingHint_ = static_cast<uint32_t>(newParent->children_.size());
    newParent->children_.push_back(self);
  } else {
    World::Get().AddRoot(self);
  }
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
  if (parent_) {
    parent_->builtChildren();
    const size_t place = PlaceAmongSiblings();
    return place < parent_->children_.size() ? static_cast<int>(place) : 0;
  }
  const auto& roots = World::Get().roots();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  parent_->BuildDeferredChildren();
  parent_->builtChildren();
  auto& siblings = parent_->children_;
  int current = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (index == current) return;
  auto self = siblings[current];
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, self);
  siblingHint_ = static_cast<uint32_t>(index);
}

void GameObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::MoveWithinFront(GameObject& parent, const std::vector<GameObject*>& items) {
  auto& siblings = parent.children_;
  const size_t front = items.size();
  const size_t count = siblings.size();
  if (front > count) return false;
  // The items end up first in reverse: the sibling at place p must be the item at front − 1 − p.
  // Those that differ are marked with their place (`frontMove_` is -1 at rest); a null, stray
  // or repeated item among them needs the general way.
  static thread_local std::vector<uint32_t> differingPlaces;
  if (differingPlaces.size() < front) differingPlaces.resize(front);
  uint32_t* const differing = differingPlaces.data();
  size_t differ = 0;
  bool plain = true;
  GameObject* const* wanted = items.data() + front;  // walks the items backwards
  const Owner<GameObject>* sibling = siblings.data();
  for (size_t place = 0; place < front; ++place) {
    GameObject* item = *--wanted;
    if (sibling[place].get() == item) continue;
    if (!item || item->parent_ != &parent || item->frontMove_ >= 0) {
      plain = false;
      break;
    }
    item->frontMove_ = static_cast<int>(place);
    differing[differ++] = static_cast<uint32_t>(place);
  }
  // Siblings that are no items leave the front, and as many marked items must arrive from
  // behind it; fewer arrive when a marked item also stands at a matching place (a repeat).
  size_t leaving = 0;
  if (plain) {
    for (size_t d = 0; d < differ; ++d)
      if (sibling[differing[d]]->frontMove_ < 0) ++leaving;
    size_t arriving = 0;
    if (leaving > 0)
      for (size_t at = front; at < count; ++at)
        if (sibling[at]->frontMove_ >= 0) ++arriving;
    plain = arriving == leaving;
  }
  if (!plain) {
    for (size_t d = 0; d < differ; ++d) items[front - 1 - differing[d]]->frontMove_ = -1;
    return false;
  }
  // Every child taken out goes here first; all of them are empty again by the end.
  static thread_local std::vector<Owner<GameObject>> movingChildren;
  if (movingChildren.size() < differ + leaving) movingChildren.resize(differ + leaving);
  Owner<GameObject>* const moving = movingChildren.data();
  size_t taken = 0;
  // Every place written below is empty by then, so swapping in is moving in without a release.
  for (size_t d = 0; d < differ; ++d) moving[taken++].swap(siblings[differing[d]]);
  if (leaving > 0) {
    // Behind the front the arriving items are taken out and the others close up towards the
    // end, which leaves room right behind the front for the leaving ones.
    size_t write = count;
    for (size_t at = count; at-- > front;) {
      if (siblings[at]->frontMove_ >= 0) {
        moving[taken++].swap(siblings[at]);
      } else if (--write != at) {
        siblings[write].swap(siblings[at]);
        siblings[write]->siblingHint_ = static_cast<uint32_t>(write);
      }
    }
  }
  // The leaving ones were taken in their order, so they keep it behind the front.
  size_t behind = front;
  for (size_t t = 0; t < taken; ++t)
    siblings[TakeMarkedPlace(*moving[t], behind)].swap(moving[t]);
  return true;
}

void GameObject::MoveToFrontInTurn(const std::vector<GameObject*>& items) {
  // Batch the items of the first item's parent; any under another parent move one by one (moves
  // under different parents do not affect each other).
  GameObject* parent = nullptr;
  for (GameObject* item : items)
    if (item && item->parent_) {
      parent = item->parent_;
      break;
    }
  if (!parent) return;
  // Deferred children first, and no empty places: the passes below read every sibling.
  parent->BuildDeferredChildren();
  parent->builtChildren();
  if (MoveWithinFront(*parent, items)) return;
  // The last move of an item decides its place: walking the moves backwards, each item met for
  // the first time takes the next place from the front (`frontMove_` is -1 at rest).
  int placed = 0;
  bool strays = false;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    GameObject* item = *it;
    if (!item) continue;
    if (item->parent_ != parent)
      strays = true;
    else if (item->frontMove_ < 0)
      item->frontMove_ = placed++;
  }
  if (strays)
    for (GameObject* item : items)
      if (item && item->parent_ != parent) item->SetAsFirstSibling();

  auto& siblings = parent->children_;
  const size_t front = static_cast<size_t>(placed);
  // Usually the items already fill the front and only a few changed places since the last
  // frame: then just those are swapped round and everything else stays where it is.
  static thread_local std::vector<size_t> misplaced;
  misplaced.clear();
  size_t checked = 0;
  if (front <= siblings.size())
    for (; checked < front; ++checked) {
      GameObject* child = siblings[checked].get();
      if (child->frontMove_ < 0) break;  // a sibling that is no item: the slow way
      if (static_cast<size_t>(child->frontMove_) != checked)
        misplaced.push_back(checked);
      else
        child->frontMove_ = -1;
    }
  if (checked == front) {
    static thread_local std::vector<Owner<GameObject>> moving;
    moving.clear();
    for (size_t at : misplaced) moving.push_back(std::move(siblings[at]));
    for (auto& child : moving) {
      const size_t place = static_cast<size_t>(child->frontMove_);
      child->frontMove_ = -1;
      child->siblingHint_ = static_cast<uint32_t>(place);
      siblings[place] = std::move(child);
    }
    moving.clear();
    return;
  }
  // The items that were already in place were set to rest above; they keep their place.
  for (size_t at = 0; at < checked; ++at)
    if (siblings[at]->frontMove_ < 0) siblings[at]->frontMove_ = static_cast<int>(at);
  static thread_local std::vector<Owner<GameObject>> reordered;
  reordered.clear();
  reordered.resize(siblings.size());
  size_t behind = front;
  for (auto& child : siblings) {
    if (child->frontMove_ >= 0) {
      const size_t place = static_cast<size_t>(child->frontMove_);
      child->frontMove_ = -1;
      child->siblingHint_ = static_cast<uint32_t>(place);
      reordered[place] = std::move(child);
    } else {
      child->siblingHint_ = static_cast<uint32_t>(behind);
      reordered[behind++] = std::move(child);
    }
  }
  siblings.swap(reordered);
  reordered.clear();
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  if (deferred() && deferred()->Holds(childName, false)) BuildDeferredChildren();
  for (auto& c : builtChildren())
    if (c->name == childName) return c.get();
  return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* node = this;
  while (node && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    node = node->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node == this ? nullptr : node);
}

GameObject* GameObject::FindDeep(std::string_view childName) const {
  if (deferred() && deferred()->Holds(childName, true)) BuildDeferredChildren();
  for (auto& c : builtChildren()) {
    if (c->name == childName) return c.get();
    if (GameObject* found = c->FindDeep(childName)) return found;
  }
  return nullptr;
}

std::string GameObject::PathName() const {
  return parent_ ? parent_->PathName() + "/" + name : name.str();
}

Component* GameObject::AddComponentInstance(Owner<Component> component) {
  if (IsDestroyed()) {
    Log::Error("AddComponent on destroyed object \"" + name + "\"");
    return nullptr;
  }
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->RefreshRuns(activeInHierarchy_);
  if (raw->AsCanvas()) hasCanvas_ = true;
  components_.push_back(std::move(component));
  World::Get().OnComponentAdded(raw);
  return raw;
}

Vector2 GameObject::ParentSize() const {
  if (parent_) return parent_->Size();
  return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

Vector2 GameObject::Size() const {
  // A root screen canvas always covers the logical screen.
  if (const Canvas* canvas = OwnCanvas(); canvas && canvas->renderMode == RenderMode::ScreenSpace &&
      (!parent_ || !parent_->GetCanvas()))
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  return rect.SizeIn(ParentSize());
}

Affine2 GameObject::LocalToCanvas() const {
  // A canvas is the origin of its own space.
  if (OwnCanvas() || !parent_) return Affine2{};
  return parent_->LocalToCanvas() * rect.LocalToParent(parent_->Size(), parent_->rect.pivot);
}

Canvas* GameObject::GetCanvas() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (Canvas* canvas = o->OwnCanvas()) return canvas;
  return nullptr;
}

Canvas* GameObject::LastCanvas() const {
  for (auto it = components_.rbegin(); it != components_.rend(); ++it)
    if (Canvas* canvas = (*it)->AsCanvas()) return canvas->IsDestroyed() ? nullptr : canvas;
  return nullptr;
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  World& world = World::Get();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    world.StopRoutinesOf(c.get());
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->MarkItemDestroyed();
    c->runs_ = false;
    if (c->callbacks_ & (Component::kUpdate | Component::kLateUpdate)) world.updaterDestroyed_ = true;
  }
  MarkItemDestroyed();
  if (SharedDeferredChildren* waiting = children_.head()) waiting->reset();  // never built
  auto children = builtChildren();
  for (auto& child : children) child->MarkDestroyed();
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  World& world = World::Get();
  Owner<GameObject> keep = object->shared_from_this();
  if (object->parent_) {
    object->DetachFromParent();
  } else {
    world.RemoveRoot(object);
  }
  object->MarkDestroyed();
  world.Bury(std::move(keep));
}

void GameObject::DestroyAtEndOfFrame(GameObject* object) {
  if (object && !object->IsDestroyed()) World::Get().QueueDestroy(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Error("DontDestroyOnLoad only keeps root objects: \"" + object->name + "\"");
    return;
  }
  object->persistent_ = true;
}

}  // namespace engine
