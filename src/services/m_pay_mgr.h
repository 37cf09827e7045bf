#pragma once

namespace Zelk {

class MSDKBehaviour;

/// The purchase manager. This game attaches no store, so it only keeps the services component;
/// a store implementation reports to it once one is attached.
class MPayMgr {
 public:
  virtual ~MPayMgr() = default;
  virtual void Init(MSDKBehaviour* behaviour) { _behaviour = behaviour; }

 protected:
  MSDKBehaviour* _behaviour = nullptr;
};

/// The game's purchase manager: grants nothing.
class MyPayMgr : public MPayMgr {};

}  // namespace Zelk
