#pragma once
#include <string_view>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {

/// Logs that `root` has nothing at `path` (`component` null) or that the object there has no
/// `component`: the content lacks a part the code needs.
void LogMissingPart(const GameObject& root, std::string_view path, const std::type_info* component);

/// The descendant of `root` at `path`, names joined by '/' ("Fitter/Btn_Start"; a single name is
/// a direct child). A missing descendant logs an error naming `root`'s path and `path` and gives
/// null. A null `root` gives null without a line (whoever lost it has reported that already).
inline GameObject* PartAt(const GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  GameObject* part = root->FindPath(path);
  if (!part) LogMissingPart(*root, path, nullptr);
  return part;
}

/// The component `T` on the descendant of `root` at `path`; the same rules, and a descendant
/// without a `T` is logged too.
template <class T>
T* ComponentAt(const GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  GameObject* part = root->FindPath(path);
  T* component = part ? part->GetComponent<T>() : nullptr;
  if (!component) LogMissingPart(*root, path, part ? &typeid(T) : nullptr);
  return component;
}

/// The same for a part a layout may leave out: a missing one gives null without a line.
template <class T>
Ref<T> OptionalComponentRefAt(const GameObject* root, std::string_view path) {
  GameObject* part = root ? root->FindPath(path) : nullptr;
  T* component = part ? part->GetComponent<T>() : nullptr;
  return component ? component->template RefAs<T>() : Ref<T>();
}

/// `ComponentAt` as a handle that turns empty when the component goes.
template <class T>
Ref<T> ComponentRefAt(const GameObject* root, std::string_view path) {
  T* component = ComponentAt<T>(root, path);
  return component ? component->template RefAs<T>() : Ref<T>();
}

}  // namespace engine
