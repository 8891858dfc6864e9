// Draws a frame into a recording first, so a frame in which nothing visible changed costs no
// drawing and no present, and one that changed redraws only the part that did.
#pragma once
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace eng {

class FrameRecorder final : public Renderer {
 public:
  // Measurements and sprite sizes come from `target`, which is drawn to by redraw().
  explicit FrameRecorder(Renderer& target) : target_(target) {}

  // What a recorded frame changed against the one before it.
  struct Change {
    bool changed = false;
    Rect damage{};  // the output area to redraw; the whole output after invalidate()
  };

  // begin_frame .. end_frame record; end_frame compares with the last frame recorded.
  void begin_frame(Color clear) override;
  void end_frame() override;
  const Change& change() const { return change_; }

  // Draws the damaged part of the recorded frame into the target and presents it; with nothing
  // damaged it presents the target's kept frame again.
  void redraw();
  // The next frame counts as changed everywhere (first frame, resize, a lost window surface).
  void invalidate() { whole_ = true; }

  int width() const override { return target_.width(); }
  int height() const override { return target_.height(); }
  void fill_rect(const Rect& px, Color c) override;
  using Renderer::draw_sprite;
  void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& opts) override;
  TextSize sprite_size(const std::string& sprite) override { return target_.sprite_size(sprite); }
  TextSize measure_text(const std::string& utf8, const TextStyle& style) override {
    return target_.measure_text(utf8, style);
  }
  void draw_text(const std::string& utf8, float x, float y, const TextStyle& style) override;
  int line_height(const TextStyle& style) override { return target_.line_height(style); }
  bool has_glyphs(const std::string& utf8, const TextStyle& style) override { return target_.has_glyphs(utf8, style); }
  void push_clip(const Rect& px) override;
  void pop_clip() override;
  Rect clip() const override;
  bool save_png(const std::string& path) override { return target_.save_png(path); }
  float coverage() override { return target_.coverage(); }
  Color read_pixel(int x, int y) override { return target_.read_pixel(x, y); }
  RenderStats stats() const override { return target_.stats(); }

 private:
  enum class Kind : unsigned char { Fill, Sprite, Text, PushClip, PopClip };
  struct Op {
    Kind kind;
    Rect px{};        // Fill, Sprite, PushClip: the rect; Text: (x, y)
    Color color{};
    std::string text{};  // sprite path or text
    SpriteDraw sprite{};
    TextStyle style{};
    Rect bounds{};    // pixels it may touch, inside its clip
    bool operator==(const Op& o) const;
  };
  void add(Op op, Rect bounds);

  Renderer& target_;
  std::vector<Op> ops_, last_;
  std::vector<Rect> clips_;
  Color clear_{}, last_clear_{};
  bool whole_ = true;
  unsigned generation_ = 0;
  Change change_{};
};

}  // namespace eng
