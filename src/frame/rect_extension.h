#pragma once
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Small helpers on objects, texts and colours.
struct RectExtension {
  /// The first descendant named `childName`, depth first, pre-order (a match deep in an earlier
  /// child wins over a later direct child); inactive objects included. Null when none.
  static engine::GameObject* FindAll(const engine::GameObject* transform,
                                     std::string_view childName);

  /// `length` characters from `startIndex`; a negative start counts from the end so that −1 is
  /// the last character but one (start + length of `str` − 1). Characters are Unicode code points
  /// of the UTF-8 text. A range outside the text logs an error and yields the part inside it.
  static std::string SubString(std::string_view str, int startIndex, int length);

  /// Parses an HTML colour code "#RRGGBB" (also "#RGB", "#RGBA", "#RRGGBBAA") into
  /// `changingColor`; returns whether it parsed, leaving `changingColor` unchanged otherwise.
  /// `color` is not used.
  static bool CodeToColor(engine::Color color, engine::Color& changingColor,
                          std::string_view colorCode);
};

}  // namespace dispeller
