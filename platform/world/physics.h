// 2D colliders in a Box2D broadphase, and queries over them: point, circle and ray. There is no
// simulation; colliders follow their objects.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {

enum class ColliderShape : uint8_t { Circle, Box };

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  ColliderShape shape() const { return shape_; }
  float radius() const { return radius_; }
  Vec2 size() const { return size_; }
  Vec2 offset() const { return offset_; }
  int layer() const { return layer_; }
  void set_circle(float radius);
  void set_box(Vec2 size);
  void set_offset(Vec2 offset);
  // 0..31; queries take a mask of layers (bit n for layer n).
  void set_layer(int layer);

  // World-space centre, and the shape in world units (the object's world scale applies; boxes stay
  // axis-aligned).
  Vec2 world_center() const;
  float world_radius() const;
  Vec2 world_size() const;
  bool contains(Vec2 p) const;
  uint64_t creation_order() const { return serial_; }

  // Keys: shape ("circle" or "box"), radius, size, offset, layer.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "Collider2D"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  void refresh();
  ColliderShape shape_ = ColliderShape::Circle;
  float radius_ = 0.5f;
  Vec2 size_{1, 1};
  Vec2 offset_{};
  int layer_ = 0;
  uint64_t serial_;
  int proxy_ = -1;   // broadphase proxy while enabled
  int slot_ = -1;    // index in the enabled list
  Vec2 synced_center_{};
  Vec2 synced_extent_{};
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;      // where the ray enters the shape (the origin when it starts inside)
  Vec2 normal;     // outward normal there ((0, 0) when the ray starts inside)
  float distance = 0;
};

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class Physics2D {
 public:
  // Colliders containing `p`, nearest centre first, ties in creation order.
  static std::vector<Collider2D*> overlap_point(Vec2 p, uint32_t layer_mask = kAllLayers);
  // Colliders touching the circle, nearest centre first, ties in creation order.
  static std::vector<Collider2D*> overlap_circle(Vec2 center, float radius, uint32_t layer_mask = kAllLayers);
  // Every collider the ray meets within `distance`, nearest hit first, ties in creation order. A
  // distance of 0 gives the colliders containing the origin. `direction` need not be unit length.
  static std::vector<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                           uint32_t layer_mask = kAllLayers);
  // The same, filling `out` (cleared first) so a caller can reuse its storage.
  static void overlap_point(Vec2 p, uint32_t layer_mask, std::vector<Collider2D*>& out);
  static void overlap_circle(Vec2 center, float radius, uint32_t layer_mask, std::vector<Collider2D*>& out);
  static void raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask,
                      std::vector<RaycastHit2D>& out);

  // Moves every collider's broadphase entry to where its object is now. The world step does this
  // once per frame; queries right after moving objects by hand may call it first.
  static void sync_transforms();
  static size_t collider_count();
};

}  // namespace eng
