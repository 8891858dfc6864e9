// The UI root: a portrait canvas that scales a reference resolution to the game view.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/ui_element.h"

namespace eng {

// Canvas units to output pixels for one view size, computed once and applied many times.
struct ScreenMap {
  float scale = 1;  // pixels per canvas unit
  Vec2 origin;      // the view's top-left in the output
  float height = 0; // the view's height in pixels

  Rect to_screen(const Rect& r) const {
    return {origin.x + r.x * scale, origin.y + height - (r.y + r.h) * scale, r.w * scale, r.h * scale};
  }
  Vec2 to_canvas(Vec2 px) const { return {(px.x - origin.x) / scale, (height - (px.y - origin.y)) / scale}; }
};

class Canvas : public Component {
 public:
  Vec2 reference_resolution{720, 1280};
  // Blends between matching the view's width (0) and its height (1), on a log scale. Values outside
  // 0..1 are clamped when the scale is computed.
  float match = 0;

  // Output pixels per canvas unit for a view of `view` pixels.
  static float scale_for(Vec2 view, Vec2 reference, float match);

  // Output pixels per canvas unit for the current eng::Screen view.
  float scale_factor() const;
  // The canvas in its own units; the root rect spans (0, 0) to size().
  Vec2 size() const;
  Rect root_rect() const { return {0, 0, size().x, size().y}; }
  // Canvas units (y up) to output pixels (y down, inside the letterboxed view) and back.
  Vec2 canvas_to_screen(Vec2 p) const;
  Vec2 screen_to_canvas(Vec2 px) const;
  // A canvas rect to output pixels; the result's (x, y) is its top-left corner.
  Rect canvas_to_screen(const Rect& r) const;

  ScreenMap screen_map() const;

  // Writes the root size into this object's rect transform, for code that reads it.
  void sync_rect();

  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Canvas); }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
