#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Easing curves: the standard Penner set. Each maps progress t in [0, 1] to an eased fraction
/// that starts at 0 and ends at 1; Back and Elastic overshoot in between, Bounce rebounds.
/// In* start slowly, Out* end slowly, InOut* do both, symmetric about t = 0.5.
// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// The eased fraction at progress `t`; t is clamped to [0, 1] and the ends are exact
/// (Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 for every curve).
float Evaluate(Ease ease, float t);

/// Every curve with its name as templates write it ("Linear", "OutQuad", "InOutBack"), in
/// declaration order; usable directly as an enumeration binding of the component registry.
const std::vector<std::pair<std::string, Ease>>& EaseNames();
/// Looks a curve up by its exact name; false (and `out` untouched) for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
/// The name of a curve ("OutQuad").
std::string_view EaseName(Ease ease);

}  // namespace engine
