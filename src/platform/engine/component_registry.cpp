#include "platform/engine/component_registry.h"

#include <climits>
#include <cmath>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

using nlohmann::json;

GameObject* BindContext::ResolvePath(const std::string& path) const {
  if (path.empty() || path == ".") return root_;
  return root_ ? root_->FindPath(path) : nullptr;
}

void BindContext::RunDeferred() {
  for (auto& action : deferred_) action();
  deferred_.clear();
}

void BindContext::Error(const std::string& object, const std::string& field,
                        const std::string& what) const {
  ++errors_;
  if (quiet_) return;
  Log::Error("Template \"" + *source_ + "\", object \"" + object + "\", field \"" + field +
             "\": " + what);
}

namespace {
// A JSON number as a float; false for what is no number or does not fit a float.
bool ToFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  const float value = j.get<float>();
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace

bool ReadValue(const json& j, float& out) { return ToFloat(j, out); }
bool ReadValue(const json& j, int& out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                             : j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
    return false;
  out = j.get<int>();
  return true;
}
bool ReadValue(const json& j, unsigned& out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned() ? j.get<uint64_t>() > UINT_MAX
                             : j.get<int64_t>() < 0 || j.get<int64_t>() > UINT_MAX)
    return false;
  out = static_cast<unsigned>(j.get<int64_t>());
  return true;
}
bool ReadValue(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool ReadValue(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
bool ReadValue(const json& j, Vector2& out) {
  Vector2 v;
  if (!j.is_array() || j.size() != 2 || !ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) return false;
  out = v;
  return true;
}
bool ReadValue(const json& j, Vector3& out) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  Vector3 v{0, 0, 0};
  if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y) || (j.size() == 3 && !ToFloat(j[2], v.z)))
    return false;
  out = v;
  return true;
}
bool ReadValue(const json& j, Rect& out) {
  Rect r;
  if (!j.is_array() || j.size() != 4 || !ToFloat(j[0], r.x) || !ToFloat(j[1], r.y) ||
      !ToFloat(j[2], r.width) || !ToFloat(j[3], r.height))
    return false;
  out = r;
  return true;
}

bool ParseHtmlColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  auto hex = [&](size_t i, float& value) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = text[k];
      int d = (ch >= '0' && ch <= '9') ? ch - '0'
              : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                         : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    value = static_cast<float>(v) / 255.0f;
    return true;
  };
  Color c;
  if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
  c.a = 1;
  if (text.size() == 9 && !hex(7, c.a)) return false;
  out = c;
  return true;
}

bool ReadValue(const json& j, Color& out) {
  if (j.is_string()) return ParseHtmlColor(j.get<std::string>(), out);
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  Color c;
  c.a = 1.0f;
  if (!ToFloat(j[0], c.r) || !ToFloat(j[1], c.g) || !ToFloat(j[2], c.b) ||
      (j.size() == 4 && !ToFloat(j[3], c.a)))
    return false;
  out = c;
  return true;
}

void ComponentRegistry::Clear() {
  Types().clear();
  ++generation_;
}

std::map<std::string, ComponentRegistry::TypeInfo>& ComponentRegistry::Types() {
  static std::map<std::string, TypeInfo> types;
  return types;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : &it->second;
}

void ComponentRegistry::SetCallbacks(Component& c, unsigned mask) { c.callbacks_ = mask; }

namespace {

// The printer recurses once per level of nesting and a damaged file may nest without end, so
// error lines print a value only up to this depth.
constexpr size_t kMaxShownDepth = 16;

// Whether `value` holds containers more than `limit` levels deep; walks without recursion.
bool NestsDeeperThan(const json& value, size_t limit) {
  std::vector<std::pair<const json*, size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [item, depth] = pending.back();
    pending.pop_back();
    if (!item->is_structured()) continue;
    if (depth >= limit) return true;
    for (const json& child : *item) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

// A malformed value as an error line shows it.
std::string Shown(const json& value) {
  if (NestsDeeperThan(value, kMaxShownDepth))
    return std::string("(") + value.type_name() + " nested more than " +
           std::to_string(kMaxShownDepth) + " levels deep)";
  return value.dump();
}

void ApplyRect(const json& node, RectTransform& r, BindContext& ctx, const std::string& objectName) {
  if (!node.contains("rect")) return;
  const json& rect = node["rect"];
  if (!rect.is_object()) {
    ctx.Error(objectName, "rect", "expected an object");
    return;
  }
  for (auto& [key, value] : rect.items()) {
    bool ok = true;
    if (key == "stretch") {
      bool stretch = false;
      ok = ReadValue(value, stretch);
      if (ok && stretch) r.Stretch();
    } else if (key == "anchorMin") ok = ReadValue(value, r.anchorMin);
    else if (key == "anchorMax") ok = ReadValue(value, r.anchorMax);
    else if (key == "anchor") {
      ok = ReadValue(value, r.anchorMin);
      r.anchorMax = r.anchorMin;
    } else if (key == "pos") ok = ReadValue(value, r.anchoredPosition);
    else if (key == "size") ok = ReadValue(value, r.sizeDelta);
    else if (key == "pivot") ok = ReadValue(value, r.pivot);
    else if (key == "scale") {
      ok = ReadValue(value, r.localScale);
      if (ok && value.size() == 2) r.localScale.z = 1;
    } else if (key == "rotation") ok = ReadValue(value, r.localEulerAngles);
    else {
      ctx.Error(objectName, "rect." + key, "unknown rectangle field");
      continue;
    }
    if (!ok) ctx.Error(objectName, "rect." + key, "malformed value");
  }
}

void AddComponents(const json& node, GameObject* object, BindContext& ctx) {
  if (!node.contains("components")) return;
  const json& list = node["components"];
  if (!list.is_array()) {
    ctx.Error(object->name, "components", "expected an array");
    return;
  }
  for (const json& spec : list) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      ctx.Error(object->name, "components", "every component needs a \"type\"");
      continue;
    }
    std::string type = spec["type"].get<std::string>();
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(type);
    if (!info) {
      ctx.Error(object->name, "type", "unknown component type \"" + type + "\"");
      continue;
    }
    Owner<Component> component = info->create();
    for (auto& [key, value] : spec.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        bool enabled = true;
        if (ReadValue(value, enabled)) component->SetEnabled(enabled);
        else ctx.Error(object->name, type + ".enabled", "malformed value");
        continue;
      }
      auto field = info->fields.find(key);
      if (field == info->fields.end()) {
        ctx.Error(object->name, type + "." + key, "unknown field");
        continue;
      }
      if (!field->second(*component, value, ctx))
        ctx.Error(object->name, type + "." + key, "malformed value (or out of range) " + Shown(value));
    }
    object->AddComponentInstance(std::move(component));
  }
}

GameObject* Build(const json& node, GameObject* parent, BindContext& ctx, int depth, bool cached);

// The node's "name" when it is a text, else `fallback` (a name of another kind is reported).
std::string NameOf(const json& node, const std::string& fallback, BindContext& ctx) {
  auto it = node.find("name");
  if (it == node.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  ctx.Error(fallback, "name", "malformed value");
  return fallback;
}

// A cached template is instantiated many times (every monster, pickup and fired skill), so what
// one of its nodes asks for is worked out once: the name, the component types and field setters
// in the order the node lists them, the rectangle edits, the layer and the active state. Only a
// node with nothing to report gets a plan; any other keeps the path that names its errors.
struct RectEdit {
  enum Kind { Stretch, AnchorMin, AnchorMax, Anchor, Pos, Size, Pivot, Scale, Rotation } kind;
  Vector3 value{0, 0, 0};
};

// One entry of a component's description: a field setter with its value, or (no setter) the
// component's enabled state.
struct FieldStep {
  const ComponentRegistry::Setter* set = nullptr;
  const json* value = nullptr;
  bool enabled = true;
  std::string field;  // "Type.key", as error lines name it
};

struct ComponentStep {
  const ComponentRegistry::TypeInfo* info = nullptr;
  std::vector<FieldStep> fields;
  /// An inert type whose values all apply without an error or a reference to resolve.
  bool appliesAlone = false;
  /// Such a component with its values set, which every copy of the template copies instead of
  /// setting them again (not awoken, on no object).
  Owner<Component> prototype;
};

// Tries the step's values on a throwaway component of its type (once per template node).
void TryAlone(ComponentStep& step) {
  if (!step.info->inertWhileInactive) return;
  Owner<Component> trial = step.info->create();
  static const std::string kTrial;
  BindContext ctx(kTrial, nullptr);
  ctx.SetQuiet(true);
  ctx.SetFromCache(true);
  for (const FieldStep& field : step.fields) {
    if (!field.set) trial->SetEnabled(field.enabled);
    else if (!(*field.set)(*trial, *field.value, ctx)) return;
  }
  if (ctx.errorCount() > 0 || ctx.deferredCount() > 0) return;
  step.appliesAlone = true;
  if (step.info->copy) step.prototype = std::move(trial);
}

struct NodePlan {
  bool usable = false;
  bool fromTemplate = false;
  std::string templatePath;
  bool named = false;
  SceneName name;
  std::optional<int> layer;
  std::vector<RectEdit> rect;
  std::vector<ComponentStep> components;
  const json* children = nullptr;
  /// The plans of `children`, in order, once a copy has been built (plans stay where they are
  /// until all are forgotten).
  mutable std::vector<const struct NodePlan*> childPlans;
  std::optional<bool> active;
  /// A part that may be built on first need while it is inactive: no nested template, only
  /// inert components whose values all apply cleanly without references, the same below.
  bool canWait = false;
  /// Its name and the names below it, for look-ups that must build it.
  std::vector<std::string> names;
  /// What of `children` waits while a copy of this node is inactive, worked out for the first
  /// copy: the same for every copy whose earlier siblings and depth are the same.
  struct Waiting {
    size_t first = 0;
    SharedDeferredChildren parts;
  };
  mutable std::optional<Waiting> waiting;
};

bool PlanRect(const json& rect, std::vector<RectEdit>& edits) {
  if (!rect.is_object()) return false;
  for (auto& [key, value] : rect.items()) {
    RectEdit edit{RectEdit::Stretch};
    Vector2 v2;
    bool ok = true;
    if (key == "stretch") {
      bool stretch = false;
      ok = ReadValue(value, stretch);
      if (ok && !stretch) continue;
    } else if (key == "anchorMin" || key == "anchorMax" || key == "anchor" || key == "pos" ||
               key == "size" || key == "pivot") {
      ok = ReadValue(value, v2);
      edit.value = {v2.x, v2.y, 0};
      edit.kind = key == "anchorMin"   ? RectEdit::AnchorMin
                  : key == "anchorMax" ? RectEdit::AnchorMax
                  : key == "anchor"    ? RectEdit::Anchor
                  : key == "pos"       ? RectEdit::Pos
                  : key == "size"      ? RectEdit::Size
                                       : RectEdit::Pivot;
    } else if (key == "scale" || key == "rotation") {
      ok = ReadValue(value, edit.value);
      edit.kind = key == "scale" ? RectEdit::Scale : RectEdit::Rotation;
      if (ok && key == "scale" && value.size() == 2) edit.value.z = 1;
    } else {
      return false;
    }
    if (!ok) return false;
    edits.push_back(edit);
  }
  return true;
}

void ApplyRectEdits(const std::vector<RectEdit>& edits, RectTransform& r) {
  for (const RectEdit& edit : edits) {
    const Vector2 v2{edit.value.x, edit.value.y};
    switch (edit.kind) {
      case RectEdit::Stretch: r.Stretch(); break;
      case RectEdit::AnchorMin: r.anchorMin = v2; break;
      case RectEdit::AnchorMax: r.anchorMax = v2; break;
      case RectEdit::Anchor: r.anchorMin = r.anchorMax = v2; break;
      case RectEdit::Pos: r.anchoredPosition = v2; break;
      case RectEdit::Size: r.sizeDelta = v2; break;
      case RectEdit::Pivot: r.pivot = v2; break;
      case RectEdit::Scale: r.localScale = edit.value; break;
      case RectEdit::Rotation: r.localEulerAngles = edit.value; break;
    }
  }
}

bool PlanComponents(const json& list, std::vector<ComponentStep>& steps) {
  if (!list.is_array()) return false;
  for (const json& spec : list) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) return false;
    const std::string type = spec["type"].get<std::string>();
    ComponentStep step;
    step.info = ComponentRegistry::Find(type);
    if (!step.info) return false;
    for (auto& [key, value] : spec.items()) {
      if (key == "type") continue;
      FieldStep field;
      field.field = type + "." + key;
      if (key == "enabled") {
        if (!ReadValue(value, field.enabled)) return false;
      } else {
        auto found = step.info->fields.find(key);
        if (found == step.info->fields.end()) return false;
        field.set = &found->second;
        field.value = &value;
      }
      step.fields.push_back(std::move(field));
    }
    TryAlone(step);
    steps.push_back(std::move(step));
  }
  return true;
}

const NodePlan& PlanOf(const json& node);

bool ComponentsApplyAlone(const NodePlan& plan) {
  for (const ComponentStep& step : plan.components)
    if (!step.appliesAlone) return false;
  return true;
}

// Fills `out` with the names of the subtree at `plan`; false when a part of it cannot wait.
bool SubtreeCanWait(const NodePlan& plan, std::vector<std::string>& out) {
  if (!plan.usable || plan.fromTemplate || !ComponentsApplyAlone(plan)) return false;
  out.push_back(plan.named ? plan.name.str() : std::string("GameObject"));
  if (plan.children)
    for (const json& child : *plan.children)
      if (!SubtreeCanWait(PlanOf(child), out)) return false;
  return true;
}

NodePlan MakePlan(const json& node) {
  NodePlan plan;
  if (!node.is_object()) return plan;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    plan.fromTemplate = true;
    plan.templatePath = it->get<std::string>();
  }
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) return plan;
    plan.named = true;
    plan.name = it->get<std::string>();
  }
  if (auto it = node.find("layer"); it != node.end()) {
    int layer = 0;
    if (!ReadValue(*it, layer)) return plan;
    plan.layer = layer;
  }
  if (auto it = node.find("rect"); it != node.end() && !PlanRect(*it, plan.rect)) return plan;
  if (auto it = node.find("components"); it != node.end() && !PlanComponents(*it, plan.components))
    return plan;
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) return plan;
    plan.children = &*it;
  }
  if (auto it = node.find("active"); it != node.end()) {
    bool active = true;
    if (!ReadValue(*it, active)) return plan;
    plan.active = active;
  }
  plan.usable = true;
  plan.canWait = SubtreeCanWait(plan, plan.names);
  if (!plan.canWait) plan.names.clear();
  return plan;
}

// The plans of the cached templates' nodes, by node. Cached trees stay where they are until the
// resource cache is cleared, and the setters until a type registers again; either forgets them.
const NodePlan& PlanOf(const json& node) {
  static std::unordered_map<const json*, NodePlan> plans;
  static unsigned resourceGeneration = 0;
  static unsigned registryGeneration = 0;
  if (resourceGeneration != Resources::CacheGeneration() ||
      registryGeneration != ComponentRegistry::Generation()) {
    plans.clear();
    resourceGeneration = Resources::CacheGeneration();
    registryGeneration = ComponentRegistry::Generation();
  }
  auto it = plans.find(&node);
  if (it == plans.end()) it = plans.emplace(&node, MakePlan(node)).first;
  return it->second;
}

// The inactive parts of a cached template that wait until something asks for them: they stay
// inactive until built, and building them takes the same steps the instantiation would have.
// One of these serves every copy of the template node whose children they are.
class TemplateParts : public DeferredChildren {
 public:
  TemplateParts(const BindContext& ctx, int holderDepth)
      : tree_(ctx.tree()), source_(Interned(ctx.source())), holderDepth_(holderDepth) {}

  void Add(size_t index, const json& node) { parts_.push_back({index, &node}); }
  bool empty() const { return parts_.empty(); }
  /// Whether this serves the children of a node at `holderDepth` below the root of the
  /// template `source`.
  bool Serves(const std::string& source, int holderDepth) const {
    return holderDepth == holderDepth_ && *source_ == source;
  }

  size_t FirstIndex() const override { return parts_.front().index; }

  bool WakesWithParent() const override {
    for (const Part& part : parts_)
      if (PlanOf(*part.node).active != false) return true;
    return false;
  }

  bool Holds(std::string_view name, bool deep) const override {
    for (const Part& part : parts_) {
      const std::vector<std::string>& names = PlanOf(*part.node).names;
      if (names.empty()) return true;  // the plans were forgotten: build to be sure
      if (deep ? std::find(names.begin(), names.end(), name) != names.end() : names[0] == name)
        return true;
    }
    return false;
  }

  void Build(GameObject& parent) const override {
    // References resolve against the template's root, as when the rest of it was built.
    GameObject* root = &parent;
    for (int i = 0; i < holderDepth_ && root->parent(); ++i) root = root->parent();
    World& world = World::Get();
    world.BeginBatch();
    parent.Reserve(parent.builtChildren().size() + parts_.size(), parent.components().size());
    BindContext ctx(*source_, root);
    ctx.SetFromCache(true);
    ctx.SetTree(tree_);
    for (const Part& part : parts_)
      if (GameObject* child = engine::Build(*part.node, &parent, ctx, holderDepth_ + 1, true))
        child->SetSiblingIndex(static_cast<int>(part.index));
    ctx.RunDeferred();
    world.EndBatch();
  }

 private:
  struct Part {
    size_t index;
    const json* node;
  };
  // Template paths are few; each part refers to one shared copy of its path.
  static const std::string* Interned(const std::string& path) {
    static std::unordered_set<std::string> paths;
    return &*paths.insert(path).first;
  }

  std::shared_ptr<const json> tree_;  // keeps `parts_`' nodes alive
  const std::string* source_;
  int holderDepth_;
  std::vector<Part> parts_;
};

// The plans of a node's children, in order; worked out for the first copy, before any child
// is built.
const std::vector<const NodePlan*>& ChildPlansOf(const NodePlan& plan) {
  if (plan.childPlans.size() != plan.children->size()) {
    plan.childPlans.clear();
    plan.childPlans.reserve(plan.children->size());
    for (const json& child : *plan.children) plan.childPlans.push_back(&PlanOf(child));
  }
  return plan.childPlans;
}

// Whether a child of a copy waits until something asks for it: it holds display components
// only, and it is inactive in the hierarchy once built (its holder is inactive, or it is itself).
bool Waits(const NodePlan& child, bool holderInactive) {
  return child.canWait && (holderInactive || child.active == false);
}

// The waiting parts of a copy of `plan`, its first child at sibling index `first` (see `Waits`;
// `holderInactive` is the same for every copy of a node). The same for every copy, so they are
// worked out once and shared. Empty when none can wait.
SharedDeferredChildren WaitingPartsOf(const NodePlan& plan, size_t first, int depth,
                                      bool holderInactive, const BindContext& ctx) {
  if (plan.waiting && plan.waiting->first == first &&
      (!plan.waiting->parts ||
       static_cast<const TemplateParts*>(plan.waiting->parts.get())->Serves(ctx.source(), depth)))
    return plan.waiting->parts;
  auto parts = std::make_unique<TemplateParts>(ctx, depth);
  const std::vector<const NodePlan*>& childPlans = ChildPlansOf(plan);
  for (size_t i = 0; i < childPlans.size(); ++i)
    if (Waits(*childPlans[i], holderInactive)) parts->Add(first + i, (*plan.children)[i]);
  SharedDeferredChildren shared;
  if (!parts->empty()) shared = SharedDeferredChildren(parts.release());
  plan.waiting = NodePlan::Waiting{first, shared};
  return shared;
}

GameObject* BuildPlanned(const NodePlan& plan, GameObject* parent, BindContext& ctx, int depth);

// A child of a planned node.
GameObject* BuildChild(const json& node, const NodePlan& plan, GameObject* parent,
                       BindContext& ctx, int depth) {
  if (depth <= 32 && plan.usable) return BuildPlanned(plan, parent, ctx, depth);
  return Build(node, parent, ctx, depth, true);  // reports what the plan could not take
}

// Builds the children of `object` from `plan`. Those that hold display components only and
// would be inactive in the hierarchy are left for later (they stay inactive until something
// asks for them), unless the object already waits for parts of its own (a nested template's).
void BuildChildren(const NodePlan& plan, GameObject* object, BindContext& ctx, int depth,
                   bool objectInactive) {
  const json& children = *plan.children;
  const std::vector<const NodePlan*>& childPlans = ChildPlansOf(plan);
  const size_t first = object->builtChildren().size();
  SharedDeferredChildren later;
  if (ctx.tree() && !object->HasDeferredChildren())
    later = WaitingPartsOf(plan, first, depth, objectInactive, ctx);
  const bool waits = static_cast<bool>(later);
  // Room for the children built now: those built later make room for themselves when they
  // are (most copies never build them).
  size_t builtNow = children.size();
  if (waits)
    for (const NodePlan* child : childPlans)
      if (Waits(*child, objectInactive)) --builtNow;
  if (builtNow > 0) object->Reserve(first + builtNow, object->components().size());
  // A child that could not be built takes no place, so the waiting ones after it move up:
  // then this copy gets parts of its own.
  std::unique_ptr<TemplateParts> moved;
  size_t waitingSoFar = 0;
  for (size_t i = 0; i < childPlans.size(); ++i) {
    if (waits && Waits(*childPlans[i], objectInactive)) {
      const size_t place = object->builtChildren().size() + waitingSoFar;
      if (!moved && place != first + i) {
        moved = std::make_unique<TemplateParts>(ctx, depth);
        for (size_t before = 0; before < i; ++before)
          if (Waits(*childPlans[before], objectInactive))
            moved->Add(first + before, children[before]);
      }
      if (moved) moved->Add(place, children[i]);
      ++waitingSoFar;
      continue;
    }
    BuildChild(children[i], *childPlans[i], object, ctx, depth + 1);
  }
  if (moved) later = SharedDeferredChildren(moved.release());
  if (later) object->DeferChildren(std::move(later));
}

GameObject* BuildPlanned(const NodePlan& plan, GameObject* parent, BindContext& ctx, int depth) {
  GameObject* object = nullptr;
  if (plan.fromTemplate) {
    object = Instantiate(plan.templatePath, parent);
    if (!object) {
      ctx.Error(plan.named ? plan.name.str() : plan.templatePath, "template",
                "cannot instantiate \"" + plan.templatePath + "\"");
      return nullptr;
    }
    if (plan.named) object->name = plan.name;
  } else {
    object = GameObject::Create(plan.named ? plan.name : SceneName("GameObject"), parent);
    if (!object) return nullptr;
  }
  if (plan.layer) object->layer = *plan.layer;
  ApplyRectEdits(plan.rect, object->rect);
  object->Reserve(object->builtChildren().size(),
                  object->components().size() + plan.components.size());
  for (const ComponentStep& step : plan.components) {
    if (step.prototype) {
      object->AddComponentInstance(step.info->copy(*step.prototype));
      continue;
    }
    Owner<Component> component = step.info->create();
    for (const FieldStep& field : step.fields) {
      if (!field.set) component->SetEnabled(field.enabled);
      else if (!(*field.set)(*component, *field.value, ctx))
        ctx.Error(object->name, field.field,
                  "malformed value (or out of range) " + Shown(*field.value));
    }
    object->AddComponentInstance(std::move(component));
  }
  if (plan.children) BuildChildren(plan, object, ctx, depth, plan.active == false);
  if (plan.active) object->SetActive(*plan.active);
  return object;
}

GameObject* Build(const json& node, GameObject* parent, BindContext& ctx, int depth, bool cached) {
  if (depth > 32) {
    ctx.Error("?", "template", "templates nest too deeply (a template includes itself?)");
    return nullptr;
  }
  if (cached) {
    const NodePlan& plan = PlanOf(node);
    if (plan.usable) return BuildPlanned(plan, parent, ctx, depth);
  }
  if (!node.is_object()) {
    ctx.Error("?", "", "every object must be a JSON object");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (node.contains("template") && node["template"].is_string()) {
    std::string path = node["template"].get<std::string>();
    object = Instantiate(path, parent);
    if (!object) {
      ctx.Error(NameOf(node, path, ctx), "template", "cannot instantiate \"" + path + "\"");
      return nullptr;
    }
    object->name = NameOf(node, object->name, ctx);
  } else {
    std::string name = NameOf(node, "GameObject", ctx);
    object = GameObject::Create(name, parent);
    if (!object) return nullptr;
  }
  if (node.contains("layer")) {
    int layer = 0;
    if (ReadValue(node["layer"], layer)) object->layer = static_cast<uint8_t>(layer);
    else ctx.Error(object->name, "layer", "malformed value");
  }
  ApplyRect(node, object->rect, ctx, object->name);
  AddComponents(node, object, ctx);
  if (node.contains("children")) {
    const json& children = node["children"];
    if (!children.is_array()) {
      ctx.Error(object->name, "children", "expected an array");
    } else {
      for (const json& child : children) Build(child, object, ctx, depth + 1, cached);
    }
  }
  if (node.contains("active")) {
    bool active = true;
    if (!ReadValue(node["active"], active)) ctx.Error(object->name, "active", "malformed value");
    else object->SetActive(active);
  }
  return object;
}

}  // namespace

namespace {
// `cached`: the tree is one of the resource cache's, so its nodes' plans may be kept.
GameObject* InstantiateParsed(const json& tree, const std::string& source, GameObject* parent,
                              bool cached, std::shared_ptr<const json> shared = nullptr) {
  // Templates may include templates; a cycle would never end.
  static int nesting = 0;
  if (nesting >= 16) {
    Log::Error("Template \"" + source + "\": templates nest too deeply (does one include itself?)");
    return nullptr;
  }
  struct Nest {
    Nest() { ++nesting; }
    ~Nest() { --nesting; }
  } nest;
  World& world = World::Get();
  world.BeginBatch();
  BindContext ctx(source, nullptr);
  ctx.SetFromCache(cached);
  ctx.SetTree(std::move(shared));
  GameObject* root = Build(tree, parent, ctx, 0, cached);
  // References resolve against the finished tree, before anything awakes.
  ctx.SetRoot(root);
  if (root) ctx.RunDeferred();
  world.EndBatch();
  return root;
}

GameObject* InstantiateParsed(const std::shared_ptr<const json>& tree, const std::string& source,
                              GameObject* parent) {
  return InstantiateParsed(*tree, source, parent, true, tree);
}

}  // namespace

GameObject* InstantiateTree(const json& tree, const std::string& source, GameObject* parent) {
  return InstantiateParsed(tree, source, parent, false);
}

GameObject* Instantiate(const std::string& path, GameObject* parent) {
  std::shared_ptr<const json> tree = Resources::ShareTemplate(path);
  if (!tree) return nullptr;
  return InstantiateParsed(tree, path, parent);
}

}  // namespace engine
