/*
 * Both requests are answered by a task queued on the main-thread dispatcher, so initialized_ turns
 * true when that task runs, not when Init returns.
 */
#include "platform/sdk/social_sdk.h"

#include "platform/dispatch/main_thread_dispatcher.h"
#include "platform/engine/log.h"

namespace platform {

SocialSdk& SocialSdk::Instance() {
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Reset() { Instance() = SocialSdk(); }

void SocialSdk::Init(std::function<void()> onInitialized) {
  // Capturing this stays valid across Reset, which assigns over the one static object instead of
  // replacing it.
  MainThreadDispatcher::Instance().Enqueue([this, onInitialized = std::move(onInitialized)] {
    if (!initialized_) engine::Log::Info("Social SDK initialised");
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

void SocialSdk::FetchDeferredAppLink(std::function<void(const AppLinkData&)> onAnswer) {
  if (!initialized_) engine::Log::Error("Social SDK: the deferred app link was asked before Init");
  MainThreadDispatcher::Instance().Enqueue([onAnswer = std::move(onAnswer)] {
    if (onAnswer) onAnswer(AppLinkData{});
  });
}

}  // namespace platform
