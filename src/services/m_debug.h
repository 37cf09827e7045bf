#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Zelk {

class MSDKBehaviour;
class MFatId;
class MError;
class MDebugTips;
class MDebugView;
struct DebugMenu;

/// The services' log and test-device helpers. Every log line of the services goes through Log
/// and LogError, which join their values with single spaces (bools as "True"/"False").
class MDebug {
 public:
  template <class... Values>
  static void Log(const Values&... values) {
    Write(false, Join(values...));
  }
  template <class... Values>
  static void LogError(const Values&... values) {
    Write(true, Join(values...));
  }

  /// Creates the tip overlay once; a second call does nothing.
  static void Init(MSDKBehaviour* behaviour);
  static bool IsInit() { return initialised_; }
  /// Logs "ShowTip:" and the text, then shows it on the overlay for 2 s.
  static void ShowTip(const std::string& text);
  /// The same for an error's text, logged at error level.
  static void ShowTip(const MError& error);
  /// The overlay; none before Init.
  static MDebugTips* Tips();

  /// Creates the debug menu once; a second call does nothing.
  static void InitDebugMenu(MSDKBehaviour* behaviour);
  static bool HasDebugMenu() { return menuCreated_; }
  /// The menu view; none until created.
  static MDebugView* View();
  /// Entries in registration order; buttons are built from it at the menu's first opening.
  static std::vector<DebugMenu>& MenuList();
  static void RegistDebugMenu(std::vector<DebugMenu> menus);

  /// True in a development build; otherwise true when any id of `device` is one of the
  /// configured test-device ids (none configured: false).
  static bool IsTestDevice(const MFatId& device);

  /// Forgets the overlay and menu state (a new services start in tests).
  static void Reset();

  /// Longest line the services write; a longer one is cut (on a character boundary) and says how
  /// much was left out, so no value can flood the log.
  static constexpr size_t kMaxLineBytes = 4096;
  static std::string Bounded(const std::string& text);

  template <class... Values>
  static std::string Join(const Values&... values) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " "), first = false, Put(out, values)), ...);
    return out.str();
  }

 private:
  template <class T>
  static void Put(std::ostringstream& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out << (value ? "True" : "False");
    } else {
      out << value;
    }
  }
  static void Write(bool error, const std::string& text);

  static inline bool initialised_ = false;
  static inline bool menuCreated_ = false;
};

}  // namespace Zelk
