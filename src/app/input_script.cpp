/*
 * Turns JSON lines into input events and replays them frame by frame. Load reads the file and
 * hands its text to Parse, which validates each line through ParseEntry and sorts the entries by
 * frame; the first bad line rejects the whole script. Apply walks the entries with a cursor that
 * only moves forward, so it must be called with rising frame numbers, and pushes what is due into
 * the engine's input. A click becomes a screen point only at that moment, by a search through the
 * canvases from the topmost down.
 */
#include "app/input_script.h"

#include "platform/device/atomic_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_renderer.h"

namespace dispeller {
namespace {

using nlohmann::json;
using Kind = ScriptedInput::Kind;

// A target without a slash must equal the object's own name. With a slash it must equal the full
// path or its tail, and the tail must start right after a slash: "Damage/Button1" matches
// "View/Damage/Button1" but not "View/BigDamage/Button1".
bool MatchesTarget(const engine::GameObject& object, const std::string& target) {
  if (target.find('/') == std::string::npos) return object.name == target;
  std::string path = object.PathName();
  // The strict size test comes first because it keeps the index of the character before the tail
  // from wrapping below zero.
  return path == target ||
         (path.size() > target.size() && path.ends_with(target) &&
          path[path.size() - target.size() - 1] == '/');
}

// Pre-order search of the active part of a tree: the first match in sibling order.
engine::GameObject* FindActive(engine::GameObject& object, const std::string& target) {
  // An inactive object ends the search of its whole subtree, so nothing below it can match.
  if (!object.activeInHierarchy()) return nullptr;
  if (MatchesTarget(object, target)) return &object;
  // Children not built yet are inactive: the built ones are all this search can match.
  for (const auto& child : object.builtChildren())
    if (engine::GameObject* found = FindActive(*child, target)) return found;
  return nullptr;
}

// Returns the problem, or nothing on success. The text has no subject because the caller puts the
// entry's type in front, and `out` keeps its value on failure.
std::optional<std::string> ReadNumber(const json& line, const char* key, float& out) {
  if (!line.contains(key) || !line[key].is_number())
    return std::string("needs a number \"") + key + "\"";
  out = line[key].get<float>();
  return std::nullopt;
}

// Fills `entry` from one parsed line and returns the first problem, worded to follow "line N: ".
// On entry `entry.frame` holds the frame of the line before and stays so when the line names none.
// After a problem the entry may be half filled, and Parse drops it.
std::optional<std::string> ParseEntry(const json& line, ScriptedInput& entry) {
  if (!line.is_object()) return "is not a JSON object";
  if (!line.contains("type") || !line["type"].is_string()) return "needs a text \"type\"";
  const std::string type = line["type"].get<std::string>();
  if (line.contains("frame")) {
    if (!line["frame"].is_number_integer() || line["frame"].get<long long>() < 1)
      return "\"frame\" must be a whole number of at least 1";
    entry.frame = line["frame"].get<long long>();
  }
  if (type == "click") {
    entry.kind = Kind::Click;
    if (!line.contains("target") || !line["target"].is_string() ||
        line["target"].get<std::string>().empty())
      return "click needs a text \"target\"";
    entry.target = line["target"].get<std::string>();
  } else if (type == "press" || type == "move" || type == "release") {
    entry.kind = type == "press" ? Kind::Press : type == "move" ? Kind::Move : Kind::Release;
    if (auto e = ReadNumber(line, "x", entry.position.x)) return type + " " + *e;
    if (auto e = ReadNumber(line, "y", entry.position.y)) return type + " " + *e;
    if (line.contains("finger")) {
      // Range-checked before narrowing: a larger number would wrap into some other finger.
      const json& finger = line["finger"];
      // The parser stores non-negative integers as unsigned and negative ones as signed, so each
      // is compared in its own type. A fraction such as 1.5 is neither and leaves this false.
      bool inRange = false;
      if (finger.is_number_unsigned())
        inRange = finger.get<uint64_t>() <= uint64_t{INT_MAX};
      else if (finger.is_number_integer())
        inRange = finger.get<int64_t>() >= 0 && finger.get<int64_t>() <= INT_MAX;
      if (!inRange) return "\"finger\" must be a whole number from 0 to 2147483647";
      entry.finger = finger.get<int>();
    }
  } else if (type == "key") {
    entry.kind = Kind::Key;
    if (!line.contains("key") || !line["key"].is_string() || line["key"].get<std::string>().empty())
      return "key needs a text \"key\"";
    entry.key = line["key"].get<std::string>();
  } else if (type == "button") {
    entry.kind = Kind::Button;
    if (!line.contains("button") || !line["button"].is_string())
      return "button needs a text \"button\"";
    const std::string button = line["button"].get<std::string>();
    if (std::find(std::begin(engine::kPadButtons), std::end(engine::kPadButtons), button) ==
        std::end(engine::kPadButtons))
      return "unknown controller button \"" + button +
             "\" (A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, "
             "DPadUp, DPadDown, DPadLeft, DPadRight)";
    // Gives the button its key name, "A" becoming "Pad A", so Apply can push it just like a
    // keyboard key.
    entry.key = "Pad " + button;
  } else if (type == "axis") {
    entry.kind = Kind::Axis;
    if (!line.contains("axis") || !line["axis"].is_string()) return "axis needs a text \"axis\"";
    entry.axis = line["axis"].get<std::string>();
    if (entry.axis != "LeftX" && entry.axis != "LeftY" && entry.axis != "RightX" &&
        entry.axis != "RightY")
      return "unknown controller axis \"" + entry.axis + "\" (LeftX, LeftY, RightX, RightY)";
    if (auto e = ReadNumber(line, "value", entry.value)) return "axis " + *e;
    if (!(entry.value >= -1 && entry.value <= 1)) return "axis \"value\" must be from -1 to 1";
  } else if (type == "controller") {
    entry.kind = Kind::Controller;
    // A missing or non-text "event" becomes an empty string, which the next check refuses with the
    // same message as a wrong word.
    const std::string event =
        line.contains("event") && line["event"].is_string() ? line["event"].get<std::string>() : "";
    if (event != "added" && event != "removed")
      return "controller needs \"event\": \"added\" or \"removed\"";
    entry.connected = event == "added";
  } else if (type == "quit") {
    entry.kind = Kind::Quit;
  } else if (type == "focus") {
    entry.kind = Kind::Focus;
    if (!line.contains("focused") || !line["focused"].is_boolean())
      return "focus needs a true or false \"focused\"";
    entry.focused = line["focused"].get<bool>();
  } else {
    return "unknown type \"" + type +
           "\" (click, press, move, release, key, button, axis, controller, quit, focus)";
  }
  return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string& error) {
  std::string readError;
  std::optional<std::string> text = platform::ReadWholeFile(file, kMaxFileBytes, readError);
  if (!text) {
    error = "--input: " + readError;
    return std::nullopt;
  }
  auto script = Parse(*text, error);
  if (!script) error = "--input: \"" + file.string() + "\" " + error;
  return script;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  long long frame = 1;
  // Numbers count from 1 and include blank lines, so an error points at the line an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // The carriage return is in the set so that blank lines of a file with Windows line ends are
    // skipped too.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, malformed text yields a discarded value, which is reported below
    // like any other problem.
    json parsed = json::parse(line, nullptr, false);
    ScriptedInput entry;
    entry.frame = frame;
    std::optional<std::string> problem =
        parsed.is_discarded() ? std::optional<std::string>("is not valid JSON")
                              : ParseEntry(parsed, entry);
    if (problem) {
      error = "line " + std::to_string(number) + ": " + *problem;
      return std::nullopt;
    }
    // Carries the frame to the next line. Lines with frame 5, no frame and frame 3 get 5, 5 and 3,
    // and the sort then puts the last one first.
    frame = entry.frame;
    script.entries_.push_back(std::move(entry));
  }
  // The sort must be stable: a press and its release within one frame have to stay in file order.
  std::stable_sort(script.entries_.begin(), script.entries_.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
  return script;
}

// Releases last frame's keys before pushing new ones, so a key scripted on two frames in a row
// goes up and then down again. A quit entry does not cut the frame short; the entries after it in
// the same frame are still applied.
bool InputScript::Apply(long long frame) {
  // Keys pressed by the script are held for one frame, so GetKeyDown sees them exactly once.
  for (const std::string& key : keysToRelease_) engine::Input::PushKey(key, false);
  keysToRelease_.clear();
  bool quit = false;
  for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
    const ScriptedInput& entry = entries_[next_];
    if (entry.frame < frame) continue;  // a frame the run never reached
    // Scripts measure y from the top and the engine from the bottom: with a height of 720, a
    // scripted y of 100 becomes 620.
    const engine::Vector2 bottomLeft{entry.position.x, engine::Screen::height - entry.position.y};
    switch (entry.kind) {
      case Kind::Click: {
        std::optional<engine::Vector2> centre = FindClickTarget(entry.target);
        if (!centre) {
          engine::Log::Error("Input script: no active object \"" + entry.target + "\" to click");
          // This leaves only the switch. The cursor still moves on, so a click without a target is
          // logged once and not tried again on a later frame.
          break;
        }
        // Both halves of a click go in during the same frame, on finger 0.
        engine::Input::PushPointer({engine::PointerAction::Down, 0, *centre});
        engine::Input::PushPointer({engine::PointerAction::Up, 0, *centre});
        break;
      }
      case Kind::Press:
        engine::Input::PushPointer({engine::PointerAction::Down, entry.finger, bottomLeft});
        break;
      case Kind::Move:
        engine::Input::PushPointer({engine::PointerAction::Move, entry.finger, bottomLeft});
        break;
      case Kind::Release:
        engine::Input::PushPointer({engine::PointerAction::Up, entry.finger, bottomLeft});
        break;
      case Kind::Key:
      case Kind::Button:
        engine::Input::PushKey(entry.key, true);
        keysToRelease_.push_back(entry.key);
        break;
      case Kind::Axis:
        // Unlike a key, nothing is queued to undo this on the next frame; a script centres the
        // stick with another entry of value 0.
        engine::Input::PushAxis(entry.axis, entry.value);
        break;
      case Kind::Controller:
        engine::Input::PushControllerEvent(entry.connected);
        break;
      case Kind::Quit:
        quit = true;
        break;
      case Kind::Focus:
        // Only remembered here for focused(); the caller has to act on it.
        focused_ = entry.focused;
        break;
    }
  }
  return quit;
}

namespace {

// Takes the middle of the object's rectangle in its own space, then maps it to the canvas and from
// there to the screen. The order matters, since the canvas mapping expects canvas coordinates.
engine::Vector2 CentreOn(const engine::Canvas& canvas, const engine::GameObject& object) {
  engine::Rect r = object.rect.LocalRect(object.ParentSize());
  engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  return canvas.CanvasToScreen(object.LocalToCanvas().Apply(centre));
}

}  // namespace

engine::GameObject* FindClickObject(const std::string& target, engine::Canvas** canvasOut) {
  std::vector<engine::Canvas*> canvases = engine::CanvasesInDrawOrder();
  // The topmost canvas first: the last drawn is the one the player sees on top.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    engine::GameObject* found = FindActive(*(*it)->gameObject(), target);
    if (!found) continue;
    // Written only on a match, so the caller's pointer is left as it was when nothing is found.
    if (canvasOut) *canvasOut = *it;
    return found;
  }
  return nullptr;
}

std::optional<engine::Vector2> FindClickTarget(const std::string& target) {
  engine::Canvas* canvas = nullptr;
  engine::GameObject* found = FindClickObject(target, &canvas);
  if (!found) return std::nullopt;
  return CentreOn(*canvas, *found);
}

// Starts from a known object, so unlike FindClickTarget it makes no check here that the object is
// active.
std::optional<engine::Vector2> ScreenCentreOf(const engine::GameObject& object) {
  const engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>();
  if (!canvas) return std::nullopt;
  return CentreOn(*canvas, object);
}

}  // namespace dispeller
