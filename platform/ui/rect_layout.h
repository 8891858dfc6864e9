// Rect transform resolution in canvas units (y up) and the offset form of a rect transform.
#pragma once
#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {

// Where a node sits: its rect in its own local space and the map from that space to canvas units,
// canvas = offset + scale * local (per axis). Scales of the chain accumulate about each pivot.
struct NodeFrame {
  Rect rect;
  Vec2 offset;
  Vec2 scale{1, 1};

  // An unscaled frame for a root rect.
  static NodeFrame root(const Rect& r) {
    NodeFrame f;
    f.rect = r;
    return f;
  }
  Rect world() const { return {offset.x + scale.x * rect.x, offset.y + scale.y * rect.y, scale.x * rect.w, scale.y * rect.h}; }
  Vec2 to_world(Vec2 local) const { return offset + scale * local; }
};

// The rect of a node in its parent's local space: anchors place a reference span inside `parent`,
// the span grows by size_delta, and anchored_position moves the pivot from the anchor reference.
Rect resolve_rect(const Rect& parent, const RectTransform& rt);

// The frame of a child whose parent has frame `parent`. A child without a rect transform takes its
// parent's rect. The child's local scale applies about its pivot.
NodeFrame child_frame(const NodeFrame& parent, const GameObject& child);

// Offsets of the rect's corners from its anchor corners (lower-left and upper-right).
Vec2 offset_min(const RectTransform& rt);
Vec2 offset_max(const RectTransform& rt);
// Keeps anchors and pivot; moves the corners to the given offsets from the anchor corners.
void set_offsets(RectTransform& rt, Vec2 min, Vec2 max);

}  // namespace eng
