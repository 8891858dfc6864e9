/*
 * Turns a reward into a pickup that is paid out once. Make places the object and Init picks a
 * landing point near it; Update moves it along Parabola, then FlyToHud hands the motion to a
 * SelfMover aimed at a world point under the HUD counter. The next Update credits the reward and
 * removes this component while the mover carries the object on. Credit_inFlight pays the remaining
 * ones early, and isLife keeps both routes from paying twice.
 */
#include "battle/Fx_dropResource.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/Result.h"
#include "battle/battleui_calls.h"
#include "data/Resource.h"
#include "kit/SelfMover.h"
#include "kit/Sound.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/app/screen.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"

namespace game {

eng::Vec2 Fx_dropResource::Parabola(eng::Vec2 start, eng::Vec2 end, float height, float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  // With height 1 the bump is 1 at t = 0.5, 0 at t = 1 and -3 at t = 1.5.
  return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c + 4 * height * t - 4 * height * t * t};
}

Fx_dropResource* Fx_dropResource::Make(const std::string& t, int r, eng::Vec2 worldPos) {
  eng::GameObject* o = eng::Resources::instantiate("prefab/fx/resource", v::trUIs());
  if (!o) return nullptr;
  o->transform().scale = {1, 1};
  // Must come before Init, which takes the object's current position as the start of the arc.
  o->set_world_position(worldPos);
  o->set_active(true);
  o->set_name("fx_resource");
  auto* fx = o->get_component<Fx_dropResource>();
  if (!fx) fx = o->add_component<Fx_dropResource>();
  fx->Init(t, r);
  return fx;
}

void Fx_dropResource::Init(const std::string& t, int r) {
  type = t;
  rewardValue = r;
  eng::GameObject& o = game_object();
  eng::GameObject* gem = o.find("gem");
  eng::GameObject* coin = o.find("coin");
  if (type == "gem") {
    if (gem) gem->set_active(true);
    if (coin) coin->set_active(false);
  } else if (type == "coin") {
    if (coin) coin->set_active(true);
    if (gem) gem->set_active(false);
    Sound::Playsfx("coin");
  }
  startPos = o.world_position();
  eng::Random& rng = eng::Random::shared();
  const float dx = rng.range(-0.7f, 0.7f);
  const float dy = rng.range(-0.3f, 0.3f);
  // The landing point lies at most 0.7 to either side and 0.3 above or below the start.
  endPos = startPos + eng::Vec2{dx, dy};
  previousPos = startPos;
  eng::GameObject* s = o.find(type);
  sp = s ? s->ref() : eng::Ref<eng::GameObject>{};
  timer = 0;
  isFly = true;
  isLife = true;
}

void Fx_dropResource::Credit_inFlight() {
  eng::GameObject* uis = v::trUIs();
  if (!uis) return;
  for (Fx_dropResource* fx : uis->get_components_in_children<Fx_dropResource>(true))
    if (fx->isLife) {
      fx->Credit();
      eng::Scene::main().destroy(fx);
    }
}

void Fx_dropResource::Credit() {
  if (!isLife) return;
  // Cleared before the payment, so any later call stops at the check above.
  isLife = false;
  if (type == "gem") {
    Result::gatherGems += rewardValue;
    // The battle's tally rises at once, while the increase of the gem balance runs as a task of
    // its own.
    eng::spawn(Resource::Increase("GEM", rewardValue));
  } else if (type == "coin") {
    battleui_calls& c = battle_calls();
    c.set_coin(c.coin() + rewardValue);
  }
  Resource::SetUI_coin();
  Resource::SetUI_gem_current();
}

void Fx_dropResource::FlyToHud() {
  // A type other than gem or coin has no counter, so it gets no mover and just ends its flight.
  const std::string tag = type == "gem" ? "hud_gem" : type == "coin" ? "hud_coin" : "";
  if (!tag.empty())
    if (eng::GameObject* target = Fx_hudTarget::For(tag)) {
      auto* mover = game_object().get_component<SelfMover>();
      if (!mover) mover = game_object().add_component<SelfMover>();
      mover->Init(game_object().world_position(), target->world_position(), target, 0.7f);
    }
  isFly = false;
  // Puts the lifetime at its limit, so the next Update credits the reward without waiting for the
  // mover to arrive.
  timer = time_live;
}

void Fx_dropResource::Update() {
  if (!states::isIngamePlay) return;
  const float dt = eng::Time::delta_time();
  if (isLife) {
    timer += dt;
    if (timer >= time_live) {
      Credit();
      eng::Scene::main().destroy(this);
      return;
    }
  }
  if (!isFly) return;
  eng::GameObject& o = game_object();
  const eng::Vec2 pos = o.world_position();
  const float lowest = std::min(startPos.y, endPos.y);
  // Landing is being within 0.1 of the end point or below both ends of the arc. The second test
  // catches a long frame that steps past the end, since the arc keeps sinking after t = 1.
  if ((pos - endPos).length() > 0.1f && pos.y >= lowest) {
    timer += dt;
    previousPos = pos;
    const float dx = std::fabs(startPos.x - endPos.x);
    // Short hops arc higher: dx = 0.66 gives a bump of 0.5, and from dx = 0.33 down it is held at
    // 1. A dx of 0 takes the same 1 without dividing.
    const float bump = dx > 0 ? std::min(1.1f / dx * 0.3f, 1.0f) : 1.0f;
    const float height = std::fabs(startPos.y - endPos.y) * 0.5f + bump;
    const eng::Vec2 next = Parabola(startPos, endPos, height, timer);
    o.set_world_position(next);
    const eng::Vec2 back = previousPos - next;
    // Turns the object to face back along its path; the factor converts radians to degrees.
    o.transform().rotation = std::atan2(back.y, back.x) * 57.29578f;
  } else {
    FlyToHud();
  }
}

// Goes from the node's centre on screen to the world point now under it, so it has to be repeated
// as the camera moves.
void Fx_hudTarget::Follow() {
  eng::GameObject* node = hudNode.get();
  if (!node) return;
  const eng::Vec2 px = eng::UiSystem::screen_rect(node).center();
  game_object().set_world_position(BattleCamera::screen_to_world(px));
}

eng::GameObject* Fx_hudTarget::For(const std::string& tag) {
  eng::GameObject* hud = eng::Scene::main().find_with_tag(tag);
  eng::GameObject* uis = v::trUIs();
  if (!hud || !uis) return nullptr;
  const std::string name = "target_" + tag;
  // One target per tag is kept under the UI layer and found again by its name.
  eng::GameObject* o = uis->find(name);
  if (!o) o = eng::Scene::main().create(name, uis);
  auto* t = o->get_component<Fx_hudTarget>();
  if (!t) t = o->add_component<Fx_hudTarget>();
  t->hudNode = hud->ref();
  // Placed at once, because FlyToHud reads the target's position before its first Update.
  t->Follow();
  return o;
}

}  // namespace game
