/*
 * Records a frame's drawing calls as a list, finds what differs from the previous list, and
 * replays only what touches that area. Each draw is stored with the bounds it may touch, cut to
 * the clip in force. end_frame compares the two lists place by place, unites the bounds of
 * differing draws into one damage rect and swaps the lists, so redraw must come after end_frame
 * and reads the frame from last_.
 */
#include "platform/render/frame_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/res/resources.h"

namespace eng {
namespace {

bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A field added to SpriteDraw has to be compared here too, or a change in it alone would not be
// redrawn; the same goes for TextStyle below.
bool same(const SpriteDraw& a, const SpriteDraw& b) {
  return same(a.tint, b.tint) && a.fill_amount == b.fill_amount && a.fill == b.fill && a.fill_origin == b.fill_origin &&
         a.rotation == b.rotation && a.flip_x == b.flip_x && a.additive == b.additive;
}

bool same(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.size == b.size && a.bold == b.bold && same(a.color, b.color);
}

// Rects that only touch give zero size: x 0..10 against 10..15 leaves x0 = x1 = 10.
Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// Empty rects are skipped, or the empty damage that end_frame starts from would stretch the result
// to the origin.
Rect unite(const Rect& a, const Rect& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// A margin for rounding to whole pixels and for filtering at edges.
Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

// Compares only the fields its kind uses. `bounds` is left out: a changed clip shows up in its own
// PushClip op.
bool FrameRecorder::Op::operator==(const Op& o) const {
  if (kind != o.kind || !same(px, o.px)) return false;
  switch (kind) {
    case Kind::Fill: return same(color, o.color);
    case Kind::Sprite: return text == o.text && same(sprite, o.sprite);
    case Kind::Text: return text == o.text && same(style, o.style);
    case Kind::PushClip:
    case Kind::PopClip: return true;
  }
  return true;
}

Rect FrameRecorder::clip() const {
  return clips_.empty() ? Rect{0, 0, float(width()), float(height())} : clips_.back();
}

// A draw that is clipped away entirely is still recorded, with empty bounds, so later ops keep
// their places for the comparison.
void FrameRecorder::add(Op op, Rect bounds) {
  op.bounds = intersection(bounds, clip());
  ops_.push_back(std::move(op));
}

void FrameRecorder::begin_frame(Color clear) {
  ops_.clear();
  clips_.clear();
  clear_ = clear;
}

void FrameRecorder::fill_rect(const Rect& px, Color c) {
  // A fully transparent fill leaves no op, so a fade reaching zero changes the op count and
  // end_frame redraws the whole output.
  if (c.a <= 0) return;
  add({.kind = Kind::Fill, .px = px, .color = c}, grown(px, 1));
}

void FrameRecorder::draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& opts) {
  Rect bounds = px;
  if (opts.rotation != 0) {
    // Any turn stays inside the circle through the corners.
    const float r = std::sqrt(px.w * px.w + px.h * px.h) / 2;
    // The square around that circle: a 30 x 40 sprite at (0, 0) has r = 25 and gets {-10, -5, 50,
    // 50}.
    bounds = {px.x + px.w / 2 - r, px.y + px.h / 2 - r, 2 * r, 2 * r};
  }
  add({.kind = Kind::Sprite, .px = px, .text = sprite, .sprite = opts}, grown(bounds, 2));
}

void FrameRecorder::draw_text(const std::string& utf8, float x, float y, const TextStyle& style) {
  if (utf8.empty() || style.color.a <= 0) return;
  const TextSize s = target_.measure_text(utf8, style);
  // Glyphs may reach past the measured box by a little (overhangs, accents).
  const float margin = 2 + style.size / 4.0f;
  add({.kind = Kind::Text, .px = {x, y, 0, 0}, .text = utf8, .style = style},
      grown({x, y, float(s.w), float(std::max(s.h, style.size))}, margin));
}

// The op keeps the rect as given for the replay, while the stack holds it cut to the enclosing
// clip, so nested clips can only narrow.
void FrameRecorder::push_clip(const Rect& px) {
  ops_.push_back({.kind = Kind::PushClip, .px = px});
  clips_.push_back(intersection(px, clip()));
}

void FrameRecorder::pop_clip() {
  ops_.push_back({.kind = Kind::PopClip});
  if (!clips_.empty()) clips_.pop_back();
}

void FrameRecorder::end_frame() {
  const Rect full{0, 0, float(width()), float(height())};
  change_ = {};
  // New resource roots may change what the same sprite path shows.
  bool whole = whole_ || ops_.size() != last_.size() || !same(clear_, last_clear_) ||
               generation_ != Resources::generation();
  generation_ = Resources::generation();
  Rect damage{};
  // Equal list sizes were checked above, so last_[i] exists.
  for (size_t i = 0; !whole && i < ops_.size(); ++i) {
    const Op& now = ops_[i];
    const Op& before = last_[i];
    if (now == before) continue;
    // A changed clip changes what everything inside it shows.
    if (now.kind == Kind::PushClip || now.kind == Kind::PopClip || before.kind != now.kind) {
      whole = true;
      break;
    }
    // Both places count: the old one must be cleared and the new one drawn. A fill moved from x 10
    // to 15, 20 wide, has bounds 9..31 and 14..36, so x 9..36 is damaged.
    damage = unite(damage, unite(now.bounds, before.bounds));
  }
  if (whole) damage = full;
  damage = intersection(damage, full);
  // Ops that differ only where the clip hides them have empty bounds and leave the frame
  // unchanged.
  change_.changed = !empty(damage);
  change_.damage = change_.changed ? damage : Rect{};
  whole_ = false;
  last_clear_ = clear_;
  // The old list goes to ops_, where begin_frame empties it.
  std::swap(ops_, last_);
}

void FrameRecorder::redraw() {
  // The recorded frame is in last_ now.
  target_.begin_partial_frame(last_clear_, change_.damage);
  if (change_.changed) {
    for (const Op& op : last_) {
      const bool draws = op.kind == Kind::Fill || op.kind == Kind::Sprite || op.kind == Kind::Text;
      // Clip ops are replayed even outside the damage, so the target's clip stack matches the
      // recorded one at each draw. Unchanged draws that overlap the damage are repeated in order,
      // which keeps the stacking right.
      if (draws && empty(intersection(op.bounds, change_.damage))) continue;
      switch (op.kind) {
        case Kind::Fill: target_.fill_rect(op.px, op.color); break;
        case Kind::Sprite: target_.draw_sprite(op.text, op.px, op.sprite); break;
        case Kind::Text: target_.draw_text(op.text, op.px.x, op.px.y, op.style); break;
        case Kind::PushClip: target_.push_clip(op.px); break;
        case Kind::PopClip: target_.pop_clip(); break;
      }
    }
  }
  target_.end_frame();
}

}  // namespace eng
