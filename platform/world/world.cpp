#include "platform/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "platform/world/camera.h"
#include "platform/world/navigation.h"
#include "platform/world/particles.h"
#include "platform/world/physics.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/world_internal.h"

namespace eng {
namespace {

// One drawn item of the frame; kept in a vector between frames so the steady state allocates nothing.
struct DrawItem {
  int order;
  uint64_t serial;
  uint32_t sub;  // particle index within its emitter
  const std::string* sprite;
  SpriteKeep* keep;
  Rect px;
  SpriteDraw opts;
};

// An item's place in the draw order and its index.
struct SortKey {
  uint64_t hi, lo;
  uint32_t item;
};

struct DrawState {
  uint64_t serial = 0;
  std::vector<SpriteRenderer*> sprites;
  std::vector<ParticleEmitter*> emitters;
  std::vector<DrawItem> items;
  std::vector<SortKey> order;
  size_t drawn = 0, culled = 0;
};

DrawState& state() {
  static DrawState* s = new DrawState;  // never destroyed: components may outlive static teardown
  return *s;
}

const std::string kNoSprite;

bool overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

uint64_t WorldDraw::next_serial() { return ++state().serial; }

void WorldDraw::add(SpriteRenderer* s) {
  if (s->slot_ >= 0) return;
  s->slot_ = static_cast<int>(state().sprites.size());
  state().sprites.push_back(s);
}

void WorldDraw::remove(SpriteRenderer* s) {
  auto& list = state().sprites;
  if (s->slot_ < 0) return;
  SpriteRenderer* last = list.back();
  list[s->slot_] = last;
  last->slot_ = s->slot_;
  list.pop_back();
  s->slot_ = -1;
}

void WorldDraw::add(ParticleEmitter* e) {
  if (e->slot_ >= 0) return;
  e->slot_ = static_cast<int>(state().emitters.size());
  state().emitters.push_back(e);
}

void WorldDraw::remove(ParticleEmitter* e) {
  auto& list = state().emitters;
  if (e->slot_ < 0) return;
  ParticleEmitter* last = list.back();
  list[e->slot_] = last;
  last->slot_ = e->slot_;
  list.pop_back();
  e->slot_ = -1;
}

size_t WorldDraw::sprite_count() { return state().sprites.size(); }
size_t WorldDraw::drawn() { return state().drawn; }
size_t WorldDraw::culled() { return state().culled; }

void WorldDraw::render(Renderer& r) {
  DrawState& st = state();
  st.items.clear();
  st.drawn = st.culled = 0;
  Camera* cam = Camera::main();
  if (!cam || !cam->active_and_enabled()) return;
  const Rect view = cam->view_bounds();
  const Rect vp = cam->pixel_rect();
  const float ppu = cam->pixels_per_unit();
  if (vp.w <= 0 || vp.h <= 0 || ppu <= 0) return;
  // World (y up) to output pixels (y down) for the top-left corner of a world rect.
  const auto to_px = [&](const Rect& w) {
    return Rect{vp.x + (w.x - view.x) * ppu, vp.y + (view.y + view.h - (w.y + w.h)) * ppu, w.w * ppu, w.h * ppu};
  };

  for (SpriteRenderer* s : st.sprites) {
    if (!s->active_and_enabled()) continue;
    const GameObject& o = s->game_object();
    const Vec2 scale = o.world_scale();
    if (scale.x == 0 || scale.y == 0 || s->size.x <= 0 || s->size.y <= 0) continue;
    Rect wb = s->world_bounds();
    // Cached with the world scale just read: no walk up the parents per sprite.
    const float rot = o.world_rotation();
    if (rot != 0) {
      // Rotation turns the rect about the pivot; the renderer turns about the centre, so move the
      // centre first.
      const Vec2 pivot = o.world_position();
      const Vec2 c = wb.center() - pivot;
      const float rad = rot * 3.14159265358979f / 180.0f;
      const float cs = std::cos(rad), sn = std::sin(rad);
      const Vec2 rc{c.x * cs - c.y * sn, c.x * sn + c.y * cs};
      wb.x = pivot.x + rc.x - wb.w / 2;
      wb.y = pivot.y + rc.y - wb.h / 2;
    }
    Rect cull = wb;
    if (rot != 0) {
      const float d = std::sqrt(wb.w * wb.w + wb.h * wb.h);
      cull = {wb.x + wb.w / 2 - d / 2, wb.y + wb.h / 2 - d / 2, d, d};
    }
    if (!overlaps(cull, view)) {
      ++st.culled;
      continue;
    }
    DrawItem it{o.sorting_order, s->serial_, 0, &s->sprite(), &s->keep_, to_px(wb), {}};
    const bool fx = s->flip_x != (scale.x < 0);
    const bool fy = s->flip_y != (scale.y < 0);
    it.opts.tint = s->color;
    // A vertical flip is a half turn of the horizontally flipped image.
    it.opts.flip_x = fx != fy;
    it.opts.rotation = rot + (fy ? 180.0f : 0.0f);
    st.items.push_back(it);
  }

  for (ParticleEmitter* e : st.emitters) {
    if (!e->active_and_enabled() || e->particles_.empty()) continue;
    const int order = e->game_object().sorting_order;
    if (e->kept_sprite_ != e->sprite) {
      // A new path: the rasters the particles kept were the old one's.
      for (Particle& p : e->particles_) p.keep = {};
      e->kept_sprite_ = e->sprite;
    }
    uint32_t i = 0;
    for (Particle& p : e->particles_) {
      const float sz = e->size_of(p);
      const Rect wb{p.position.x - sz / 2, p.position.y - sz / 2, sz, sz};
      if (sz <= 0 || !overlaps(wb, view)) {
        ++st.culled;
        ++i;
        continue;
      }
      DrawItem it{order, e->serial_, i++, &e->sprite, &p.keep, to_px(wb), {}};
      it.opts.tint = e->color_of(p);
      it.opts.rotation = p.rotation;
      st.items.push_back(it);
    }
  }

  // Sorted by (order, serial, sub) packed into two words beside each item's index, so the sort
  // compares integers it holds instead of reaching into the items.
  st.order.resize(st.items.size());
  for (uint32_t i = 0; i < st.order.size(); ++i) {
    const DrawItem& it = st.items[i];
    const uint64_t order = uint32_t(it.order) ^ 0x80000000u;  // ints in unsigned order
    st.order[i] = {(order << 32) | (it.serial >> 32), (it.serial << 32) | it.sub, i};
  }
  std::sort(st.order.begin(), st.order.end(), [](const SortKey& x, const SortKey& y) {
    return x.hi != y.hi ? x.hi < y.hi : x.lo < y.lo;
  });

  r.push_clip(vp);
  for (const SortKey& k : st.order) {
    const DrawItem& it = st.items[k.item];
    r.draw_sprite(*it.sprite, it.px, it.opts, *it.keep);
  }
  r.pop_clip();
  st.drawn = st.items.size();
}

void register_world_components() {
  ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::add<Camera>("Camera");
  ComponentRegistry::add<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::add<Collider2D>("Collider2D");
  ComponentRegistry::add<NavSurface>("NavSurface");
  ComponentRegistry::add<NavBlocker>("NavBlocker");
  ComponentRegistry::add<NavAgent>("NavAgent");
}

void World::attach(Scene& scene) { scene.set_world_phase([] { World::step(); }); }

void World::step() {
  Navigation::update(Time::delta_time());
  Physics2D::sync_transforms();
}

void World::render(Renderer& r) { WorldDraw::render(r); }

WorldStats World::stats() {
  WorldStats s;
  s.sprites = WorldDraw::sprite_count();
  s.drawn = WorldDraw::drawn();
  s.culled = WorldDraw::culled();
  s.colliders = Physics2D::collider_count();
  s.agents = Navigation::agent_count();
  return s;
}

}  // namespace eng
