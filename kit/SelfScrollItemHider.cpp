/*
 * Switches an item's "layout" child by comparing the item's centre with two marker nodes. Start()
 * resolves the three references and sets isCheck only if all exist; Update() then measures afresh
 * each frame, so moved markers are followed. The item's own object is not switched, only the
 * child.
 */
#include "kit/SelfScrollItemHider.h"

#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

// Writes x only on success, so a false result leaves the caller's value untouched.
bool center_x(const eng::GameObject* o, float& x) {
  std::optional<eng::Rect> r = eng::UiSystem::world_rect(o);
  if (!r) return false;
  x = r->center().x;
  return true;
}

}  // namespace

void SelfScrollItemHider::Start() {
  if (eng::GameObject* l = game_object().find("layout")) trLayout = l->ref();
  if (eng::GameObject* ui = v::trUI()) {
    if (eng::GameObject* l = ui->find("pos/left")) left_ = l->ref();
    if (eng::GameObject* r = ui->find("pos/right")) right_ = r->ref();
  }
  isCheck = trLayout && left_ && right_;
  if (!isCheck) eng::Log::warn("SelfScrollItemHider on " + game_object().path() + ": no \"layout\" or side markers");
}

void SelfScrollItemHider::Update() {
  if (!isCheck || !trLayout || !left_ || !right_) return;
  float l = 0, r = 0, x = 0;
  // If a rectangle is unavailable, the layout keeps its present state for this frame.
  if (!center_x(left_.get(), l) || !center_x(right_.get(), r) || !center_x(&game_object(), x)) return;
  // Markers at 0 and 100 give limits of -1 and 101, so an item centred at 100.5 still counts as
  // inside.
  limitLeft = l - 1;
  limitRight = r + 1;
  const bool inside = x > limitLeft && x < limitRight;
  if (trLayout->active_self() != inside) trLayout->set_active(inside);
}

}  // namespace game
