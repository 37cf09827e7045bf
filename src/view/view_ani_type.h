#pragma once
#include <cstdint>

namespace dispeller {

/// How a view slides or fades in and out. `ChainDown` opens and `ChainUp` closes the sliding
/// panels; the other kinds work the same way both ways.
enum class ViewAniType : int32_t {
  none = 0,
  Normal = 1,
  NormalLate = 2,
  Fade = 3,
  FadeDark = 4,
  ChainDown = 5,
  ChainUp = 6,
};

}  // namespace dispeller
