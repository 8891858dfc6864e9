// A battle unit's identity, hit points and combat stats from the tables, the leader's bought levels
// and this battle's upgrades.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace game {

class Unit_var : public eng::Component {
 public:
  // Every stat of one (team, unit id), as the formula gives it for the focused leader and this
  // battle's upgrades.
  struct Stats {
    float hp_max = 0, ap = 0, dp = 0, move_speed = 0, sight = 0, splash_range = 0, hp_regen = 0;
    float ap_speed = 0, ap_range = 0, critical_damage = 0, hit_rate = 0, critical_rate = 0;
    float dp_rate = 0, dodge_rate = 0, extra_resource = 0, extra_resource_rate = 0;
    float timingDmg = 0.1f;
    std::string category;
  };

 private:
  // First, with the team and the hit points: what the bars and the AI read each frame.
  mutable const Stats* stats_ = nullptr;
  mutable unsigned stats_gen_ = 0;

 public:
  int teamId = 0;
  float _hp_ally = 0;
  float _hp_enemy = 0;
  int uniqueId = 0;
  int unitId = 0;

  void Init(int u, int t, int i);

  float hp() const { return teamId != 0 ? _hp_enemy : _hp_ally; }
  void set_hp(float v) { (teamId != 0 ? _hp_enemy : _hp_ally) = v; }
  // hp / hp_max within [0, 1]; 0 when hp_max is not positive (bars never divide by zero).
  float hp_ratio() const;

  const Stats& stats() const;
  float hp_max() const { return stats().hp_max; }
  float ap() const { return stats().ap; }
  float dp() const { return stats().dp; }
  float move_speed() const { return stats().move_speed; }
  float sight() const { return stats().sight; }
  float splash_range() const { return stats().splash_range; }
  float hp_regen() const { return stats().hp_regen; }
  // Seconds between shots; always finite and positive for an ally.
  float ap_speed() const { return stats().ap_speed; }
  float ap_range() const { return stats().ap_range; }
  float critical_damage() const { return stats().critical_damage; }
  float hit_rate() const { return stats().hit_rate; }
  float critical_rate() const { return stats().critical_rate; }
  float dp_rate() const { return stats().dp_rate; }
  float dodge_rate() const { return stats().dodge_rate; }
  float extra_resource() const { return stats().extra_resource; }
  float extra_resource_rate() const { return stats().extra_resource_rate; }
  float timingDmg() const { return stats().timingDmg; }
  const std::string& category() const { return stats().category; }

  // The formula, uncached: a + (fixed ? c : a * c) * (d + n) for team 0, the enemy table's value
  // for team 1.
  float Increasement(std::string_view property, std::string_view type) const;
  float RateIncreasement(std::string_view property) const { return Increasement(property, "rate"); }
  float FixedIncreasement(std::string_view property) const { return Increasement(property, "fixed"); }
  // The unit table's column named by the upgrade item's key, raised 1 % per level, compounded.
  float Get(int upgradeItemId) const;

  // The formula for any (team, unit id), uncached.
  static float Increasement(int teamId, int unitId, std::string_view property, std::string_view type);
  static Stats Compute(int teamId, int unitId);
  // The cached stats of (team, unit id). The cache follows the focused leader by itself; an
  // in-battle upgrade or a change of the leader's levels must call ClearStatsCache.
  static const Stats& Cached(int teamId, int unitId);
  static void ClearStatsCache();

  const char* type_name() const override { return "Unit_var"; }
};

}  // namespace game
