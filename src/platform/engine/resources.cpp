/*
 * Turns resource paths into files under one root and keeps what was loaded in a cache per kind.
 * Each loader looks in its cache first, then resolves the path, reads or decodes the file and
 * stores the outcome, failures included. Pictures and sounds go through the installed device, or
 * become empty placeholders without one. Changing the root empties all the caches, because their
 * keys do not contain the root.
 */
#include "platform/engine/resources.h"

#include <algorithm>
#include <unordered_map>

#include "platform/device/atomic_file.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/render_device.h"
#include "platform/engine/strings.h"

namespace engine {
namespace {
// Looked up by path for every copy of a template and every picture it names: hashed, as the
// paths share long beginnings ("Prefabs/Monster/...") that an ordered search compares again
// and again.
struct Cache {
  std::filesystem::path root = "assets";
  // An empty optional marks a path that already failed, as a null pointer does in the maps below.
  std::unordered_map<std::string, std::optional<std::string>> texts;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> templates;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = platform::ReadWholeFile(file, Resources::kMaxTextBytes, error);
  if (!text) Log::Error("Resource file unusable: " + error);
  return text;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
  TheCache().root = root;
  ClearCache();
}

const std::filesystem::path& Resources::Root() { return TheCache().root; }

namespace {
unsigned cacheGeneration = 0;
}  // namespace

unsigned Resources::CacheGeneration() { return cacheGeneration; }

void Resources::ClearCache() {
  ++cacheGeneration;
  TheCache().texts.clear();
  TheCache().templates.clear();
  TheCache().sprites.clear();
  TheCache().clips.clear();
  Strings::ClearTables();
}

// Extensions are tried in the order given, so the first existing file wins: with both a.csv and
// a.txt present, LoadText reads a.csv. The check for two dots is a plain text search and also
// refuses a name like "a..b".
std::optional<std::filesystem::path> Resources::Resolve(const std::string& path,
                                                        std::initializer_list<const char*> exts) {
  // Resource paths never leave the root: reject absolute paths and parent steps.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos)
    return std::nullopt;
  for (const char* ext : exts) {
    // The extension is appended, not replaced, so a dot already in the name survives: "walk.1"
    // becomes "walk.1.png".
    std::filesystem::path file = Root() / (path + ext);
    // With an error code the check does not throw; a file that cannot be examined counts as
    // absent.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

bool Resources::Exists(const std::string& path) {
  // The empty extension matches a path that already carries its own.
  return Resolve(path, {".csv", ".txt", ".json", ".png", ".ogg", ".wav", ""}).has_value();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto& texts = TheCache().texts;
  if (auto it = texts.find(path); it != texts.end()) return it->second;
  std::optional<std::string> text;
  if (auto file = Resolve(path, {".csv", ".txt", ".json", ""})) text = ReadFile(*file);
  if (!text) Log::Error("Resource not found: text \"" + path + "\"");
  // Failures are stored too, so a missing file is searched for and logged once, and a file added
  // later is noticed only after ClearCache.
  texts[path] = text;
  return text;
}

// The raw pointer is kept alive by the cache alone unless someone shares the tree, so it must not
// be held across ClearCache; use ShareTemplate for that.
const nlohmann::json* Resources::LoadTemplate(const std::string& path) {
  return ShareTemplate(path).get();
}

std::shared_ptr<const nlohmann::json> Resources::ShareTemplate(const std::string& path) {
  auto& templates = TheCache().templates;
  if (auto it = templates.find(path); it != templates.end()) return it->second;
  std::shared_ptr<const nlohmann::json> tree;
  if (auto file = Resolve(path, {".json"})) {
    if (auto text = ReadFile(*file)) {
      // A parse error is caught here and leaves the tree null, so callers see the same result as
      // for a missing template.
      try {
        tree = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
      } catch (const std::exception& e) {
        Log::Error("Resource \"" + path + "\" is not valid JSON: " + e.what());
      }
    }
  } else {
    Log::Error("Resource not found: template \"" + path + "\"");
  }
  templates[path] = tree;
  return tree;
}

// A picture may carry settings beside it in PATH.sprite.json: {"border": [left, bottom, right,
// top]} in pixels, the nine-slice borders of panels and buttons.
static void ApplySpriteSettings(const std::string& path, Sprite& sprite) {
  auto file = Resources::Resolve(path, {".sprite.json"});
  // The settings file is optional, so its absence is not logged and the borders stay as they were.
  if (!file) return;
  std::optional<std::string> text = ReadFile(*file);
  // Parsing without exceptions yields a discarded value on bad JSON, and an unreadable file gives
  // null. Neither is an object, so both reach the malformed message below.
  nlohmann::json settings = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  const nlohmann::json* border = settings.is_object() && settings.contains("border") ? &settings["border"] : nullptr;
  if (!border || !border->is_array() || border->size() != 4 ||
      !std::all_of(border->begin(), border->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
    Log::Error("Picture settings \"" + path + ".sprite.json\" are malformed (expected {\"border\": [l, b, r, t]})");
    // The picture itself stays usable; only its borders are left unset.
    return;
  }
  sprite.borderLeft = (*border)[0].get<float>();
  sprite.borderBottom = (*border)[1].get<float>();
  sprite.borderRight = (*border)[2].get<float>();
  sprite.borderTop = (*border)[3].get<float>();
}

// All callers for a path receive the same Sprite object, so a change made through one is seen by
// the others.
std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  auto& sprites = TheCache().sprites;
  if (auto it = sprites.find(path); it != sprites.end()) return it->second;
  std::shared_ptr<Sprite> sprite;
  auto file = Resolve(path, {".png"});
  if (!file) {
    Log::Error("Resource not found: picture \"" + path + "\"");
  } else if (RenderDevice* device = GetRenderDevice()) {
    sprite = device->LoadSprite(file->string());
    // A device may report failure with a null pointer or with an invalid sprite; both are reduced
    // to null, so callers have one case to test.
    if (!sprite || !sprite->IsValid()) {
      Log::Error("Picture \"" + path + "\" could not be decoded");
      sprite.reset();
    }
  } else {
    // Without a render device (pure logic tests) the picture exists but has no texture.
    sprite = std::make_shared<Sprite>();
  }
  if (sprite) {
    sprite->name = path;
    ApplySpriteSettings(path, *sprite);
  }
  sprites[path] = sprite;
  return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudio(const std::string& path) {
  auto& clips = TheCache().clips;
  if (auto it = clips.find(path); it != clips.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  auto file = Resolve(path, {".ogg", ".wav"});
  if (!file) {
    Log::Error("Resource not found: sound \"" + path + "\"");
  } else if (AudioDevice* device = GetAudioDevice()) {
    clip = device->LoadClip(file->string());
    if (!clip) Log::Error("Sound \"" + path + "\" could not be decoded");
  } else {
    // Without an audio device the clip is an empty object that still gets its name, so a sound
    // that exists can be told from a missing one.
    clip = std::make_shared<AudioClip>();
  }
  if (clip) clip->name = path;
  clips[path] = clip;
  return clip;
}

}  // namespace engine
