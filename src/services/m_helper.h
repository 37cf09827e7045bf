#pragma once
#include <functional>

#include "platform/engine/routine.h"

namespace Zelk {

class MHelper {
 public:
  virtual ~MHelper() = default;
  /// A routine that calls `callback` now and then every `interval` seconds of engine time until
  /// it returns true; each try is logged.
  static engine::Routine WaitUntil(std::function<bool()> callback, float interval);
  /// Opens the store page of the app on phones; empty on purpose on the desktop, which has no
  /// store.
  virtual void Apprais() {}
};

}  // namespace Zelk
