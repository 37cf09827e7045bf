#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/gaming_event.h"
#include "frame/lazy_singleton.h"
#include "frame/param_action.h"

namespace dispeller {

/// The text-keyed event bus. Events of the program: "GameOver" [won, fake death?], "GameEnd"
/// [retry, won], "LevelUp" [level before, surplus experience], "GetHurt" [monster],
/// "ShieldBroken" [], "AppQuit" [].
///
/// Listeners run synchronously inside `SendEvent`, in registration order. A listener cancelled
/// while the event is being sent does not run if not yet visited; one registered meanwhile first
/// runs at the next send.
class GamingEventManager : public LazySingleton<GamingEventManager> {
 public:
  /// Events by name; kept when their last listener goes.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, std::shared_ptr<GamingEvent>, NameHash, std::equal_to<>>
      EventList;

  /// Adds a listener (making the event on first registration); returns the listener key.
  std::string RegisterEvent(const std::string& EventKey, ParamAction action);
  /// False when the event or the listener does not exist; true when the listener was removed.
  bool CancleRegisterEvent(std::string_view EventKey, std::string_view ActionKey);
  /// Calls the listeners with `args`; a listener that throws is logged and the others still run.
  /// Returns the number of listeners called (those that threw included), 0 when none exists.
  int SendEvent(std::string_view EventKey, const ParamArgs& args = {});
  /// Forgets every event and listener.
  void ClearEvents();

 private:
  friend class LazySingleton<GamingEventManager>;
  GamingEventManager() = default;
  GamingEvent* Find(std::string_view EventKey) const;
};

}  // namespace dispeller
