#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Sprite;
class AudioClip;

/// Content loaded by resource path ("Data/monster", "UI/MainView", "character/dispeller/walk_1",
/// "Audio/MainBGM"), resolved under one root folder by kind and cached for the life of the
/// program. A missing resource logs one error naming the path and returns an empty result.
class Resources {
 public:
  /// The largest text, table, layout or template the program reads: the shipped ones are a few
  /// tens of kilobytes; anything far larger is damaged and is refused with an error line.
  static constexpr size_t kMaxTextBytes = 8u << 20;

  /// Sets the root folder and forgets every cached item.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  /// Text resource: the first of PATH.csv, PATH.txt, PATH.json, PATH that exists.
  static std::optional<std::string> LoadText(const std::string& path);
  /// Layout or template: PATH.json parsed as a JSON object tree.
  static const nlohmann::json* LoadTemplate(const std::string& path);
  /// The same tree, kept alive by the caller after the cache forgets it (null when missing).
  static std::shared_ptr<const nlohmann::json> ShareTemplate(const std::string& path);
  /// Picture: PATH.png decoded by the backend.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  /// Sound: PATH.ogg or PATH.wav, decoded by the audio device.
  static std::shared_ptr<AudioClip> LoadAudio(const std::string& path);

  /// Whether a resource of any kind exists at the path (no error is logged).
  static bool Exists(const std::string& path);
  /// The file a path resolves to for the given extensions, if any.
  static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                      std::initializer_list<const char*> exts);
  static void ClearCache();
  /// Counts the `ClearCache` calls, so that what is derived from cached resources can tell
  /// when it has gone stale.
  static unsigned CacheGeneration();
};

}  // namespace engine
