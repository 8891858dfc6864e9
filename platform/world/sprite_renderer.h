// A world sprite: a sprite resource drawn at its object's position in world units.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/core/types.h"
#include "platform/render/renderer.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  // Size in world units at scale 1; the object's world scale multiplies it (a negative scale
  // mirrors the sprite on that axis).
  Vec2 size{1, 1};
  // The point of the sprite at the object's position, 0..1 from the lower-left ([0.5, 0] = feet).
  Vec2 pivot{0.5f, 0.5f};
  // Tint; a channel above 1 adds an additive pass of (channel - 1) (hit flash, spawn glow).
  Color color{1, 1, 1, 1};
  bool flip_x = false;
  bool flip_y = false;

  // A sprite resource path ("unit/soldier_499", under assets/sprite, no extension); empty draws the
  // colour as a plain rectangle.
  const std::string& sprite() const { return sprite_; }
  void set_sprite(std::string path) {
    if (path == sprite_) return;
    sprite_ = std::move(path);
    keep_ = {};  // the rasters kept were the old path's
  }

  // The drawn rectangle in world units (y up, (x, y) its lower-left corner).
  Rect world_bounds() const;
  // Ties of sorting_order draw in this order: objects made earlier draw first.
  uint64_t creation_order() const { return serial_; }

  // Keys: sprite, size, pivot, color, flip_x, flip_y.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "SpriteRenderer"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string sprite_;
  SpriteKeep keep_;  // the renderer's rasters of the last draw
  uint64_t serial_;
  int slot_ = -1;  // index in the world's sprite list while enabled
  friend class WorldDraw;
};

}  // namespace eng
