// What a unit shoots with, read once when the unit is made, and the one list of the shooter unit
// ids that choose flashes, casings, explosions and bullet flights.
#pragma once
#include <array>
#include <span>
#include <string>

namespace game {

// How a unit's bullet flies.
enum class Flight { parabola, missile, guidedMissile };

// The shooter unit ids whose bullets of one flight show each landing effect.
struct FlightEffects {
  std::span<const int> hitGroundIds, smallBombIds, mediumBombIds, largeBombIds;
};

// Every weapon rule that hangs on the shooter's unit id.
struct WeaponIds {
  // Direct hits of these show a small explosion on the target.
  static constexpr std::array<int, 4> smallBombIds{524, 529, 530, 526};
  // Camps that aim to the left or the right; the machine-gun camp also flashes as it aims.
  static constexpr std::array<int, 7> sidedCamps{1000, 1001, 1002, 1003, 1004, 1008, 1010};
  static constexpr int flashingCamp = 1008;
  // A parabola shooter whose steep or level shots arc higher.
  static constexpr int tallArcShooter = 6;
  // A missile shooter whose arc has the higher floor.
  static constexpr int heavyMissileShooter = 536;

  // The muzzle flash effect, or null.
  static const char* Flash(int unitId);
  // The ejected shell casing effect, or null.
  static const char* Casing(int unitId);
  static Flight FlightOf(int unitId);
  static const FlightEffects& Effects(Flight flight);
  // The landing explosion of a bullet by `unitId` under `effects`: small, medium or large, or null.
  static const char* Explosion(const FlightEffects& effects, int unitId);
  static bool Has(std::span<const int> ids, int unitId);
};

// One unit's weapon: its table row's shot columns (the enemy table for an AI unit, the unit table
// otherwise) and what its unit id picks from WeaponIds.
struct Weapon {
  float shootDelay = 0;   // "ap_shootDelay": the wind-up before a shot fires
  float bulletSpeed = 0;  // "bullet_speed"
  bool parabola = false;  // "parabola" set: shoots a bullet instead of hitting at once
  bool bullet = false;    // "bullet" set: a bullet template exists for the unit id
  float pushPower = 0;    // knock-back power; 0 without "knockback"
  std::string sound;      // the attack sound
  const char* flash = nullptr;
  const char* casing = nullptr;
  bool smallBomb = false;

  static Weapon Of(bool isAI, int unitId);
};

}  // namespace game
