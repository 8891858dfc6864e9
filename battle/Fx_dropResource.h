// Stand-in for a dropped pickup until coin income and drops are built: it waits its flight time in
// battle time, then credits its amount and removes its object.
#pragma once
#include <string>

#include "platform/core/object.h"

namespace game {

class Fx_dropResource : public eng::Component {
 public:
  std::string type;  // "coin" or "gem"
  int rewardValue = 0;
  float timer = 0;
  float time_live = 3;
  bool isLife = false;

  void Init(const std::string& t, int r);
  void Update() override;
  // Pays the amount once: coins to the battle, gems to the account and the result's count.
  void Credit();
  // Pays every pickup still in flight, so the battle's end loses none of them.
  static void Credit_inFlight();

  const char* type_name() const override { return "Fx_dropResource"; }
};

}  // namespace game
