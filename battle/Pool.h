// The battle object pool: parked objects are the inactive direct children of "ingame/layout/pools",
// found again by name.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace game {

class Pool {
 public:
  // A parked object named `sId`, or a new one from the kind's template; parented under the kind's
  // node and named `sId`, never activated here. Null (logged) when the template is missing.
  static eng::GameObject* Get(std::string_view type, std::string_view sId);
  // Parks `obj`: unit names lose their unique id and team ("unit_17_0_12" -> "unit_12") and their
  // sprites turn white again; then inactive, under the pools node, at (10000, 10000).
  static void Keep(eng::GameObject* obj);
  // Destroys every parked object (each wave change).
  static void Reset();
  // Destroys everything transient in the battle world (battle end).
  static void End();

  // The template path after "prefab/" for a kind and id.
  static std::string TemplatePath(std::string_view type, std::string_view sId);
};

// Parks its pooled object after a span of battle time, counted as SelfHider counts (only while the
// battle runs, the first frame strictly past the span), so the next Get of the effect reuses it
// rather than building the template again.
class PoolHider : public eng::Component {
 public:
  float duration = 0;
  bool isTimer = false;
  float timer = 0;

  void Init(float _duration);
  void Update() override;
  const char* type_name() const override { return "PoolHider"; }
};

// On effect templates: their animation parks them or puts their animator back to idle.
class AnimTrigger : public eng::Component {
 public:
  void Start() override;
  void PutToPool();
  void Set_idle();
  const char* type_name() const override { return "AnimTrigger"; }

 private:
  eng::Ref<eng::Component> anim_;
};

}  // namespace game
