#pragma once
#include <string>
#include <vector>

#include "services/ads/m_ad_impl.h"

namespace Zelk {

/// A simulated ad network with the same contract, for running without the mediation SDK. Every
/// draw is a uniform integer in 0..99; 20 or less is a failure. Loads fail or succeed at once,
/// readiness is a fresh draw (a banner is always ready), and a shown advert plays for 2 s, with
/// a tip at each step, then pays a rewarded advert's reward on a successful draw 1 s after it
/// closed.
class MStubAdImpl : public MAdImpl {
 public:
  MStubAdImpl(engine::Component* behaviour, std::string userID);
  ~MStubAdImpl() override;
  /// Logs the user id; the network reports itself ready 1 s later.
  void Start() override;

  void LoadAdImpl(MAdType adType, const std::string& adUnitId) override;
  bool IsAdLoadedImpl(MAdType adType, const std::string& adUnitId) override;
  void HideAdImpl(MAdType adType, const std::string& adUnitId) override;
  void ShowAdImpl(MAdType adType, const std::string& adUnitId) override;
  /// Logs "ADSDKEnableDebug" at error level.
  void EnableDebug() override;

 private:
  static bool FailedDraw();
  void Run(engine::Routine routine);
  engine::Routine InitLater();
  engine::Routine Play(MAdType adType, std::string adUnitId);

  std::string userID_;
  std::vector<engine::RoutineHandle> routines_;
};

}  // namespace Zelk
