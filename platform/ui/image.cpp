/*
 * Draws a rectangle of one colour or a sprite, shown up to a fill fraction and coloured by the
 * image's colour, the state tint and the canvas alpha. Drawing works on a copy of the rect, which
 * it narrows by fill (no sprite) or by aspect (sprite), tests against the clip and passes to the
 * renderer. The native size and the kept rasters belong to one sprite path, so a path change has
 * to go through set_sprite, which drops both.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/ui_props.h"

namespace eng {

void Image::set_sprite(std::string path) {
  if (path == sprite_) return;
  sprite_ = std::move(path);
  native_known_ = false;
  keep_ = {};
}

void Image::draw(const DrawContext& dc, const Rect& px_in) {
  const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
  if (fill <= 0) return;
  Color c = color * dc.tint;
  c.a *= dc.alpha;
  if (c.a <= 0) return;
  Rect px = px_in;
  if (sprite_.empty()) {
    // Without a sprite, linear fills cut the rect; a radial fill needs a sprite's shape.
    if (fill < 1 && fill_method == FillMethod::Horizontal) {
      const float w = px.w * fill;
      // Origin 1 keeps the right end: x 10, width 100 and fill 0.25 give x 85, width 25.
      if (fill_origin == 1) px.x += px.w - w;
      px.w = w;
    } else if (fill < 1 && fill_method == FillMethod::Vertical) {
      const float h = px.h * fill;
      // y grows downward, so origin 0 keeps the bottom edge by moving the top.
      if (fill_origin == 0) px.y += px.h - h;
      px.h = h;
    }
    if (overlaps(px, dc.clip)) dc.renderer->fill_rect(px, c);
    return;
  }
  if (preserve_aspect) {
    if (!native_known_) {
      native_ = dc.renderer->sprite_size(sprite_);
      native_known_ = true;
    }
    if (native_.w > 0 && native_.h > 0 && px.w > 0 && px.h > 0) {
      const float aspect = float(native_.w) / float(native_.h);
      // A rect wider than the sprite is limited by its height: 200 x 50 at aspect 2 becomes 100
      // wide, moved right by 50.
      if (px.w / px.h > aspect) {
        const float w = px.h * aspect;
        px.x += (px.w - w) / 2;
        px.w = w;
      } else {
        const float h = px.w / aspect;
        px.y += (px.h - h) / 2;
        px.h = h;
      }
    }
  }
  if (!overlaps(px, dc.clip)) return;
  SpriteDraw d;
  d.tint = c;
  d.fill_amount = fill;
  d.fill = fill_method;
  d.fill_origin = fill_origin;
  d.rotation = dc.rotation;
  dc.renderer->draw_sprite(sprite_, px, d, keep_);
}

void Image::configure(const nlohmann::json& j) {
  Graphic::configure(j);
  // Read into a copy so that a new path still resets the caches.
  std::string s = sprite_;
  props::read(j, "sprite", s, *this);
  set_sprite(std::move(s));
  props::read(j, "fill_amount", fill_amount, *this);
  props::read(j, "fill_origin", fill_origin, *this);
  props::read(j, "preserve_aspect", preserve_aspect, *this);
  static constexpr props::Named<FillMethod> kMethods[] = {
      {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}};
  props::read_enum(j, "fill_method", fill_method, kMethods, *this);
}

}  // namespace eng
