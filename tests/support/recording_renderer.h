// A Renderer double that records every draw call, with simple exact text metrics.
#pragma once
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace test {

// Text metrics: every code point is size / 2 pixels wide, a line is size * 5 / 4 pixels high.
class RecordingRenderer : public eng::Renderer {
 public:
  enum class Kind { Fill, Sprite, Text, PushClip, PopClip };
  struct Op {
    Kind kind;
    eng::Rect px = {};      // Fill, Sprite, PushClip: the rect; Text: (x, y) of the run
    eng::Color color = {};  // Fill colour, Sprite tint, Text colour
    std::string text = {};  // Text run, or sprite path
    eng::SpriteDraw sprite = {};
    eng::TextStyle style = {};
    eng::Rect clip = {};    // innermost clip at the time (w < 0: none)
  };

  RecordingRenderer(int w = 720, int h = 1280) : w_(w), h_(h) {}

  std::vector<Op> ops;
  int measures = 0;  // measure_text calls so far
  // Native sizes for sprite_size(); missing sprites are {0, 0}.
  std::vector<std::pair<std::string, eng::TextSize>> sprite_sizes;

  int width() const override { return w_; }
  int height() const override { return h_; }
  void begin_frame(eng::Color) override { ops.clear(); }
  void end_frame() override {}
  void fill_rect(const eng::Rect& px, eng::Color c) override;
  void draw_sprite(const std::string& sprite, const eng::Rect& px, const eng::SpriteDraw& opts) override;
  eng::TextSize sprite_size(const std::string& sprite) override;
  eng::TextSize measure_text(const std::string& utf8, const eng::TextStyle& style) override;
  void draw_text(const std::string& utf8, float x, float y, const eng::TextStyle& style) override;
  int line_height(const eng::TextStyle& style) override { return style.size * 5 / 4; }
  bool has_glyphs(const std::string&, const eng::TextStyle&) override { return true; }
  void push_clip(const eng::Rect& px) override;
  void pop_clip() override;
  eng::Rect clip() const override { return clips_.empty() ? eng::Rect{0, 0, float(w_), float(h_)} : clips_.back(); }
  bool save_png(const std::string&) override { return false; }
  float coverage() override { return ops.empty() ? 0.0f : 1.0f; }
  eng::Color read_pixel(int, int) override { return {0, 0, 0, 0}; }
  eng::RenderStats stats() const override { return {}; }

  // The recorded ops of one kind, in order.
  std::vector<Op> of(Kind k) const;
  // Text runs joined, in draw order.
  std::string all_text() const;
  int clip_depth() const { return static_cast<int>(clips_.size()); }

 private:
  eng::Rect current_clip() const { return clips_.empty() ? eng::Rect{0, 0, -1, -1} : clips_.back(); }
  int w_, h_;
  std::vector<eng::Rect> clips_;
};

}  // namespace test
