// A UI object of the battle (a damage number, speech, a bar) that stays over a world point while the
// camera moves, and parks itself in the pool when its animation says so.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Fx_worldUI : public eng::Component {
 public:
  eng::Vec2 worldPos;
  // Places the object at `p` now and keeps it there; `parkOnEnd`: back to the pool when its
  // animation raises "PutToPool" or ends.
  void Place(eng::Vec2 p, bool parkOnEnd);
  void Follow();
  void LateUpdate() override;
  void OnDestroy() override;
  const char* type_name() const override { return "Fx_worldUI"; }
  // Takes the pooled UI effect `id`, places it over `p`, sets its text and plays its "show".
  // Damage numbers ("tDamage*") raised near one another in a short time are staggered first.
  static eng::GameObject* Show(const std::string& id, eng::Vec2 p, const std::string& text);
  // Where a damage number raised at `p` at battle time `now` goes: `p` itself, or a step up and to
  // a side for each number raised within kStaggerReach of it in the last kStaggerWindow seconds.
  static eng::Vec2 Stagger(eng::Vec2 p, double now);
  static constexpr double kStaggerWindow = 0.35;
  static constexpr float kStaggerReach = 0.6f, kStaggerRise = 0.32f, kStaggerSide = 0.3f;

 private:
  // A follower placed without parking on an animation's end (a unit's bar) is the only writer of
  // its anchored position, and stays under its canvas until it is placed again (the pool's take
  // places it): the position it wrote last is kept, and written again only when the point or the
  // view moved it. Beside worldPos, as the frame reads them together.
  eng::Vec2 wrote_;
  bool keepsRect_ = false;
  bool written_ = false;
  bool hooked_ = false;
  // The topmost canvas above the object, looked up again only when the object moves to another
  // parent: following runs every frame for every bar.
  const eng::GameObject* canvasParent_ = nullptr;
  eng::HotRef<eng::Component> canvas_;
};

}  // namespace game
