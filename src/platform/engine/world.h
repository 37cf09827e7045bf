#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "platform/engine/owner.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Component;
class GameObject;

/// The scene: root objects, the component lifecycle, routines and end-of-frame work.
/// One per program (`World::Get()`); the frame loop drives it.
class World {
 public:
  static World& Get();

  const std::vector<Owner<GameObject>>& roots() const { return roots_; }
  /// First active object with this name, searching every root depth first.
  GameObject* Find(std::string_view name) const;

  /// Destroys every root that was not kept with DontDestroyOnLoad.
  void LoadScene();
  /// Destroys everything, persistent roots included, and frees the memory (tests, shutdown).
  void Clear();

  // Frame passes, called by the frame loop in this order.
  void RunStart();
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  /// Destroys what was queued for the end of the frame, then frees the memory of everything
  /// destroyed during the frame.
  void RunEndOfFrame();

  /// Tells every component of every object, active or not, that the program ends.
  void NotifyApplicationQuit();
  /// Tells every component of every object, active or not, that the application was paused
  /// (true) or resumed (false).
  void NotifyApplicationPause(bool isPaused);

  /// While a batch is open, new components are not awoken; closing the outermost batch awakes and
  /// enables them in creation order (templates bind their references first).
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  size_t RoutineCount() const { return routines_.size(); }

  size_t ObjectCount() const;

 private:
  friend class GameObject;
  friend class Component;
  struct RunningRoutine {
    long long id;
    Ref<Component> owner;
    Routine routine;
    const Component* ownerKey;  // the owner's address, for the index by owner
  };
  using RoutineList = std::vector<std::unique_ptr<RunningRoutine>>;

  void ForEveryComponent(const char* what, const std::function<void(Component&)>& call);
  /// Calls `callback` on the first `count` components of `list` that are started and active.
  /// (The callback is a template argument, so that each pass makes a plain virtual call;
  /// components with the `kDirect` callback bit are sprite animators, stepped inline.)
  template <void (Component::*kCallback)(), unsigned kDirect>
  void RunCallbacks(const char* what, const std::vector<Component*>& list, size_t count);
  void AddRoot(Owner<GameObject> object);
  Owner<GameObject> RemoveRoot(GameObject* object);
  void OnComponentAdded(Component* component);
  void Awaken(Component* component);
  void Bury(Owner<GameObject> object);
  void QueueDestroy(GameObject* object);
  /// Steps one routine as far as it can go this frame; false when it has finished.
  bool StepRoutine(RunningRoutine& running);
  void Unindex(const RunningRoutine& running);

  std::vector<Owner<GameObject>> roots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  /// A component with an update callback was destroyed since the lists were last compacted.
  bool updaterDestroyed_ = false;
  std::vector<Component*> batchQueue_;
  int batchDepth_ = 0;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Owner<GameObject>> buriedObjects_;
  RoutineList routines_;
  RoutineList startedDuringPass_;
  /// Routines not yet removed by their owner's address: stopping a component's routines (every
  /// destroyed or deactivated component does) looks at its own routines only.
  std::unordered_map<const Component*, std::vector<RunningRoutine*>> routinesByOwner_;
  bool inRoutinePass_ = false;
  long long nextRoutineId_ = 1;
};

}  // namespace engine
