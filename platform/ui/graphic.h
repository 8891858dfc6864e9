// The base of drawn UI components: a colour, whether it takes pointer hits, and how it draws.
#pragma once
#include "platform/core/object.h"
#include "platform/render/renderer.h"

namespace eng {

// What a graphic needs from the walk that draws it.
struct DrawContext {
  Renderer* renderer = nullptr;
  float alpha = 1;            // the product of the canvas groups above
  Color tint{1, 1, 1, 1};     // a button's state tint on its own graphic
  float canvas_scale = 1;     // output pixels per canvas unit
  Vec2 world_scale{1, 1};     // scale of the node's frame (animated scales)
  float rotation = 0;         // degrees counter-clockwise, summed up the chain
  Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};  // the innermost mask, output pixels
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A node draws (and takes hits with) its first enabled graphic, as with one graphic per object.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycast_target = true;

  // Draws into `px` (output pixels, y down, (x, y) the top-left corner).
  virtual void draw(const DrawContext& dc, const Rect& px) = 0;
  // Reads "color" and "raycast_target".
  void configure(const nlohmann::json& props) override;
};

}  // namespace eng
