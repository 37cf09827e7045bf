/*
 * Shows the recent log in a fixed set of text rows that are refilled, not recreated, as the view
 * moves. Init has to succeed first, as it builds the rows and connects the buttons. Buttons, drags
 * and new log lines change scrollOffset_, the number of lines between the newest one and the
 * bottom row, and Refresh then redraws from it. shownVersion_ remembers which state of the log was
 * drawn, so Update does nothing while the log is unchanged.
 */
#include "services/reporter.h"

#include <algorithm>

#include "services/log_history.h"
#include "services/m_debug.h"

namespace Zelk {
namespace {
constexpr float kRowHeight = 56;
const engine::Color kInfoColour{0.86f, 0.86f, 0.86f, 1};
const engine::Color kErrorColour{1.0f, 0.36f, 0.32f, 1};
constexpr size_t kMaxRowBytes = 68;

// One row holds one line: line breaks inside it become spaces, and a longer one is cut on a
// character boundary.
std::string Shortened(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() <= kMaxRowBytes) return text;
  // text[cut] is the first byte dropped. If a three-byte character starts at byte 67, byte 68 is a
  // continuation byte, so the cut moves back to 67 and the whole character goes.
  size_t cut = kMaxRowBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "…";
}
}  // namespace

bool Reporter::Init() {
  // A repeated call must stop here, or it would add the listeners and rows a second time.
  if (bound_) return true;
  engine::GameObject* root = gameObject();
  engine::GameObject* lines = root->FindDeep("Lines");
  engine::GameObject* title = root->FindDeep("Title");
  auto* close = root->FindDeep("Btn_Close");
  auto* up = root->FindDeep("Btn_Up");
  auto* down = root->FindDeep("Btn_Down");
  auto* titleText = title ? title->GetComponent<engine::Text>() : nullptr;
  auto button = [](engine::GameObject* o) {
    return o ? o->GetComponent<engine::Button>() : nullptr;
  };
  // Checked before anything is bound, so a failed Init leaves no partial setup and can be called
  // again.
  if (!lines || !titleText || !button(close) || !button(up) || !button(down)) {
    MDebug::LogError(std::string(kResource) +
                     ": needs Lines, Title (Text), Btn_Close, Btn_Up and Btn_Down (Buttons)");
    return false;
  }
  bound_ = true;
  title_ = titleText->RefAs<engine::Text>();
  // The listeners hold a reference that can turn null, not a bare pointer, so a click after this
  // component is gone does nothing.
  auto self = RefAs<Reporter>();
  button(close)->AddListener([self] {
    if (Reporter* r = self.get()) r->Close();
  });
  button(up)->AddListener([self] {
    // One row less than a full page, so a line of the old view stays visible.
    if (Reporter* r = self.get()) r->Scroll(kRows - 1);
  });
  button(down)->AddListener([self] {
    if (Reporter* r = self.get()) r->Scroll(-(kRows - 1));
  });
  // Rows from the top; the newest line sits in the bottom row.
  for (int i = 0; i < kRows; ++i) {
    engine::GameObject* row = engine::GameObject::Create("Line" + std::to_string(i), lines);
    row->layer = lines->layer;
    row->rect.anchorMin = {0, 1};
    row->rect.anchorMax = {1, 1};
    row->rect.pivot = {0.5f, 1};
    row->rect.sizeDelta = {-24, kRowHeight};
    // Offsets run downwards from the top edge: row 0 starts at -12, row 2 at -124.
    row->rect.anchoredPosition = {0, -12 - kRowHeight * static_cast<float>(i)};
    auto* text = row->AddComponent<engine::Text>();
    text->fontSize = 28;
    text->wrap = false;
    text->alignment = engine::TextAnchor::MiddleLeft;
    rows_.push_back(text->RefAs<engine::Text>());
  }
  return true;
}

void Reporter::Show(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  scrollOffset_ = 0;
  gameObject()->SetActive(true);
  MDebug::Log("Reporter shown:", LogHistory::Lines().size(), "recent lines");
  Refresh();
}

void Reporter::Close() {
  // A second Close ends here, so the callback runs at most once for each Show.
  if (!IsShown()) return;
  gameObject()->SetActive(false);
  MDebug::Log("Reporter closed");
  // Taken out and cleared before it runs, so a callback that calls Show again does not lose the
  // new onClose.
  auto done = std::move(onClose_);
  onClose_ = nullptr;
  if (done) done();
}

bool Reporter::IsShown() const { return gameObject()->activeSelf(); }

void Reporter::Scroll(int lines) {
  const int count = static_cast<int>(LogHistory::Lines().size());
  // With five lines more than rows the view goes back by at most 5; with fewer lines than rows it
  // cannot scroll.
  const int furthest = std::max(0, count - kRows);
  scrollOffset_ = std::clamp(scrollOffset_ + lines, 0, furthest);
  Refresh();
}

void Reporter::Update() {
  if (LogHistory::Version() == shownVersion_) return;
  // Following the log (offset 0), new lines appear at the bottom; scrolled back, the view stays
  // on the lines it shows.
  if (scrollOffset_ > 0) {
    // The rise in version is taken as the number of new lines: at offset 3, two new lines give
    // offset 5 and the same lines stay in view. The cap keeps the conversion to int in range.
    const size_t added = LogHistory::Version() - shownVersion_;
    scrollOffset_ += static_cast<int>(std::min<size_t>(added, LogHistory::kCapacity));
    // Moves nothing by itself, but limits the new offset to the lines still held and redraws.
    Scroll(0);
    return;
  }
  Refresh();
}

void Reporter::OnBeginDrag(engine::PointerEventData&) { dragCarry_ = 0; }

void Reporter::OnDrag(engine::PointerEventData& e) {
  // Pulling the list down reveals older lines above.
  dragCarry_ -= e.delta.y;
  // Only whole rows scroll and the rest is carried to the next event: a pull of 130 gives 2 rows
  // and leaves 18, so slow drags add up too.
  const int whole = static_cast<int>(dragCarry_ / kRowHeight);
  if (whole == 0) return;
  dragCarry_ -= static_cast<float>(whole) * kRowHeight;
  Scroll(whole);
}

void Reporter::Refresh() {
  const auto& lines = LogHistory::Lines();
  shownVersion_ = LogHistory::Version();
  const int count = static_cast<int>(lines.size());
  // Lines written while scrolled back keep the view where it was.
  const int last = count - 1 - scrollOffset_;
  for (int i = 0; i < kRows; ++i) {
    engine::Text* row = rows_[static_cast<size_t>(i)].get();
    if (!row) continue;
    // The bottom row gets index last and each row above it one less. With three lines at offset 0
    // the bottom row shows index 2, and the fourth row from the bottom gets -1 and is cleared.
    const int index = last - (kRows - 1 - i);
    if (index < 0 || index >= count) {
      row->text.clear();
      continue;
    }
    const engine::LogLine& line = lines[static_cast<size_t>(index)];
    const bool error = line.level == engine::LogLevel::Error;
    // The frame number and level mark count towards the row's byte limit.
    row->text = Shortened(std::to_string(line.frame) + (error ? " E " : " I ") + line.text);
    row->color = error ? kErrorColour : kInfoColour;
  }
  if (engine::Text* title = title_.get())
    title->text = "日志 " + std::to_string(count) + " 条" +
                  (scrollOffset_ ? "（向前 " + std::to_string(scrollOffset_) + " 行）" : "");
}

}  // namespace Zelk
