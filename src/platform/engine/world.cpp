#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/sprite_animator.h"
#include "platform/engine/time.h"

namespace engine {
namespace {
// One line per failing callback: what failed, on which object, and why when the exception says.
void LogFailure(const char* what, Component& c, const char* reason) {
  std::string line = std::string(what) + " failed on \"" + c.gameObject()->PathName() + "\"";
  if (reason) line += std::string(": ") + reason;
  Log::Error(line);
}

// Runs one lifecycle callback; a failure is logged with the object's path and the loop goes on.
template <class F>
void Guarded(const char* what, Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogFailure(what, *c, e.what());
  } catch (...) {
    LogFailure(what, *c, nullptr);
  }
}

template <class T>
void Compact(std::vector<T*>& list) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](T* c) { return c == nullptr || c->IsDestroyed(); }),
             list.end());
}
}  // namespace

World& World::Get() {
  static World world;
  return world;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& root : roots_) {
    if (!root->activeInHierarchy()) continue;
    if (root->name == name) return root.get();
    if (GameObject* found = root->FindDeep(name); found && found->activeInHierarchy()) return found;
  }
  return nullptr;
}

void World::AddRoot(Owner<GameObject> object) { roots_.push_back(std::move(object)); }

Owner<GameObject> World::RemoveRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [object](const Owner<GameObject>& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto keep = *it;
  roots_.erase(it);
  return keep;
}

void World::LoadScene() {
  auto roots = roots_;
  for (auto& root : roots)
    if (!root->persistent()) GameObject::Destroy(root.get());
}

void World::Clear() {
  auto roots = roots_;
  for (auto& root : roots) GameObject::Destroy(root.get());
  routines_.clear();
  startedDuringPass_.clear();
  routinesByOwner_.clear();
  pendingStart_.clear();
  destroyQueue_.clear();
  batchQueue_.clear();
  batchDepth_ = 0;
  updaters_.clear();
  lateUpdaters_.clear();
  updaterDestroyed_ = false;
  buriedObjects_.clear();
}

size_t World::ObjectCount() const {
  size_t count = 0;
  std::vector<const GameObject*> stack;
  for (auto& r : roots_) stack.push_back(r.get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    ++count;
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return count;
}

void World::OnComponentAdded(Component* component) {
  if (batchDepth_ > 0) {
    batchQueue_.push_back(component);
    return;
  }
  if (component->gameObject()->activeInHierarchy()) Awaken(component);
}

void World::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> queue;
  queue.swap(batchQueue_);
  for (Component* c : queue)
    if (!c->IsDestroyed() && !c->awoken_ && c->gameObject()->activeInHierarchy()) Awaken(c);
  // The list keeps its room for the next batch: every template copy is one.
  queue.clear();
  if (batchQueue_.empty()) batchQueue_.swap(queue);
}

void World::Awaken(Component* c) {
  c->awoken_ = true;
  pendingStart_.push_back(Ref<Component>(c));
  if (c->callbacks_ & Component::kUpdate) updaters_.push_back(c);
  if (c->callbacks_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
  Guarded("Awake", c, [c] { c->Awake(); });
  if (!c->IsDestroyed() && c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    Guarded("OnEnable", c, [c] { c->OnEnable(); });
  }
}

void World::RunStart() {
  // Components that are inactive now wait in the list until they first run.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (const Ref<Component>& handle : pending) {
    Component* c = handle.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(handle);
      continue;
    }
    c->started_ = true;
    c->runs_ = true;  // active and enabled, as tested above, and now started
    Guarded("Start", c, [c] { c->Start(); });
  }
}

template <void (Component::*kCallback)(), unsigned kDirect>
void World::RunCallbacks(const char* what, const std::vector<Component*>& list, size_t count) {
  // One try block covers the whole pass and is entered again after a failure, so a component
  // costs only its checks and its call; a failure is logged with the object's path and the pass
  // goes on with the next component. `list` may grow during the pass, so it is read by index.
  size_t i = 0;
  while (i < count) {
    try {
      for (; i < count; ++i) {
        Component* c = list[i];
        if (!c->runs_) continue;
        if (kDirect != 0 && (c->callbacks_ & kDirect))
          static_cast<SpriteAnimator*>(c)->SpriteAnimator::Update();
        else
          (c->*kCallback)();
      }
    } catch (const std::exception& e) {
      LogFailure(what, *list[i], e.what());
      ++i;
    } catch (...) {
      LogFailure(what, *list[i], nullptr);
      ++i;
    }
  }
}

void World::RunUpdate() {
  // Components added during the pass join the list but first run next frame, after Start.
  RunCallbacks<&Component::Update, Component::kAnimatorUpdate>("Update", updaters_, updaters_.size());
}

void World::RunLateUpdate() {
  RunCallbacks<&Component::LateUpdate, 0>("LateUpdate", lateUpdaters_, lateUpdaters_.size());
}

void World::ForEveryComponent(const char* what, const std::function<void(Component&)>& call) {
  // Collected first: a callback may create or destroy objects.
  std::vector<Ref<Component>> everyone;
  std::function<void(GameObject&)> collect = [&](GameObject& object) {
    for (const auto& component : object.components()) everyone.emplace_back(component.get());
    // Parts not built yet hold inert components only, which these calls would not reach.
    for (const auto& child : object.builtChildren()) collect(*child);
  };
  for (const auto& root : std::vector(roots_)) collect(*root);
  for (const Ref<Component>& handle : everyone) {
    Component* c = handle.get();
    if (!c) continue;
    Guarded(what, c, [c, &call] { call(*c); });
  }
}

void World::NotifyApplicationQuit() {
  ForEveryComponent("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void World::NotifyApplicationPause(bool isPaused) {
  ForEveryComponent("OnApplicationPause",
                    [isPaused](Component& c) { c.OnApplicationPause(isPaused); });
}

void World::QueueDestroy(GameObject* object) { destroyQueue_.push_back(object->ref()); }

void World::Bury(Owner<GameObject> object) { buriedObjects_.push_back(std::move(object)); }

void World::RunEndOfFrame() {
  // Destroys queued by the destroyed objects' own end-of-life work run in the same sweep.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const Ref<GameObject>& handle : queue)
      if (GameObject* o = handle.get()) GameObject::Destroy(o);
  }
  // Most frames destroy no component that updates: then both lists are as they were.
  if (updaterDestroyed_) {
    updaterDestroyed_ = false;
    Compact(updaters_);
    Compact(lateUpdaters_);
  }
  // Free memory last: nothing of this frame's call stacks points into it any more.
  buriedObjects_.clear();
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  if (!owner || owner->IsDestroyed() || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("StartCoroutine: the owner is inactive or destroyed");
    return {};
  }
  auto running = std::make_unique<RunningRoutine>(
      RunningRoutine{nextRoutineId_++, Ref<Component>(owner), std::move(routine), owner});
  RoutineHandle handle{running->id};
  // Like a function call, the routine runs at once up to its first wait.
  if (!StepRoutine(*running)) return handle;
  routinesByOwner_[owner].push_back(running.get());
  (inRoutinePass_ ? startedDuringPass_ : routines_).push_back(std::move(running));
  return handle;
}

void World::StopRoutine(RoutineHandle handle) {
  auto drop = [&](RoutineList& list) {
    for (auto& r : list)
      if (r->id == handle.id) r->owner.Reset();  // removed at the next pass
  };
  drop(routines_);
  drop(startedDuringPass_);
}

void World::StopRoutinesOf(const Component* owner) {
  auto found = routinesByOwner_.find(owner);
  if (found == routinesByOwner_.end()) return;
  // The address may be a new component's while routines of a freed one still wait for the
  // next pass to remove them; those have no owner any more either way.
  for (RunningRoutine* r : found->second) r->owner.Reset();
}

void World::Unindex(const RunningRoutine& running) {
  auto found = routinesByOwner_.find(running.ownerKey);
  if (found == routinesByOwner_.end()) return;
  std::erase(found->second, &running);
  if (found->second.empty()) routinesByOwner_.erase(found);
}

bool World::StepRoutine(RunningRoutine& running) {
  Routine::Handle leaf = running.routine.handle();
  while (true) {
    Component* owner = running.owner.get();
    if (!owner) return false;
    if (!leaf) return false;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (leaf.done()) {
      Routine::Handle parent = leaf.promise().parent;
      if (!parent) {
        if (auto e = leaf.promise().exception) {
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& ex) {
            Log::Error("Routine on \"" + owner->gameObject()->PathName() + "\" failed: " + ex.what());
          } catch (...) {
            Log::Error("Routine on \"" + owner->gameObject()->PathName() + "\" failed");
          }
        }
        return false;
      }
      parent.promise().child = {};
      parent.promise().wait = {};
      leaf = parent;
      leaf.resume();
      continue;
    }
    const RoutineWait& wait = leaf.promise().wait;
    bool ready = true;
    switch (wait.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Child:
        break;
      case RoutineWait::Kind::Frame:
        ready = Time::frameCount >= wait.frame;
        break;
      case RoutineWait::Kind::Seconds:
        ready = Time::frameCount >= wait.frame && Time::time + 1e-6 >= wait.until;
        break;
      case RoutineWait::Kind::Until:
        ready = Time::frameCount >= wait.frame && (!wait.condition || wait.condition());
        break;
    }
    if (!ready) return true;
    leaf.promise().wait = {};
    leaf.resume();
  }
}

void World::RunRoutines() {
  inRoutinePass_ = true;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!StepRoutine(*routines_[i])) routines_[i]->owner.Reset();
  }
  inRoutinePass_ = false;
  std::erase_if(routines_, [this](const std::unique_ptr<RunningRoutine>& r) {
    if (r->owner.IsValid() && !r->routine.done()) return false;
    Unindex(*r);
    return true;
  });
  for (auto& r : startedDuringPass_) routines_.push_back(std::move(r));
  startedDuringPass_.clear();
}

}  // namespace engine
