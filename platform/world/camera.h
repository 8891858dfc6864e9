// The orthographic world camera and its point conversions.
//
// Screen points are output pixels with y down, the same space as pointer events. Viewport points
// are normalised over the camera's viewport: (0, 0) its lower-left, (1, 1) its upper-right. World
// points are in world units, y up.
#pragma once
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {

class Camera : public Component {
 public:
  // Half the view's height in world units.
  float size = 5;
  // The part of the game view drawn into, normalised, from the lower-left (the safe area).
  Rect viewport{0, 0, 1, 1};

  // The first enabled camera, or null. The scene's camera object is "_camera".
  static Camera* main();

  // The object's world position: the centre of the view.
  Vec2 position() const;
  // Width over height of the viewport in pixels.
  float aspect() const;
  // The viewport in output pixels ((x, y) its top-left corner).
  Rect pixel_rect() const;
  // What the camera sees, in world units ((x, y) the lower-left corner).
  Rect view_bounds() const;
  // Output pixels per world unit.
  float pixels_per_unit() const;

  // world_to_screen with the view worked out once, for converting many points while the camera
  // and the screen stay as they are: the same arithmetic, so the same pixels.
  struct Projection {
    Rect view;    // view_bounds()
    Rect pixels;  // pixel_rect()
    Vec2 operator()(Vec2 world) const;
  };
  Projection projection() const;

  Vec2 world_to_screen(Vec2 world) const;
  Vec2 screen_to_world(Vec2 screen) const;
  Vec2 world_to_viewport(Vec2 world) const;
  Vec2 viewport_to_world(Vec2 viewport) const;
  Vec2 screen_to_viewport(Vec2 screen) const;
  Vec2 viewport_to_screen(Vec2 viewport) const;

  // Keys: size, viewport [x, y, w, h].
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "Camera"; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
