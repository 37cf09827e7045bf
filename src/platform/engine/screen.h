#pragma once

namespace engine {

/// The logical screen every screen canvas fills: portrait 1080×1920. Backends scale and
/// letterbox it into the real window.
struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
};

}  // namespace engine
