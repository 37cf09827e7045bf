#pragma once
#include <cstdint>
#include <string>

#include "frame/update_manager.h"
#include "frame/run_stamp.h"

namespace dispeller {

/// Owns one function of the frame-loop registry's update pass, as `ActiveHandle` owns a scheduler
/// entry: it holds the key ("0", "1", ...), unregisters the function (`RemoveUpdateFunc`) when it
/// is destroyed, reassigned or asked to, and does nothing once the registry's run has ended (the
/// next run hands out the same keys) or the registry is gone. Move-only.
///
///   pulse_ = UpdateFuncHandle::Add(UpdateManager::Instance(), [this] { Pulse(); });
class UpdateFuncHandle {
 public:
  UpdateFuncHandle() = default;
  /// Registers `func` for the update pass of `registry` (`AddUpdateFunc`); empty without one.
  static UpdateFuncHandle Add(UpdateManager* registry, UpdateManager::Func func);
  UpdateFuncHandle(UpdateFuncHandle&& other) noexcept;
  UpdateFuncHandle& operator=(UpdateFuncHandle&& other) noexcept;
  UpdateFuncHandle(const UpdateFuncHandle&) = delete;
  UpdateFuncHandle& operator=(const UpdateFuncHandle&) = delete;
  ~UpdateFuncHandle() { Remove(); }

  /// The key while the handle holds one of the registry's current run; empty otherwise.
  std::string key() const;
  bool IsValid() const { return Registry() != nullptr; }
  explicit operator bool() const { return IsValid(); }

  /// Unregisters the function now (only marked while the pass runs) and empties the handle.
  void Remove();
  /// Empties the handle without unregistering the function.
  void Release();

 private:
  UpdateManager* Registry() const;

  /// The registry and run the key was made in; 0: no key held.
  uint64_t stamp_ = 0;
  /// The key's number (the registry's keys are the decimal texts of a counter).
  uint64_t key_ = 0;
};

}  // namespace dispeller
