// A UI text: font, size, colour, alignment, wrapping and inline markup, laid out once per change.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_element.h"

namespace eng {

class Label : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string t);
  const std::string& font() const { return font_; }
  void set_font(std::string f);
  // Canvas units; drawn at the matching output pixel size.
  int size() const { return size_; }
  void set_size(int s);
  bool bold() const { return bold_; }
  void set_bold(bool b);
  Alignment alignment() const { return align_; }
  void set_alignment(Alignment a);
  bool wrap() const { return wrap_; }
  void set_wrap(bool w);
  // Multiplies the distance between line tops.
  float line_spacing() const { return line_spacing_; }
  void set_line_spacing(float s);
  // When off, markup is shown as typed (input fields).
  bool rich_text() const { return rich_; }
  void set_rich_text(bool on);

  // The size the text wants in canvas units: x its widest line unwrapped, y its height when wrapped
  // at `width` canvas units. `canvas_scale` is output pixels per canvas unit.
  Vec2 preferred_size(float width, float canvas_scale);

  // A rim of `outline_width` canvas units around every glyph, so the text reads on any ground;
  // none while the colour is transparent.
  Color outline{0, 0, 0, 0};
  float outline_width = 0;

  // True when the last draw's text reached past its rect (wider or taller than it).
  bool overflows() const;

  // The layout of the last draw and the rect it was drawn into (for the input field's caret).
  const TextLayout& layout() const { return layout_; }
  const Rect& drawn_rect() const { return drawn_; }
  float drawn_offset_y() const { return drawn_offset_y_; }

  void draw(const DrawContext& dc, const Rect& px) override;
  // Keys: text, font, size, color, bold, alignment, wrap, line_spacing, rich_text, outline,
  // outline_width, raycast_target.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Label); }

 private:
  void changed() { ++generation_; }
  // Sets a property and marks the layout stale when it really changes.
  template <class T>
  void update(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    changed();
  }
  const std::vector<RichRun>& runs();
  // Lays out at `px_size` in `width` pixels unless the cached layout already matches.
  void ensure_layout(TextLayout& out, int& key_px, float& key_w, uint64_t& key_gen, const void*& key_m, int px_size,
                     float width, bool wrap, float size_scale, Renderer* r);

  std::string text_;
  std::string font_;
  int size_ = 28;
  bool bold_ = false;
  Alignment align_ = Alignment::UpperLeft;
  bool wrap_ = true;
  float line_spacing_ = 1;
  bool rich_ = true;

  uint64_t generation_ = 1;
  uint64_t runs_gen_ = 0;
  std::vector<RichRun> runs_;

  TextLayout layout_;
  int layout_px_ = -1;
  float layout_w_ = -1;
  uint64_t layout_gen_ = 0;
  const void* layout_metrics_ = nullptr;

  TextLayout unwrapped_;
  int unwrapped_px_ = -1;
  float unwrapped_w_ = -1;
  uint64_t unwrapped_gen_ = 0;
  const void* unwrapped_metrics_ = nullptr;

  Rect drawn_;
  float drawn_offset_y_ = 0;
};

}  // namespace eng
