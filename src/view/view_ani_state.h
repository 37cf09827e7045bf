#pragma once
#include <cstdint>

namespace dispeller {

/// Where a view is in its animated opening or closing; plain opening and closing leave it alone.
enum class ViewAniState : int32_t {
  none = 0,
  opening = 1,
  open = 2,
  closing = 3,
  close = 4,
};

}  // namespace dispeller
