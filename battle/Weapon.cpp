/*
 * Builds a unit's weapon once from its table row and its unit id, and answers the id lookups that
 * choose a shot's effects. The two sources stay apart: timing, speed and knock-back come from the
 * row, while flash, casing and the small-bomb mark depend on the id alone. For a landing bullet
 * the path is id to flight, flight to effect lists, then lists and id to an explosion name. The
 * lookups keep no state, and the names they return are string literals, so the pointers stay
 * valid.
 */
#include "battle/Weapon.h"

#include <algorithm>

#include "data/json_enemy.h"
#include "data/json_reading.h"
#include "data/json_unit.h"

namespace game {
namespace {

// These arrays need static storage because the effect sets below hold spans into them, not copies.
// One id may stand in both a ground list and a bomb list, as 522 does.
constexpr int kParabolaHitGround[] = {512, 513, 522, 528, 1005, 1006, 1007};
constexpr int kParabolaSmallBomb[] = {527, 522, 1005, 1006, 1007};
constexpr int kMissileHitGround[] = {512, 513, 522, 528, 534, 1009};
constexpr int kMissileSmallBomb[] = {527, 522, 1009};
constexpr int kGuidedHitGround[] = {512, 513, 522, 528, 534};
constexpr int kGuidedSmallBomb[] = {527, 522};
constexpr int kMediumBomb[] = {534, 535};
constexpr int kLargeBomb[] = {536};

// The medium and large lists are empty here, so a parabola bullet gets a small explosion or none.
const FlightEffects kParabola{kParabolaHitGround, kParabolaSmallBomb, {}, {}};
const FlightEffects kMissile{kMissileHitGround, kMissileSmallBomb, kMediumBomb, kLargeBomb};
const FlightEffects kGuided{kGuidedHitGround, kGuidedSmallBomb, kMediumBomb, kLargeBomb};

}  // namespace

bool WeaponIds::Has(std::span<const int> ids, int unitId) {
  return std::find(ids.begin(), ids.end(), unitId) != ids.end();
}

const char* WeaponIds::Flash(int unitId) {
  switch (unitId) {
    case 518: return "musket_flash";
    case 519: case 520: case 522: return "gun_flash";
    case 521: case 523: case 525: return "machinegun_flash";
    case 524: case 526: case 528: case 529: case 530: return "cannon_flash";
    default: return nullptr;
  }
}

const char* WeaponIds::Casing(int unitId) {
  if (unitId == 519 || unitId == 520) return "bullet";
  return unitId == 521 ? "bullets" : nullptr;
}

// For example, 536 flies as a missile, so its lists are kMissile and its explosion is
// "explosion_l".
Flight WeaponIds::FlightOf(int unitId) {
  if (unitId == 534 || unitId == 536 || unitId == 1009) return Flight::missile;
  return unitId == 535 ? Flight::guidedMissile : Flight::parabola;
}

const FlightEffects& WeaponIds::Effects(Flight flight) {
  switch (flight) {
    case Flight::missile: return kMissile;
    case Flight::guidedMissile: return kGuided;
    case Flight::parabola: break;
  }
  return kParabola;
}

const char* WeaponIds::Explosion(const FlightEffects& effects, int unitId) {
  if (Has(effects.smallBombIds, unitId)) return "explosion_s";
  if (Has(effects.mediumBombIds, unitId)) return "explosion_m";
  if (Has(effects.largeBombIds, unitId)) return "explosion_l";
  return nullptr;
}

Weapon Weapon::Of(bool isAI, int unitId) {
  // Both tables name the shot columns alike.
  const Record* r = isAI ? reading::row(json_enemy::data(), unitId, "json_enemy")
                         : reading::row(json_unit::data(), unitId, "json_unit");
  Weapon w;
  w.shootDelay = reading::float_of(r, "ap_shootDelay");
  w.bulletSpeed = reading::float_of(r, "bullet_speed");
  w.parabola = reading::flag_of(r, "parabola");
  // An enemy row without a "bullet" cell has no bullet; a unit row without one counts as having one.
  w.bullet = isAI ? r && !r->text("bullet").empty() : reading::flag_of(r, "bullet");
  if (reading::flag_of(r, "knockback")) w.pushPower = isAI ? 1.8f : 2.8f;
  // The row may be null, which leaves a non-AI unit with the bare name "shoot_".
  w.sound = isAI ? std::string("shoot_dull") : "shoot_" + std::string(r ? r->text("snd_hit") : std::string_view());
  w.flash = WeaponIds::Flash(unitId);
  w.casing = WeaponIds::Casing(unitId);
  w.smallBomb = WeaponIds::Has(WeaponIds::smallBombIds, unitId);
  return w;
}

}  // namespace game
