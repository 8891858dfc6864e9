/*
 * Logs each draw and clip call in ops, so a test can inspect what was drawn without real output.
 * Draws are stamped with the top of the clip stack that push_clip and pop_clip keep, and of() and
 * all_text() read the log back. A new frame clears ops but not the clip stack, so an unbalanced
 * push carries over.
 */
#include "tests/support/recording_renderer.h"

namespace test {

namespace {
size_t code_points(const std::string& s) {
  size_t n = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx): the two bytes C3 A9 count as one.
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}
}  // namespace

void RecordingRenderer::fill_rect(const eng::Rect& px, eng::Color c) {
  Op op{Kind::Fill, px, c};
  op.clip = current_clip();
  ops.push_back(op);
}

void RecordingRenderer::draw_sprite(const std::string& sprite, const eng::Rect& px, const eng::SpriteDraw& opts) {
  Op op{Kind::Sprite, px, opts.tint, sprite, opts};
  op.clip = current_clip();
  ops.push_back(op);
}

eng::TextSize RecordingRenderer::sprite_size(const std::string& sprite) {
  for (auto& [name, size] : sprite_sizes)
    if (name == sprite) return size;
  return {};
}

eng::TextSize RecordingRenderer::measure_text(const std::string& utf8, const eng::TextStyle& style) {
  ++measures;
  // Multiplies before halving: 3 code points at size 15 give 45 / 2 = 22, not 3 * 7 = 21.
  return {static_cast<int>(code_points(utf8)) * style.size / 2, line_height(style)};
}

void RecordingRenderer::draw_text(const std::string& utf8, float x, float y, const eng::TextStyle& style) {
  Op op{Kind::Text, {x, y, 0, 0}, style.color, utf8};
  op.style = style;
  op.clip = current_clip();
  ops.push_back(op);
}

void RecordingRenderer::push_clip(const eng::Rect& px) {
  clips_.push_back(px);
  ops.push_back({Kind::PushClip, px});
}

void RecordingRenderer::pop_clip() {
  // An unmatched pop is still logged, though the stack stays empty.
  if (!clips_.empty()) clips_.pop_back();
  ops.push_back({Kind::PopClip});
}

std::vector<RecordingRenderer::Op> RecordingRenderer::of(Kind k) const {
  std::vector<Op> out;
  for (auto& op : ops)
    if (op.kind == k) out.push_back(op);
  return out;
}

std::string RecordingRenderer::all_text() const {
  std::string s;
  for (auto& op : ops)
    if (op.kind == Kind::Text) s += op.text;
  return s;
}

}  // namespace test
