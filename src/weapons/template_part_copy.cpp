/*
 * Rebuilds one part of a template instance from the template's JSON. The path is recorded by
 * walking the parent links from the part up to the root, then followed downwards through the
 * nested "children" arrays, and the node reached is instantiated. The live objects supply only
 * names for the search.
 */
#include "weapons/template_part_copy.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"

namespace dispeller {
namespace {

// The template node of the child called `name` of `node`.
const nlohmann::json* ChildNode(const nlohmann::json& node, const std::string& name) {
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return nullptr;
  // The first child with a matching name wins, so a later sibling of the same name cannot be
  // reached.
  for (const nlohmann::json& child : *children) {
    auto childName = child.find("name");
    if (childName != child.end() && childName->is_string() && *childName == name) return &child;
  }
  return nullptr;
}

}  // namespace

engine::GameObject* CopyTemplatePart(const std::string& templatePath,
                                     const engine::GameObject& root, const engine::GameObject& part,
                                     engine::GameObject* parent) {
  // Names from just below the root down to the part.
  std::vector<const std::string*> names;
  const engine::GameObject* object = &part;
  while (object && object != &root) {
    names.push_back(&object->name.str());
    object = object->parent();
  }
  // Fails when the walk ran past the top without meeting the root, or when the part is the root
  // itself and left no names.
  if (object != &root || names.empty()) {
    EasyLogger::LogError("模板部件复制失败：部件不在模板内 " + templatePath + " " + part.name);
    return nullptr;
  }
  const nlohmann::json* node = engine::Resources::LoadTemplate(templatePath);
  // Names were collected bottom-up, hence the reverse walk: root > A > B is stored as B, A and
  // looked up as A, then B.
  for (auto it = names.rbegin(); node && it != names.rend(); ++it) node = ChildNode(*node, **it);
  if (!node) {
    EasyLogger::LogError("模板部件复制失败：模板中没有该部件 " + templatePath + " " + part.name);
    return nullptr;
  }
  return engine::InstantiateTree(*node, templatePath + "/" + part.name, parent);
}

}  // namespace dispeller
