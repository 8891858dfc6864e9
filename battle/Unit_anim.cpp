/*
 * Shows what happens to a unit: it plays animation states with the running dust, flashes the
 * sprites in a colour, and raises texts and blood on a hit. Init binds the unit and the dust
 * emitter, so it must run before the rest. Flash starts a timer that Update counts down to restore
 * the normal colour. Reset undoes the tint, drops the references and destroys this component.
 */
#include "battle/Unit_anim.h"

#include "battle/Fx_worldUI.h"
#include "battle/Pool.h"
#include "battle/SpriteOrders.h"
#include "battle/Unit.h"
#include "data/json.h"
#include "kit/Sound.h"
#include "kit/tool.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/animator.h"
#include "platform/world/particles.h"
#include "platform/world/sprite_renderer.h"

namespace game {
namespace {
constexpr eng::Color kNormal{1, 1, 1, 1};
constexpr eng::Color kHit{5, 5, 5, 1};
constexpr eng::Color kWanted{5, 0, 0, 1};
}  // namespace

std::string Unit_anim::DamageText(float dmg) { return tool::StrF1(dmg); }

const char* Unit_anim::DamageStyle(const std::string& type) {
  if (type == "critical") return "tDamageCritical";
  if (type == "defensed") return "tDamageDefensed";
  return "tDamage";
}

void Unit_anim::Init() {
  unit = get_component<Unit>();
  ps_dirt = nullptr;
  if (unit && !unit->isCamp())
    if (eng::GameObject* d = game_object().find("sprite/root/fx_dirt")) ps_dirt = d->get_component<eng::ParticleEmitter>();
  dust(false);
  flashTimer = 0;
  Tint(kNormal);
}

void Unit_anim::Reset() {
  // Comes before the list is cleared, so that a unit put away in mid-flash doesn't keep the flash
  // colour.
  Tint(kNormal);
  tinted_.clear();
  tintedCollected_ = false;
  unit = nullptr;
  ps_dirt = nullptr;
  eng::Scene::main().destroy(this);
}

// Colours the cached renderers, collecting them again when one of the references has died.
// tintedCollected_ tells an empty list from one not gathered yet, so a unit with nothing to tint
// isn't searched on each call. Objects with "shadow" in their name are left out.
void Unit_anim::Tint(eng::Color c) {
  bool stale = !tintedCollected_;
  for (auto& r : tinted_) stale = stale || !r;
  if (stale) {
    tinted_.clear();
    tintedCollected_ = true;
    eng::GameObject* sprite = game_object().find("sprite");
    if (!sprite) return;
    for (eng::SpriteRenderer* sr : sprite->get_components_in_children<eng::SpriteRenderer>(true))
      if (sr->game_object().name().find("shadow") == std::string::npos) tinted_.push_back(sr->ref_as<eng::SpriteRenderer>());
  }
  for (auto& r : tinted_)
    if (eng::SpriteRenderer* sr = r.get()) sr->color = c;
}

// A second flash replaces the colour and time of the first. Processing must be turned on again
// because Update switches it off between flashes.
void Unit_anim::Flash(eng::Color c, float seconds) {
  Tint(c);
  flashTimer = seconds;
  set_processing(true);
}

void Unit_anim::Update() {
  // Only a flash needs the frame loop; between flashes the part sits out of it.
  if (flashTimer <= 0) {
    set_processing(false);
    return;
  }
  // With frames of 0.03 s, a flash of 0.08 s runs down to 0.05, 0.02 and -0.01: the third update
  // restores the colour and the fourth leaves the frame loop.
  flashTimer -= eng::Time::delta_time();
  if (flashTimer <= 0) Tint(kNormal);
}

void Unit_anim::dust(bool on) {
  if (!ps_dirt) return;
  ps_dirt->set_paused(!on);
  if (on && !ps_dirt->alive()) ps_dirt->play();
}

void Unit_anim::play(const char* state, bool restart) {
  auto* a = get_component<eng::Animator>();
  if (!a || !a->has_state(state)) return;
  // Set before the early return, so that an animation halted by speed 0 runs on even when the same
  // state is asked for again.
  a->speed = 1;
  if (!restart && a->is_playing() && a->current_state() == state) return;
  a->play(state);
}

void Unit_anim::Play_run() {
  play("run", false);
  dust(true);
}
void Unit_anim::Play_idle() {
  play("idle", false);
  dust(false);
}
void Unit_anim::Play_die() {
  play("die", true);
  dust(false);
}
void Unit_anim::Play_attack() {
  play("attack", true);
  dust(false);
}
void Unit_anim::Play_attack_left() { play("attack_left", true); }
void Unit_anim::Play_attack_right() { play("attack_right", true); }

eng::Vec2 Unit_anim::point(const char* node) const {
  eng::GameObject* n = game_object().find(node);
  return n ? n->world_position() : game_object().world_position() + eng::Vec2{0, 0.8f};
}

void Unit_anim::Play_damage(eng::Vec2 pos_attacker, float dmg, const std::string& type) {
  dust(false);
  Flash(kHit, 0.08f);
  Fx_worldUI::Show(DamageStyle(type), tool::JitterPos(point("pos_damageNum"), 0.1f), DamageText(dmg));
  if (unit && unit->isCamp()) return;
  if (eng::GameObject* blood = Pool::Get("fx", "blood")) {
    const eng::Vec2 at = game_object().world_position() + eng::Vec2{0, 0.5f};
    blood->set_world_position(at);
    blood->sorting_order = game_object().sorting_order - 1;
    // An attacker to the left gives 1; one to the right or level gives -1, which mirrors the
    // blood.
    blood->transform().scale = {pos_attacker.x < at.x ? 1.0f : -1.0f, 1};
    blood->set_active(true);
    auto* hider = blood->get_component<PoolHider>();
    if (!hider) hider = blood->add_component<PoolHider>();
    hider->Init(3);
  }
  if (unit && (unit->isAI || (unit->state() != Unit::State::move && unit->state() != Unit::State::follow)))
    set_speed(1);
}

void Unit_anim::Play_dodge() {
  Fx_worldUI::Show("tDamageDodge", tool::JitterPos(game_object().world_position() + eng::Vec2{0, 0.8f}, 0.1f),
                   json::strUI(1001));
  Sound::Playsfx("dodge");
}

void Unit_anim::Play_wanted() {
  if (unit && unit->isAI) Flash(kWanted, 0.08f);
}

void Unit_anim::Say(const std::string& text) {
  Fx_worldUI::Show("tSpeech", tool::JitterPos(game_object().world_position() + eng::Vec2{0, 0.8f}, 0.1f), text);
}

void Unit_anim::Look_dir(eng::Vec2 dir) {
  if (!unit || unit->isCamp() || !unit->trSprite) return;
  auto& s = unit->trSprite->transform().scale;
  s.x = dir.x < 0 ? -1.0f : 1.0f;
}

// Lasts until the next animation request that finds its state, as play sets the speed back to 1.
void Unit_anim::set_speed(float s) {
  if (auto* a = get_component<eng::Animator>()) a->speed = s;
}

}  // namespace game
