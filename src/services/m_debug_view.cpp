/*
 * Runs the debug menu from setup to clicks. Init binds the resource's children, registers the
 * built-in entries with MDebug, prepares the log viewer and hides the panel. The first click on
 * the floating button turns the list in MDebug::MenuList into buttons, and later clicks only
 * toggle the panel, so an entry registered after that first click gets no button. Drag events move
 * the same floating button inside its parent. Callbacks hold Refs and test them when they run,
 * because the view or its objects may be gone by then.
 */
#include "services/m_debug_view.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "services/config_manager.h"
#include "services/m_attribution.h"
#include "services/m_debug.h"
#include "services/m_sdk_behaviour.h"
#include "services/reporter.h"

namespace Zelk {
namespace {

void SetLabel(engine::GameObject* button, const std::string& text) {
  if (!button || button->childCount() == 0) return;
  if (auto* label = button->GetChild(0)->GetComponent<engine::Text>()) label->text = text;
}

// The template's own description inside the menu resource, for making copies of it.
const nlohmann::json* ChildNamed(const nlohmann::json& node, std::string_view name) {
  // Looks at direct children only and returns the first match; the pointer refers into `node`, so
  // it is valid no longer than that tree.
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return nullptr;
  for (const auto& child : *children) {
    auto n = child.find("name");
    if (n != child.end() && n->is_string() && *n == name) return &child;
  }
  return nullptr;
}

// Content must sit directly under the root and BtnTemplate directly under Content, a stricter
// layout than the FindDeep lookups in Init. A null result leaves BuildButtons with the first
// button only.
const nlohmann::json* TemplateTree() {
  const nlohmann::json* root = engine::Resources::LoadTemplate(MDebugView::kResource);
  const nlohmann::json* content = root ? ChildNamed(*root, "Content") : nullptr;
  return content ? ChildNamed(*content, "BtnTemplate") : nullptr;
}

}  // namespace

std::string DebugMenu::Label() const {
  if (Type != DebugMenuType::Switch) return Text;
  // The pointer form of any_cast gives null for an empty or non-bool Value instead of throwing, so
  // such a switch reads "False". Text "Sound" with Value true gives "Sound:True".
  const bool* on = std::any_cast<bool>(&Value);
  return Text + ":" + (on && *on ? "True" : "False");
}

bool MDebugView::Init(MSDKBehaviour* sdk) {
  sdk_ = sdk;
  engine::GameObject* root = gameObject();
  engine::GameObject* button = root->FindDeep("BtnDebug");
  engine::GameObject* name = root->FindDeep("BiName");
  engine::GameObject* content = root->FindDeep("Content");
  engine::GameObject* templ = root->FindDeep("BtnTemplate");
  engine::GameObject* mask = root->FindDeep("Mask");
  auto* click = button ? button->GetComponent<engine::Button>() : nullptr;
  auto* label = name ? name->GetComponent<engine::Text>() : nullptr;
  // All five children are checked before a member is assigned, so a failed Init leaves the view
  // unbound and registers no entries.
  if (!click || !label || !content || !templ || !mask) {
    MDebug::LogError(
        "MDebugViewCanvas: needs BtnDebug (Button), BiName (Text), Content, "
        "BtnTemplate and Mask");
    return false;
  }
  _BtnDebug = click->RefAs<engine::Button>();
  _biName = label->RefAs<engine::Text>();
  _Content = content->ref();
  _BtnTemplate = templ->ref();
  _Mask = mask->ref();
  label->text = ConfigManager::Instance().basic.BIName;
  click->AddListener([self = RefAs<MDebugView>()] {
    if (MDebugView* view = self.get()) view->OnDebugClick();
  });

  std::vector<DebugMenu> entries;
  entries.push_back({"日志开关",
                     {},
                     DebugMenuType::Button,
                     [self = RefAs<MDebugView>()](DebugMenu&) {
                       if (MDebugView* view = self.get()) view->OpenLogViewer();
                     },
                     ""});
  entries.push_back({"清空存档",
                     {},
                     DebugMenuType::Button,
                     [](DebugMenu&) {
                       platform::Prefs& prefs = platform::Prefs::Instance();
                       prefs.DeleteAll();
                       prefs.Save();
                     },
                     ""});
  entries.push_back({"设备id",
                     {},
                     DebugMenuType::Button,
                     [self = RefAs<MDebugView>()](DebugMenu& entry) {
                       MDebugView* view = self.get();
                       if (!view || !view->sdk_ || !view->sdk_->AttrMgr) return;
                       // Exceptions are off for the parse, and the dump replaces invalid UTF-8
                       // instead of throwing, so malformed id text cannot break out of the click
                       // handler. Writing to entry.Text also changes the button, since the click
                       // listener refreshes the label after OnClick.
                       nlohmann::json ids = nlohmann::json::parse(
                           view->sdk_->AttrMgr->DeviceId.ToJson(), nullptr, false);
                       entry.Text =
                           ids.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
                       MDebug::LogError(entry.Text);
                     },
                     ""});
  MDebug::RegistDebugMenu(std::move(entries));
  // The result can be ignored here: while `reporter` is unset, OpenLogViewer tries the setup
  // again.
  if (!reporter) SetUpReporter();
  content->SetActive(false);
  return true;
}

bool MDebugView::SetUpReporter() {
  engine::GameObject* holder = engine::GameObject::Create(kReporterHolder);
  engine::GameObject::DontDestroyOnLoad(holder);
  engine::GameObject* viewer = nullptr;
  // Walks a copy of the root list, because giving the viewer a parent can change the list being
  // read.
  for (const auto& root : std::vector(engine::World::Get().roots())) {
    if (root->persistent() && root->name == Reporter::kObjectName) {
      viewer = root.get();
      viewer->SetParent(holder);
      break;
    }
  }
  if (!viewer) viewer = engine::Instantiate(Reporter::kResource, holder);
  if (!viewer) return false;  // the missing resource was logged
  Reporter* component = viewer->GetComponent<Reporter>();
  if (!component) component = viewer->AddComponent<Reporter>();
  viewer->SetActive(false);
  if (!component->Init()) return false;
  // Set only after Init succeeded, so a set `reporter` means a usable viewer and OpenLogViewer may
  // call Show on it.
  reporter = component->RefAs<Reporter>();
  return true;
}

void MDebugView::OpenLogViewer() {
  if (!reporter && !SetUpReporter()) return;
  // The cover goes up before the viewer opens; the callback given to Show takes it down again,
  // provided the view still exists.
  if (engine::GameObject* mask = _Mask.get()) mask->SetActive(true);
  reporter.get()->Show([self = RefAs<MDebugView>()] {
    MDebugView* view = self.get();
    if (engine::GameObject* mask = view ? view->_Mask.get() : nullptr) mask->SetActive(false);
  });
}

bool MDebugView::PressedOnButton(const engine::PointerEventData& e) const {
  const engine::Button* button = _BtnDebug.get();
  // The press may land on a child of the button, such as its label, so the whole parent chain is
  // searched.
  for (engine::GameObject* o = e.rawPointerPress.get(); o; o = o->parent())
    if (button && o == button->gameObject()) return true;
  return false;
}

bool MDebugView::PointerInView(engine::Vector2 screenPoint, engine::Vector2& local) const {
  const engine::Button* button = _BtnDebug.get();
  engine::GameObject* parent = button ? button->gameObject()->parent() : nullptr;
  return parent && engine::ScreenPointToLocalPoint(*parent, screenPoint, local);
}

void MDebugView::OnBeginDrag(engine::PointerEventData& e) {
  // Measured from where the finger went down, so the button does not jump by the distance
  // that turned the press into a drag.
  engine::Vector2 local;
  // `local` is only filled in when both tests pass. A press elsewhere leaves dragging_ false,
  // which makes OnDrag ignore the rest of that gesture.
  dragging_ = PressedOnButton(e) && PointerInView(e.pressPosition, local);
  if (!dragging_) return;
  const engine::Vector2 position = _BtnDebug.get()->gameObject()->rect.anchoredPosition;
  // A button at (100, 50) pressed at local point (90, 45) gives dir (10, 5); when OnDrag then sees
  // the pointer at (200, 100), it puts the button at (210, 105).
  dir = {position.x - local.x, position.y - local.y, 0};
}

void MDebugView::OnDrag(engine::PointerEventData& e) {
  engine::Vector2 local;
  if (!dragging_ || !PointerInView(e.position, local)) return;
  _BtnDebug.get()->gameObject()->rect.anchoredPosition = {local.x + dir.x, local.y + dir.y};
}

void MDebugView::OnDebugClick() {
  if (!isInitialAllDebugButton) BuildButtons();
  if (engine::GameObject* content = _Content.get()) content->SetActive(!content->activeSelf());
}

void MDebugView::BuildButtons() {
  // Set before the work, so the buttons are built once even if some of them could not be created.
  isInitialAllDebugButton = true;
  std::string labels;
  for (const DebugMenu& menu : MDebug::MenuList()) labels += (labels.empty() ? "" : ", ") + menu.Label();
  MDebug::Log("DebugMenu buttons:", labels);
  engine::GameObject* content = _Content.get();
  engine::GameObject* templ = _BtnTemplate.get();
  const nlohmann::json* tree = TemplateTree();
  std::vector<DebugMenu>& menus = MDebug::MenuList();
  for (size_t i = 0; i < menus.size(); ++i) {
    // The first entry takes over the template object already in the panel. Later ones are built
    // from the resource's description, so they don't inherit the label and listener given to the
    // first.
    engine::GameObject* button = i == 0 ? templ : nullptr;
    if (!button && tree) button = engine::InstantiateTree(*tree, kResource, content);
    if (!button) continue;
    // Named after its entry, so scripts and tests can address it.
    button->name = menus[i].Text;
    SetLabel(button, menus[i].Label());
    auto* click = button->GetComponent<engine::Button>();
    // Text entries stop here: they show their label but get no click listener.
    if (!click || menus[i].Type == DebugMenuType::Text) continue;
    click->RemoveAllListeners();
    // Entries are addressed by index: MenuList only grows, so the index stays valid.
    click->AddListener([i, ref = button->ref()] {
      DebugMenu& entry = MDebug::MenuList()[i];
      if (entry.Type == DebugMenuType::Switch) {
        const bool* on = std::any_cast<bool>(&entry.Value);
        // Flipped before OnClick, so the callback sees the new state. An empty or non-bool Value
        // counts as off and becomes true on the first click.
        entry.Value = !(on && *on);
      }
      if (entry.OnClick) entry.OnClick(entry);
      // Refreshed last to pick up both the flipped switch and changes OnClick made to the entry;
      // SetLabel accepts null if the button has gone.
      SetLabel(ref.get(), entry.Label());
    });
  }
}

}  // namespace Zelk
