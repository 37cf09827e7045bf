#pragma once
#include <functional>
#include <string>

namespace platform {

/// Stand-in for the social SDK: initialisation and the deferred app link. Nothing leaves the
/// machine; the app link is always empty. Answers come on the main thread in a later frame
/// (through the main-thread dispatcher), as the real SDK's do.
class SocialSdk {
 public:
  /// The deferred app link of the install; empty when the install came from no link.
  struct AppLinkData {
    std::string targetUrl;
    std::string ref;
  };

  static SocialSdk& Instance();
  /// Forgets the state; for tests.
  static void Reset();

  /// Starts the SDK; `onInitialized` runs once it is ready. A second call only adds the callback.
  void Init(std::function<void()> onInitialized);
  bool IsInitialized() const { return initialized_; }
  /// Asks for the deferred app link; refused (answered with an empty link) before Init.
  void FetchDeferredAppLink(std::function<void(const AppLinkData&)> onAnswer);

 private:
  bool initialized_ = false;
};

}  // namespace platform
