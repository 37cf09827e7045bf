/*
 * Checks content by building it: it collects the resource path of each JSON layout and template,
 * instantiates them one after another and counts the error lines the engine logs meanwhile. The
 * log is the channel for results, so a listener is attached around each build and its lines become
 * the report. Component types are registered before the first build, because layouts are built
 * from them. The world is emptied after each path, so one layout's objects are not there when the
 * next is built.
 */
#include "app/layout_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/sdk/test_advert_view.h"

namespace dispeller {
namespace {

namespace fs = std::filesystem;

// Resource paths ("UI/MainView") of the layouts and templates under the root.
std::vector<std::string> LayoutPaths(const fs::path& root) {
  std::vector<std::string> paths;
  auto add = [&](const fs::path& file) {
    // A sprite description such as "hero.sprite.json" has the stem "hero.sprite", whose own
    // extension is ".sprite", so it is skipped.
    if (file.extension() != ".json" || file.stem().extension() == ".sprite") return;
    // The path is made relative to the root with forward slashes: "<root>/UI/MainView.json"
    // becomes "UI/MainView".
    paths.push_back(fs::relative(file, root).replace_extension().generic_string());
  };
  std::error_code ec;
  for (const char* folder : {"UI", "Prefabs", "skill"}) {
    // With the error code overload a missing folder sets `ec` instead of throwing, and the loop is
    // simply not entered.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec)) add(it->path());
  }
  // Root-level canvases and the hero template; the services' configuration is no layout.
  for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && !it->path().filename().string().starts_with("ConfigData"))
      add(it->path());
  // Directory iteration has no guaranteed order; sorting makes the report's order repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

int RunLayoutCheck(const fs::path& assetsRoot, std::ostream& report) {
  engine::Resources::SetRoot(assetsRoot);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  platform::TestAdvertView::Register();  // registered on first use in a run

  const std::vector<std::string> paths = LayoutPaths(assetsRoot);
  int problems = 0;
  for (const std::string& path : paths) {
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
    engine::GameObject* root = engine::Instantiate(path);
    engine::Log::RemoveListener(listener);
    // A build that fails without logging anything still has to count as one problem.
    if (!root && errors.empty()) errors.push_back("cannot be built");
    for (const std::string& error : errors) report << path << ": " << error << "\n";
    problems += static_cast<int>(errors.size());
    engine::World::Get().Clear();
  }
  engine::Resources::ClearCache();

  if (problems == 0) {
    report << "Layout check passed: " << paths.size() << " layouts and templates in "
           << assetsRoot.string() << ", no problems.\n";
    return 0;
  }
  report << "Layout check failed: " << problems << " problem" << (problems == 1 ? "" : "s")
         << " in the layouts and templates in " << assetsRoot.string() << ".\n";
  return 1;
}

}  // namespace dispeller
