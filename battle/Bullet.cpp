/*
 * Turns a shot into a moving bullet and, on landing, into effects and a hit. Bullet::Init picks a
 * flight component, whose Init records the launch; from then on Update calls the kind's Fly each
 * frame until it reports arrival. Arrive then shows the effects, lets the shooter's attack deal
 * the hit and disposes of the object. Shooter and target are held as references that are looked up
 * again when needed, because either may be gone before the bullet lands.
 */
#include "battle/Bullet.h"

#include <algorithm>
#include <cmath>

#include "battle/Bullet_guidedMissile.h"
#include "battle/Bullet_missile.h"
#include "battle/Bullet_parabola.h"
#include "battle/Pool.h"
#include "battle/ShakeCamera.h"
#include "battle/SpriteOrders.h"
#include "battle/Unit.h"
#include "battle/Unit_attack.h"
#include "kit/SelfHider.h"
#include "kit/Sound.h"
#include "kit/states.h"
#include "kit/v.h"
#include "platform/core/time.h"

namespace game {
namespace {

// A bullet from the pool may still carry this flight, and a second one would move the same object
// twice. Init must therefore reset everything that belongs to one shot.
template <class Kind>
void start_flight(eng::GameObject& o, Unit* attacker, eng::GameObject* target, float flyingTime, float dmg) {
  Kind* k = o.get_component<Kind>();
  if (!k) k = o.add_component<Kind>();
  k->Init(attacker, target, flyingTime, dmg);
}

}  // namespace

void Bullet::Init(Unit* unit_attacker, eng::GameObject* targetObj, int sortingOrder, float flyingTime, float dmg) {
  game_object().sorting_order = sortingOrder + 1;
  if (eng::GameObject* s = game_object().find("sprite")) s->sorting_order = sortingOrder + 1;
  switch (WeaponIds::FlightOf(unit_attacker ? unit_attacker->unitId() : 0)) {
    case Flight::missile: SetMissile(unit_attacker, targetObj, flyingTime, dmg); break;
    case Flight::guidedMissile: SetGuidedMissile(unit_attacker, targetObj, flyingTime, dmg); break;
    case Flight::parabola: SetParabola(unit_attacker, targetObj, flyingTime, dmg); break;
  }
}

void Bullet::SetMissile(Unit* a, eng::GameObject* t, float f, float d) { start_flight<Bullet_missile>(game_object(), a, t, f, d); }
void Bullet::SetGuidedMissile(Unit* a, eng::GameObject* t, float f, float d) {
  start_flight<Bullet_guidedMissile>(game_object(), a, t, f, d);
}
void Bullet::SetParabola(Unit* a, eng::GameObject* t, float f, float d) { start_flight<Bullet_parabola>(game_object(), a, t, f, d); }

void BulletFlight::Use(const FlightEffects& effects) {
  hitGroundIds = effects.hitGroundIds;
  smallBombIds = effects.smallBombIds;
  mediumBombIds = effects.mediumBombIds;
  largeBombIds = effects.largeBombIds;
}

float BulletFlight::LaunchDistance(eng::Vec2 shooter, eng::Vec2 target) {
  const float dx = shooter.x - target.x, dy = shooter.y - target.y;
  // The bounds apply to the square: distances below about 1.22 count as 1.5, those above about
  // 1.48 as 2.2.
  return std::clamp(dx * dx + dy * dy, 1.5f, 2.2f);
}

// At t = 0.5 the arc is raised by the full height. Past t = 1 the point stays over the end but
// sinks below it (t = 1.1 gives -0.44 * height), which lets Arrived catch a bullet that stepped
// over its target.
eng::Vec2 BulletFlight::Parabola(eng::Vec2 start, eng::Vec2 end, float height, float t) {
  const float c = std::clamp(t, 0.0f, 1.0f);
  return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c + 4 * height * t * (1 - t)};
}

void BulletFlight::Init(Unit* attacker, eng::GameObject* target, float flyingTime, float dmgValue) {
  targetObj = target ? target->ref() : eng::Ref<eng::GameObject>{};
  unit_attacker = attacker ? attacker->ref_as<Unit>() : eng::Ref<Unit>{};
  const eng::Vec2 from = attacker ? attacker->pos() : game_object().world_position();
  const eng::Vec2 to = target ? target->world_position() : from;
  dis = LaunchDistance(from, to);
  // A bullet speed of 0 (an empty column) would never land: it flies at a speed of 1 instead.
  const float speed = flyingTime > 0 && std::isfinite(flyingTime) ? flyingTime : 1.0f;
  // The share of the arc flown per second: speed 1 and dis 2.2 give about 0.45, a flight of 2.2 s.
  flyTime = speed / dis;
  attackerUnitId = attacker ? attacker->unitId() : 0;
  attackerUniqueId = attacker ? attacker->uniqueId() : 0;
  attackerTeamId = attacker ? attacker->teamId() : 0;
  dmg = dmgValue;
  startPos = previousPos = game_object().world_position();
  endPos = to;
  // Looked up again for each shot and shown, because getFx hid it when the last one landed.
  sp = game_object().find("sprite");
  if (sp) sp->set_active(true);
  timer = 0;
  isFly = true;
  isLife = true;
}

bool BulletFlight::Arrived(eng::Vec2 end) const {
  const eng::Vec2 p = game_object().world_position();
  const float dx = p.x - end.x, dy = p.y - end.y;
  // Within 0.1 units of the end, or below the lower of the two ends.
  return dx * dx + dy * dy < 0.01f || p.y < std::min(startPos.y, end.y);
}

void BulletFlight::MoveTo(eng::Vec2 p) {
  previousPos = game_object().world_position();
  game_object().set_world_position(p);
  Rotate_arrow();
}

// The angle points from the new position back to the previous one, so a flight to the right gives
// 180 degrees. A bullet that didn't move keeps its heading.
void BulletFlight::Rotate_arrow() {
  const eng::Vec2 p = game_object().world_position();
  const float dx = previousPos.x - p.x, dy = previousPos.y - p.y;
  if (dx == 0 && dy == 0) return;
  game_object().transform().rotation = std::atan2(dy, dx) * 57.29578f;
}

void BulletFlight::Update() {
  if (!isFly || !states::isIngamePlay) return;
  if (Fly(eng::Time::delta_time())) Arrive();
}

// With no effect object from the pool, the shake, the hidden sprite and the sound still happen.
void BulletFlight::getFx(const char* type) {
  eng::GameObject* fx = Pool::Get("fx", type);
  if (fx) {
    fx->set_world_position(game_object().world_position());
    fx->transform().scale = {1, 1};
    fx->set_name(std::string("fx_") + type);
    auto* orders = fx->get_component<SpriteOrders>();
    if (!orders) orders = fx->add_component<SpriteOrders>();
    orders->Init();
    fx->set_active(true);
    auto* hider = fx->get_component<SelfHider>();
    if (!hider) hider = fx->add_component<SelfHider>();
    hider->Init(std::string(type) == "hitGround" ? 2.0f : 2.5f);
  }
  if (eng::GameObject* ingame = v::trIngame()) ingame->add_component<ShakeCamera>();
  if (sp) sp->set_active(false);
  Sound::Playsfx(type);
}

const char* BulletFlight::Explosion() const {
  return WeaponIds::Explosion({hitGroundIds, smallBombIds, mediumBombIds, largeBombIds}, attackerUnitId);
}

void BulletFlight::Explode() {
  if (const char* fx = Explosion()) getFx(fx);
}

void BulletFlight::ReturnToPool() {
  isFly = false;
  isLife = false;
  Pool::Keep(&game_object());
}

// Clearing isFly first keeps Update from landing the bullet twice, and Dispose comes last because
// it may give the object away. A shooter can show both hitGround and an explosion. If the shooter
// is gone, the effects play but no hit is dealt.
void BulletFlight::Arrive() {
  isFly = false;
  game_object().sorting_order = SpriteOrders::OrderFor(game_object().world_position().y);
  if (has(hitGroundIds, attackerUnitId)) getFx("hitGround");
  Explode();
  if (Unit* shooter = unit_attacker.get())
    if (shooter->attack) shooter->attack->Hit(0);
  Dispose();
}

}  // namespace game
