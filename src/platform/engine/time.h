#pragma once

namespace engine {

/// Engine time: stamped once per frame by the frame loop, never paused.
struct Time {
  /// Seconds of engine time since start, as stamped at the beginning of the current frame.
  static inline double time = 0.0;
  /// Seconds between the previous frame's stamp and this one's (1/fps headless).
  static inline float deltaTime = 0.0f;
  /// Frames begun since start; the first frame is 1.
  static inline long long frameCount = 0;
  /// Seconds of wall-clock time since start; for the FPS readout only.
  static inline double realtimeSinceStartup = 0.0;
};

}  // namespace engine
