#include "ui/move_controll_view.h"

#include "platform/engine/game_object.h"

namespace dispeller {

void MoveControllView::Awake() {
  BaseView::Awake();
  Hide();
}

void MoveControllView::Open(const ParamArgs&) { gameObject()->SetActive(true); }

void MoveControllView::Close() { gameObject()->SetActive(false); }

void MoveControllView::Show() {
  if (auto* p = pad.get()) p->SetActive(true);
}

void MoveControllView::Hide() {
  if (auto* p = pad.get()) p->SetActive(false);
  startMove = false;
}

void MoveControllView::SetStartPosition(engine::Vector2 p) {
  if (auto* base = pad.get()) base->rect.anchoredPosition = p;
  if (auto* knob = dot.get()) knob->rect.anchoredPosition = {0, 0};
  startPos = p;
}

void MoveControllView::SetDirection(engine::Vector2 d) {
  direction = d;
  if (auto* knob = dot.get()) knob->rect.anchoredPosition = d.normalized() * (150.0f / 1.4142f);
  startMove = true;
}

}  // namespace dispeller
