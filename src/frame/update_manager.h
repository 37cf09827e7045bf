#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/singleton_mono.h"

namespace dispeller {

/// The frame-loop registry: plain functions registered under a text key and called every frame
/// in the update pass (`Update`) or the late pass (`LateUpdate`, after every update of the frame),
/// one-shot delayed actions on engine time, and the frame-number prefix of log lines.
///
/// Functions may add and remove functions, themselves included, while a pass runs: additions wait
/// in a pending list and first run in the next frame's pass; removals during the pass only mark
/// the entry, which is skipped if not yet visited and dropped when the pass ends.
class UpdateManager : public SingletonMono<UpdateManager> {
 public:
  using Func = std::function<void()>;

  /// Registers the frame counter as the first update function, key "0".
  UpdateManager();

  /// Number of update passes run since the registry was made; advanced by the frame counter.
  int64_t FrameTimeCount = 0;
  /// `FrameTimeCount` when the last log prefix was made.
  int64_t LastOutFrameTime = 0;

  /// Registers `func` for the update pass; returns its key ("0", "1", ... shared by both passes).
  std::string AddUpdateFunc(Func func);
  /// Unregisters an update function. A key registered during the running pass is dropped with a
  /// notice (it never ran); an unknown or empty key is ignored.
  void RemoveUpdateFunc(std::string_view key);
  std::string AddLateUpdateFunc(Func func);
  void RemoveLateUpdateFunc(std::string_view key);

  /// Runs `action` once, in the first update pass whose engine time is strictly greater than the
  /// engine time of this call plus `delayTime` seconds, so never in the calling frame. Runs while
  /// the game clock is paused. Cannot be cancelled.
  void LateDo(Func action, float delayTime);
  /// Runs `action` once, in the first late pass whose engine time is at least the engine time of
  /// this call plus `delayTime`. With delay 0 from outside the late pass that is this frame's late
  /// pass; from inside the late pass, the next frame's.
  void LateDoEndOfFrame(Func action, float delayTime);

  /// End of a run: drops every update function, registered and pending, restarts the keys at "0"
  /// and registers the frame counter again. The late table is kept (its users are one-shots).
  void OnGameEnd();
  /// Counts the runs (`OnGameEnd` calls): a key names a function only in the run it was made in
  /// (`UpdateFuncHandle` relies on this).
  uint64_t RunNumber() const { return runNumber_; }

  /// Log prefix: four spaces for further lines of the frame that logged last, " - " for the first
  /// line of the frame right after it, " = " after one or more frames without log lines.
  std::string_view UniqueFrameTime();

  /// The two passes; the engine calls them through Update and LateUpdate.
  void RunUpdatePass() { RunPass(update_, "没有执行更新：更新函数出错！"); }
  void RunLatePass() { RunPass(late_, "没有执行 late 更新：更新函数出错！"); }
  void Update() override { RunUpdatePass(); }
  void LateUpdate() override { RunLatePass(); }

  /// Live functions of each pass (registered and pending, minus those removed in the pass).
  size_t UpdateFuncCount() const { return update_.Count(); }
  size_t LateUpdateFuncCount() const { return late_.Count(); }

 private:
  struct Slot {
    std::string key;
    Func func;
    bool invalid = false;  // removed while its pass runs; dropped when the pass ends
  };
  struct Table {
    std::vector<Slot> funcs;    // registration order
    std::vector<Slot> pending;  // added while the pass runs
    bool running = false;
    size_t invalidCount = 0;
    size_t Count() const { return funcs.size() - invalidCount + pending.size(); }
  };

  std::string NextKey() { return std::to_string(keyStart_++); }
  void Register(Table& table, std::string key, Func func);
  /// Marks or removes `key` in the table's registered functions; false when not there.
  bool RemoveRegistered(Table& table, std::string_view key);
  bool RemovePending(Table& table, std::string_view key);
  void RunPass(Table& table, const char* failureText);
  void AddFrameCounter();

  Table update_;
  Table late_;
  int64_t keyStart_ = 0;
  uint64_t runNumber_ = 0;
};

}  // namespace dispeller
