/*
 * Turns anchors, pivot, offset and size into a concrete rect, then chains such rects from parent
 * to child while carrying scale and offset along. The corner-offset functions convert the same
 * transform to and from its lower-left and upper-right form.
 */
#include "platform/ui/rect_layout.h"

namespace eng {

Rect resolve_rect(const Rect& parent, const RectTransform& rt) {
  const Vec2 amin{parent.x + rt.anchor_min.x * parent.w, parent.y + rt.anchor_min.y * parent.h};
  const Vec2 amax{parent.x + rt.anchor_max.x * parent.w, parent.y + rt.anchor_max.y * parent.h};
  const Vec2 size = (amax - amin) + rt.size_delta;
  // For a parent from 0 to 200, both anchors 0.5, pivot 0, position 10 and size 50, the reference
  // is 100 and the rect runs from 110 to 160.
  const Vec2 reference{amin.x + (amax.x - amin.x) * rt.pivot.x, amin.y + (amax.y - amin.y) * rt.pivot.y};
  const Vec2 pivot = reference + rt.anchored_position;
  return {pivot.x - size.x * rt.pivot.x, pivot.y - size.y * rt.pivot.y, size.x, size.y};
}

NodeFrame child_frame(const NodeFrame& parent, const GameObject& child) {
  const RectTransform* rt = child.rect();
  if (!rt) return parent;
  NodeFrame f;
  f.rect = resolve_rect(parent.rect, *rt);
  const Vec2 s = child.transform().scale;
  if (s.x == 1 && s.y == 1) {
    f.offset = parent.offset;
    f.scale = parent.scale;
    return f;
  }
  const Vec2 pivot{f.rect.x + f.rect.w * rt->pivot.x, f.rect.y + f.rect.h * rt->pivot.y};
  // local q maps to parent space as pivot + s * (q - pivot).
  f.offset = parent.offset + parent.scale * (pivot - pivot * s);
  f.scale = parent.scale * s;
  return f;
}

Vec2 offset_min(const RectTransform& rt) { return rt.anchored_position - rt.size_delta * rt.pivot; }

Vec2 offset_max(const RectTransform& rt) {
  return rt.anchored_position + rt.size_delta * (Vec2{1, 1} - rt.pivot);
}

void set_offsets(RectTransform& rt, Vec2 min, Vec2 max) {
  rt.size_delta = max - min;
  // Needs the size_delta just written; offset_min subtracts the same product and so returns min.
  rt.anchored_position = min + rt.size_delta * rt.pivot;
}

}  // namespace eng
