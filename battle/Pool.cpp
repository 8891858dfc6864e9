/*
 * Recycles battle objects: Keep switches an object off, parks it under the pools node and queues
 * it by name, and Get hands out the oldest parked object of that name or instantiates a template.
 * The name is the only key, so Keep first reduces a unit's unique name to its id. Reset empties
 * the pool, and End also destroys bullets, effects and instance UI left in the scene. PoolHider
 * and AnimTrigger return their own object through Keep.
 */
#include "battle/Pool.h"

#include <map>
#include <vector>

#include "battle/Bullet.h"
#include "battle/StageManager.h"
#include "kit/SelfHider.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/label.h"
#include "platform/world/sprite_renderer.h"

namespace game {
namespace {

eng::GameObject* parent_for(std::string_view type, eng::GameObject* obj) {
  if (type == "unit" || type == "enemy" || type == "base") return v::trUnits();
  if (type == "bullet") return v::trIngame();
  // An effect that contains a label goes with the instance UI; one without goes to the effects
  // node.
  if (type == "fx") return obj->get_component_in_children<eng::Label>(true) ? v::trInstanceUI() : v::trFxs();
  return v::trInstanceUI();
}

// Parked objects by name, in the order they were parked, which is their order under the pools
// node: Get takes the first of a name without walking every parked object. Entries that left the
// pools node some other way (destroyed, moved, renamed) are dropped when met.
struct Parked {
  std::vector<eng::Ref<eng::GameObject>> items;
  // Index of the next entry to hand out; those before it are already used up.
  size_t head = 0;
};
std::map<std::string, Parked, std::less<>>& parked() {
  static std::map<std::string, Parked, std::less<>> m;
  return m;
}

eng::GameObject* take_parked(eng::GameObject* pools, std::string_view sId) {
  auto it = parked().find(sId);
  if (it == parked().end()) return nullptr;
  Parked& q = it->second;
  eng::GameObject* found = nullptr;
  while (q.head < q.items.size() && !found) {
    eng::GameObject* o = q.items[q.head++].get();
    // An entry is used up once met, fit or not, so a stale one is checked only once.
    if (o && o->parent() == pools && !o->pending_destroy() && o->name() == sId) found = o;
  }
  if (q.head == q.items.size()) {
    q.items.clear();
    // Used entries are dropped in bulk rather than by shifting the vector on each take. With 64
    // entries, the take that brings head to 33 passes both tests (33 > 32, 66 > 64), erases 33 and
    // leaves 31.
    q.head = 0;
  } else if (q.head > 32 && q.head * 2 > q.items.size()) {
    q.items.erase(q.items.begin(), q.items.begin() + static_cast<std::ptrdiff_t>(q.head));
    q.head = 0;
  }
  return found;
}

void destroy_below(eng::GameObject* node) {
  if (!node) return;
  // Walking the child list while destroying relies on destruction waiting for the frame's end.
  for (auto& c : node->children()) eng::Scene::main().destroy(c.get());
}

// "unit_17_0_12" -> "unit_12": the name a later Get with the unit id would look for.
void strip_unique_name(eng::GameObject* obj, std::string_view prefix) {
  const std::string& name = obj->name();
  std::vector<std::string_view> parts;
  std::string_view rest = name;
  while (true) {
    size_t p = rest.find('_');
    parts.push_back(rest.substr(0, p));
    if (p == std::string_view::npos) break;
    rest.remove_prefix(p + 1);
  }
  // A name already short, such as "unit_12", has two parts and is left alone, so keeping an object
  // twice does no harm.
  if (parts.size() < 4) return;
  obj->set_name(std::string(prefix) + std::string(parts[3]));
  // Tints are cleared so the next user starts with plain white sprites.
  if (eng::GameObject* sprite = obj->find("sprite"))
    for (auto* sr : sprite->get_components_in_children<eng::SpriteRenderer>(true)) sr->color = {1, 1, 1, 1};
}

}  // namespace

std::string Pool::TemplatePath(std::string_view type, std::string_view sId) {
  if (type == "unit") return "unit_ally/" + std::string(sId);
  if (type == "enemy") return "unit_enemy/" + std::string(sId);
  // A base ignores sId and takes its template from the selected base id.
  if (type == "base") return "base/" + std::to_string(StageManager::selectedBaseId);
  if (type == "bullet" || type == "fx" || type == "ui") return std::string(type) + "/" + std::string(sId);
  return std::string(sId);
}

// Parked objects are matched by sId alone; type only picks the template and the parent, so
// different types must not share an id. A reused object was switched off and moved far away by
// Keep, and nothing here activates or places it, so that is left to the caller. Null when the
// template does not exist.
eng::GameObject* Pool::Get(std::string_view type, std::string_view sId) {
  eng::GameObject* obj = nullptr;
  if (eng::GameObject* pools = v::trPools()) obj = take_parked(pools, sId);
  if (!obj) {
    const std::string path = "prefab/" + TemplatePath(type, sId);
    if (!eng::Resources::template_json(path)) {
      eng::Log::error("Pool.Get: no template " + path);
      return nullptr;
    }
    obj = eng::Resources::instantiate(path, nullptr);
    obj->transform().position = {0, 0};
    obj->transform().rotation = 0;
  }
  eng::GameObject* parent = parent_for(type, obj);
  if (parent) obj->set_parent(parent);
  // Ids containing "Dummy" keep the scale they came with.
  if (sId.find("Dummy") == std::string_view::npos) obj->transform().scale = {1, 1};
  // The name must equal sId, or Keep would later queue the object where Get does not look.
  if (obj->name() != sId) obj->set_name(std::string(sId));
  return obj;
}

void Pool::Keep(eng::GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name();
  if (name.find("unit_") != std::string::npos)
    strip_unique_name(obj, "unit_");
  else if (name.find("enemy_") != std::string::npos)
    strip_unique_name(obj, "enemy_");
  // Renaming comes before this point because the queue below is chosen by the object's name.
  obj->set_active(false);
  if (eng::GameObject* pools = v::trPools()) {
    // One entry per stay under the pools node: parking a parked object again keeps its place.
    if (obj->parent() != pools) {
      obj->set_parent(pools);
      parked()[obj->name()].items.push_back(obj->ref());
    }
  }
  obj->set_world_position({10000, 10000});
}

void Pool::Reset() {
  destroy_below(v::trPools());
  // The queues go with the nodes, so no entry outlives the objects just destroyed.
  parked().clear();
}

void Pool::End() {
  Reset();
  if (eng::GameObject* ingame = v::trIngame())
    for (auto* b : ingame->get_components_in_children<Bullet>(true)) eng::Scene::main().destroy(&b->game_object());
  destroy_below(v::trInstanceUI());
  destroy_below(v::trFxs());
  if (eng::GameObject* uis = v::trUIs())
    for (auto* sr : uis->get_components_in_children<eng::SpriteRenderer>(true))
      eng::Scene::main().destroy(&sr->game_object());
}

// Restarts the countdown from zero, also on an object taken back from the pool.
void PoolHider::Init(float _duration) {
  duration = _duration;
  timer = 0;
  isTimer = true;
}

void PoolHider::Update() {
  if (!isTimer || !battle_span_passed(timer, duration)) return;
  // Disarmed before parking, so each Init parks the object once; a reused object needs a new Init.
  isTimer = false;
  Pool::Keep(&game_object());
}

void AnimTrigger::Start() {
  if (auto* a = get_component<eng::Animator>()) anim_ = a->ref_as<eng::Component>();
}

void AnimTrigger::PutToPool() { Pool::Keep(&game_object()); }

void AnimTrigger::Set_idle() {
  // The cast holds because Start stores nothing but an Animator in anim_; without one the call
  // does nothing.
  if (auto* a = static_cast<eng::Animator*>(anim_.get())) a->play("idle");
}

}  // namespace game
