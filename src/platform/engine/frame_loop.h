#pragma once
#include <functional>

namespace engine {

/// Drives one frame of the engine. Order within a frame:
///  1. engine time is stamped (+deltaTime) and the frame counter advances;
///  2. work queued by other threads for the main thread runs;
///  3. queued input is applied and pointer events are dispatched;
///  4. new components start; every Update runs; tweens advance; routines resume;
///  5. every LateUpdate runs (after all updates of the frame);
///  6. end-of-frame destroys and callbacks run, then the memory of destroyed objects is freed.
class FrameLoop {
 public:
  static void Step(float deltaTime);
  /// Resets engine time and the frame counter (tests, start-up).
  static void ResetClock();
};

}  // namespace engine
