/*
 * Keeps a registration as three values that travel together: the bus's number, the event name and
 * the listener key, where an empty key means nothing is held. Moving empties the source, so a
 * registration has one handle to cancel it.
 */
#include "frame/event_listener_handle.h"

#include <utility>

#include "frame/gaming_event_manager.h"

namespace dispeller {

EventListenerHandle::EventListenerHandle(EventListenerHandle&& other) noexcept
    : bus_(other.bus_), event_(std::move(other.event_)), key_(std::move(other.key_)) {
  other.bus_ = 0;
  other.event_.clear();
  other.key_.clear();
}

EventListenerHandle& EventListenerHandle::operator=(EventListenerHandle&& other) noexcept {
  if (this != &other) {
    Cancel();
    bus_ = other.bus_;
    event_ = std::move(other.event_);
    key_ = std::move(other.key_);
    other.bus_ = 0;
    other.event_.clear();
    other.key_.clear();
  }
  return *this;
}

void EventListenerHandle::Listen(const std::string& eventKey, ParamAction action) {
  Cancel();
  GamingEventManager& bus = GamingEventManager::Instance();
  key_ = bus.RegisterEvent(eventKey, std::move(action));
  event_ = eventKey;
  // Read after `Instance()`, which may just have made the bus; before that the number could be 0.
  bus_ = GamingEventManager::InstanceNumber();
}

void EventListenerHandle::Cancel() {
  // The handle is emptied before the bus is called, so a nested `Cancel` finds no key and returns.
  const uint64_t owner = std::exchange(bus_, 0);
  std::string event = std::move(event_);
  std::string key = std::move(key_);
  event_.clear();
  key_.clear();
  // Never makes a bus just to leave it, nor leaves a newer one.
  if (key.empty() || GamingEventManager::InstanceNumber() != owner) return;
  GamingEventManager::Instance().CancleRegisterEvent(event, key);
}

}  // namespace dispeller
