#include "frame/gaming_event_manager.h"

#include <algorithm>

#include "frame/easy_logger.h"

namespace dispeller {

GamingEvent* GamingEventManager::Find(std::string_view EventKey) const {
  auto it = EventList.find(EventKey);
  return it == EventList.end() ? nullptr : it->second.get();
}

std::string GamingEventManager::RegisterEvent(const std::string& EventKey, ParamAction action) {
  std::shared_ptr<GamingEvent>& event = EventList[EventKey];
  if (!event) {
    event = std::make_shared<GamingEvent>();
    event->EventKey = EventKey;
  }
  std::string key = std::to_string(++event->ActionKeyCount);
  event->actions.push_back({key, std::move(action)});
  return key;
}

bool GamingEventManager::CancleRegisterEvent(std::string_view EventKey,
                                             std::string_view ActionKey) {
  GamingEvent* event = Find(EventKey);
  if (!event) return false;
  auto it = std::find_if(
      event->actions.begin(), event->actions.end(),
      [&](const GamingEvent::Listener& l) { return !l.cancelled && l.key == ActionKey; });
  if (it == event->actions.end()) return false;
  if (event->sending > 0) {
    // The list is being walked: mark now, drop when the send ends.
    it->cancelled = true;
    ++event->cancelledCount;
  } else {
    event->actions.erase(it);
  }
  return true;
}

int GamingEventManager::SendEvent(std::string_view EventKey, const ParamArgs& args) {
  auto found = EventList.find(EventKey);
  if (found == EventList.end() || found->second->ListenerCount() == 0) return 0;
  // Held so that ClearEvents from inside a listener cannot free the event under this loop.
  std::shared_ptr<GamingEvent> event = found->second;
  ++event->sending;
  int visited = 0;
  size_t count = event->actions.size();  // listeners added during the send wait for the next one
  for (size_t i = 0; i < count; ++i) {
    if (event->actions[i].cancelled) continue;
    ++visited;
    try {
      event->actions[i].action(args);
    } catch (...) {
      EasyLogger::LogErrorWithException("没有执行事件监听：函数出错！" + event->EventKey);
    }
  }
  if (--event->sending == 0 && event->cancelledCount > 0) {
    std::erase_if(event->actions, [](const GamingEvent::Listener& l) { return l.cancelled; });
    event->cancelledCount = 0;
  }
  return visited;
}

void GamingEventManager::ClearEvents() {
  for (auto& [name, event] : EventList)
    if (event->sending > 0) {
      // Still being sent: its remaining listeners must not run.
      for (GamingEvent::Listener& l : event->actions)
        if (!l.cancelled) {
          l.cancelled = true;
          ++event->cancelledCount;
        }
    }
  EventList.clear();
}

}  // namespace dispeller
