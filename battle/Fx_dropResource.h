// A dropped coin or gem: arcs out of the battlefield, is credited, and flies to its HUD counter.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace game {

class Fx_dropResource : public eng::Component {
 public:
  std::string type;
  int rewardValue = 0;
  eng::Vec2 startPos, endPos, previousPos;
  float timer = 0;
  float time_live = 3;
  eng::Ref<eng::GameObject> sp;
  bool isFly = false;
  bool isLife = false;

  void Init(const std::string& t, int r);
  // The arc point at `t`: linear in x and y over the clamped t, plus a bump 4h(t - t^2) on y that
  // uses t unclamped, so past 1 the point sinks below the landing line.
  static eng::Vec2 Parabola(eng::Vec2 start, eng::Vec2 end, float height, float t);
  // Makes a pickup at `worldPos` under the battle's UI layer and starts it.
  static Fx_dropResource* Make(const std::string& t, int r, eng::Vec2 worldPos);
  void Update() override;
  const char* type_name() const override { return "Fx_dropResource"; }
  // Credits now a pickup not yet credited (once).
  void Credit();
  // Credits every pickup still in flight, so the battle's end loses none of them.
  static void Credit_inFlight();

 private:
  void FlyToHud();
};

// A world point that stays under a HUD node (a counter) while the camera moves, for pickups to
// fly to.
class Fx_hudTarget : public eng::Component {
 public:
  eng::Ref<eng::GameObject> hudNode;
  void Follow();
  void Update() override { Follow(); }
  const char* type_name() const override { return "Fx_hudTarget"; }
  // The target for the HUD node tagged `tag`, made on first use; null when the HUD lacks it.
  static eng::GameObject* For(const std::string& tag);
};

}  // namespace game
