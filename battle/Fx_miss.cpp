/*
 * Start shows the miss, and Show decides whether that Start comes from restarting a spent part or
 * from adding a new one.
 */
#include "battle/Fx_miss.h"

#include "battle/Fx_worldUI.h"
#include "battle/Pool.h"
#include "data/json.h"
#include "kit/Sound.h"
#include "kit/tool.h"
#include "platform/core/scene.h"

namespace game {

void Fx_miss::Start() {
  Sound::Playsfx("miss");
  eng::GameObject* at = game_object().find("pos_damageNum");
  const eng::Vec2 p = at ? at->world_position() : game_object().world_position() + eng::Vec2{0, 0.8f};
  if (eng::GameObject* fx = Fx_worldUI::Show("tSpeech", tool::JitterPos(p, 0.1f), json::strUI(1000))) {
    // A pooled bubble may still carry the hider of an earlier use, so it is armed again, not added
    // twice.
    auto* hider = fx->get_component<PoolHider>();
    if (!hider) hider = fx->add_component<PoolHider>();
    hider->Init(kShowSeconds);
  }
  spent_ = true;
}

void Fx_miss::Show(eng::GameObject& target) {
  for (const auto& c : target.components()) {
    auto* m = dynamic_cast<Fx_miss*>(c.get());
    // A part not yet spent still awaits its Start, so a second miss before then adds another part.
    if (m && m->spent_ && m->enabled() && eng::Scene::main().restart(m)) {
      m->spent_ = false;
      return;
    }
  }
  target.add_component<Fx_miss>();
}

}  // namespace game
