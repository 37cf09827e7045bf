/*
 * Walks the outermost canvases in draw order and writes a JSON line for each non-empty label on an
 * active object, parents before their children.
 */
#include "app/label_dump.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ui_renderer.h"

namespace dispeller {
namespace {

void WriteLabels(engine::GameObject& object, std::ofstream& out) {
  if (!object.activeInHierarchy()) return;
  if (auto* label = object.GetComponent<engine::Text>()) {
    // Must come before the text is tested and written, so that the file shows the label as this
    // call leaves it.
    label->Localize();
    if (!label->text.empty())
      out << nlohmann::json{{"path", object.PathName()}, {"text", label->text}}.dump() << "\n";
  }
  for (const auto& child : object.children()) WriteLabels(*child, out);
}

}  // namespace

bool WriteShownLabels(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (engine::Canvas* canvas : engine::CanvasesInDrawOrder()) {
    // A nested canvas is listed on its own; its labels are written there.
    engine::GameObject* root = canvas->gameObject();
    // The walk from the outer canvas already descends into this one, so starting here as well
    // would write its labels twice.
    if (root->parent() && root->parent()->GetCanvas()) continue;
    WriteLabels(*root, out);
  }
  return static_cast<bool>(out);
}

}  // namespace dispeller
