#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace dispeller {

/// One line of an input script.
struct ScriptedInput {
  enum class Kind { Click, Press, Move, Release, Key, Button, Axis, Controller, Quit, Focus };
  long long frame = 1;
  Kind kind = Kind::Click;
  /// Click: an object name or a path suffix such as "Damage/Button1".
  std::string target;
  /// Press, move, release: logical screen pixels, origin top left.
  engine::Vector2 position;
  /// Press, move, release: the finger (0 unless "finger" is given).
  int finger = 0;
  /// Key: the name as SDL_GetKeyName writes it. Button: the controller key ("Pad A").
  std::string key;
  /// Axis: the controller axis ("LeftX", "LeftY", ...) and its value in −1..1, y up positive.
  std::string axis;
  float value = 0;
  /// Controller: connected (true) or removed (false).
  bool connected = true;
  /// Focus: whether the window has the focus from this frame on ("focused"; losing it stands
  /// for a minimised window or a phone sending the game to the background).
  bool focused = true;
};

/// Scripted input of a headless run (`--input FILE`): one JSON object per line, applied at the
/// start of its frame. Lines without "frame" belong to the frame of the line before.
class InputScript {
 public:
  /// Scripts are written by hand or by tools, a few lines per second of play; a larger file is
  /// not a script.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  /// Reads and validates the whole file (a regular file of at most kMaxFileBytes); none with
  /// `error` naming the line when it is malformed.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
  /// Parses script text (for tests).
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);

  /// Pushes this frame's input into the engine (clicks are resolved against the scene now).
  /// Returns true when the script asks the run to quit at this frame.
  bool Apply(long long frame);

  const std::vector<ScriptedInput>& entries() const { return entries_; }
  /// Whether the script leaves the window focused now (true until a "focus" line says otherwise).
  bool focused() const { return focused_; }

 private:
  std::vector<ScriptedInput> entries_;  // sorted by frame, file order kept within a frame
  size_t next_ = 0;
  std::vector<std::string> keysToRelease_;
  bool focused_ = true;
};

/// The centre of the topmost active object matching `target` (a name or a path suffix), in
/// logical screen pixels with origin bottom left; none when no active object matches.
std::optional<engine::Vector2> FindClickTarget(const std::string& target);
/// The topmost active object matching `target` and, in `canvas` when given, the canvas it was
/// found on; null when no active object matches.
engine::GameObject* FindClickObject(const std::string& target, engine::Canvas** canvas = nullptr);
/// The centre of `object` on screen (logical pixels, origin bottom left), through the canvas it
/// lies on; none outside any canvas.
std::optional<engine::Vector2> ScreenCentreOf(const engine::GameObject& object);

}  // namespace dispeller
