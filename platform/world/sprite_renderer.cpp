/*
 * Computes a sprite's world rectangle, reads its settings and registers it with WorldDraw while
 * enabled.
 */
#include "platform/world/sprite_renderer.h"

#include <cmath>

#include "platform/ui/ui_props.h"
#include "platform/world/world_internal.h"

namespace eng {

SpriteRenderer::SpriteRenderer() : serial_(WorldDraw::next_serial()) {}
SpriteRenderer::~SpriteRenderer() { WorldDraw::remove(this); }

Rect SpriteRenderer::world_bounds() const {
  const Vec2 s = game_object().world_scale();
  const Vec2 p = game_object().world_position();
  const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  // Mirroring keeps the pivot at the object: width 1, pivot 0.25 and scale -2 give a share of
  // 0.75, so the left edge lies 1.5 left of it.
  const float px = s.x < 0 ? 1 - pivot.x : pivot.x;
  const float py = s.y < 0 ? 1 - pivot.y : pivot.y;
  return {p.x - px * w, p.y - py * h, w, h};
}

void SpriteRenderer::configure(const nlohmann::json& j) {
  std::string path = sprite_;
  props::read(j, "sprite", path, *this);
  // Going through the setter drops the kept rasters only when the path changes.
  set_sprite(std::move(path));
  props::read(j, "size", size, *this);
  props::read(j, "pivot", pivot, *this);
  props::read(j, "color", color, *this);
  props::read(j, "flip_x", flip_x, *this);
  props::read(j, "flip_y", flip_y, *this);
}

void SpriteRenderer::OnEnable() { WorldDraw::add(this); }
void SpriteRenderer::OnDisable() { WorldDraw::remove(this); }

}  // namespace eng
