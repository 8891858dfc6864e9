/*
 * Turns the text into runs, the runs into a layout at an output pixel size, and the layout into
 * draw calls. Properties that shape the layout change through update, which raises a generation
 * number; the runs and both layouts remember the number they were built from and rebuild on next
 * use when it differs. Colour and outline are applied at draw time and leave the layout alone.
 * Measuring and drawing share the wrapped layout, so a label drawn at the size it was measured for
 * need not be laid out again.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_props.h"

namespace eng {

void Label::set_text(std::string t) { update(text_, std::move(t)); }
void Label::set_font(std::string f) { update(font_, std::move(f)); }
void Label::set_size(int s) { update(size_, std::max(1, s)); }
void Label::set_bold(bool b) { update(bold_, b); }
void Label::set_alignment(Alignment a) { update(align_, a); }
void Label::set_wrap(bool w) { update(wrap_, w); }
void Label::set_line_spacing(float s) { update(line_spacing_, s); }
void Label::set_rich_text(bool on) { update(rich_, on); }

const std::vector<RichRun>& Label::runs() {
  if (runs_gen_ != generation_) {
    if (rich_) {
      runs_ = parse_rich_text(text_);
    } else {
      // One plain run, its string reused when the text changes every frame.
      if (text_.empty()) {
        runs_.clear();
      } else {
        runs_.resize(1);
        // The string is moved out and back so that the reset clears the run's style while the
        // string keeps its buffer.
        std::string keep = std::move(runs_[0].text);
        runs_[0] = RichRun{};
        runs_[0].text = std::move(keep);
        runs_[0].text.assign(text_);
      }
    }
    runs_gen_ = generation_;
  }
  return runs_;
}

void Label::ensure_layout(TextLayout& out, int& key_px, float& key_w, uint64_t& key_gen, const void*& key_m,
                          int px_size, float width, bool wrap, float size_scale, Renderer* r) {
  // wrap needs no place in the key: unwrapped_ is always laid out with false, and layout_ follows
  // wrap_, whose change raises the generation. The renderer is in the key because the text metrics
  // come from it.
  if (key_px == px_size && key_w == width && key_gen == generation_ && key_m == r) return;
  TextParams p;
  p.base.font = font_;
  p.base.size = px_size;
  p.base.bold = bold_;
  p.size_scale = size_scale;
  p.width = width;
  p.align = align_;
  p.wrap = wrap;
  p.line_spacing = line_spacing_;
  layout_text(runs(), p, text_metrics(r), out);
  key_px = px_size;
  key_w = width;
  key_gen = generation_;
  key_m = r;
}

Vec2 Label::preferred_size(float width, float canvas_scale) {
  // The result is divided by the scale, so zero must not get through.
  if (canvas_scale <= 0) canvas_scale = 1;
  Renderer* r = Renderer::current();
  const int px = std::max(1, static_cast<int>(std::lround(size_ * canvas_scale)));
  // Rounded to hundredths of a pixel as in draw, so that tiny differences still match the cached
  // width: 99.996 and 100.004 both become 100.
  const float w = std::round(width * canvas_scale * 100) / 100;
  ensure_layout(unwrapped_, unwrapped_px_, unwrapped_w_, unwrapped_gen_, unwrapped_metrics_, px, w, false,
                canvas_scale, r);
  float h = unwrapped_.height;
  if (wrap_) {
    ensure_layout(layout_, layout_px_, layout_w_, layout_gen_, layout_metrics_, px, w, true, canvas_scale, r);
    h = layout_.height;
  }
  // The width comes from the unwrapped layout even when wrapping is on; a wrapped width would
  // depend on the width passed in.
  return {unwrapped_.width / canvas_scale, h / canvas_scale};
}

void Label::draw(const DrawContext& dc, const Rect& px) {
  const float scale = dc.canvas_scale * dc.world_scale.y;
  const int px_size = std::max(1, static_cast<int>(std::lround(size_ * scale)));
  const float w = std::round(px.w * 100) / 100;
  ensure_layout(layout_, layout_px_, layout_w_, layout_gen_, layout_metrics_, px_size, w, wrap_, scale, dc.renderer);
  // Stored before the early returns, so an empty or clipped label still reports its current rect.
  drawn_ = px;
  // Goes negative when the text is taller than the rect: height 60 in 40 at fraction 0.5 gives
  // -10, an equal overrun above and below.
  drawn_offset_y_ = (px.h - layout_.height) * align_y_from_top(align_);
  if (layout_.pieces.empty()) return;
  // The clip test takes the text's block rather than the rect, since text may run past the rect.
  const Rect block{px.x + layout_.left, px.y + drawn_offset_y_, layout_.width, layout_.height};
  if (!overlaps(block, dc.clip)) return;
  const Color own = color * dc.tint;
  const float alpha = color.a * dc.alpha;
  const auto piece_color = [&](const TextPiece& piece) {
    // own_color means the piece takes the label's colour. A piece with a different colour is still
    // multiplied by the label's alpha, so fading the label fades all its text.
    Color c = piece.own_color ? own : piece.color * dc.tint;
    c.a = (piece.own_color ? own.a * dc.alpha : piece.color.a * alpha);
    return c;
  };
  if (outline.a > 0 && outline_width > 0) {
    // Eight copies around each piece in the rim's colour, under the text.
    const float d = std::max(1.0f, outline_width * scale);
    Color rim = outline;
    // The rim fades together with the text.
    rim.a = outline.a * alpha;
    if (layout_.pieces.size() == 1) {
      // One piece (a damage number): the renderer may keep its rim and text as one picture.
      TextPiece& piece = layout_.pieces.front();
      piece.style.color = piece_color(piece);
      dc.renderer->draw_outlined_text(piece.text, px.x + piece.x, px.y + drawn_offset_y_ + piece.y, piece.style, rim, d);
      return;
    }
    // Every piece's rim goes under every piece's text.
    for (TextPiece& piece : layout_.pieces) {
      TextStyle st = piece.style;
      st.color = rim;
      for (const auto& k : Renderer::kOutlineRing)
        dc.renderer->draw_text(piece.text, px.x + piece.x + k[0] * d, px.y + drawn_offset_y_ + piece.y + k[1] * d, st);
    }
  }
  for (TextPiece& piece : layout_.pieces) {
    const Color c = piece_color(piece);
    if (c.a <= 0) continue;
    // Writing into the cached piece is harmless to the cache, as the colour is set again on each
    // draw.
    piece.style.color = c;
    dc.renderer->draw_text(piece.text, px.x + piece.x, px.y + drawn_offset_y_ + piece.y, piece.style);
  }
}

bool Label::overflows() const {
  constexpr float kSlack = 1;  // pixels of rounding
  return layout_.width > drawn_.w + kSlack || layout_.height > drawn_.h + kSlack ||
         layout_.left < -kSlack;
}

void Label::configure(const nlohmann::json& j) {
  Graphic::configure(j);
  props::read(j, "outline", outline, *this);
  props::read(j, "outline_width", outline_width, *this);
  // Compares a copy with the field through update, so configuring the same values again keeps the
  // cached layouts.
  auto read = [&](const char* key, auto& field) {
    auto v = field;
    props::read(j, key, v, *this);
    update(field, std::move(v));
  };
  read("text", text_);
  read("font", font_);
  read("bold", bold_);
  read("alignment", align_);
  read("wrap", wrap_);
  read("line_spacing", line_spacing_);
  read("rich_text", rich_);
  // Goes through the setter, which holds the size at 1 or more.
  int size = size_;
  props::read(j, "size", size, *this);
  set_size(size);
}

}  // namespace eng
