// 2D drawing in screen pixels (y down) over SDL's renderer: a window's, or software onto a surface.
#pragma once
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct SpriteDraw {
  Color tint{1, 1, 1, 1};
  float fill_amount = 1;  // 0..1, clips the sprite along `fill`
  FillMethod fill = FillMethod::Horizontal;
  int fill_origin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
  float rotation = 0;   // degrees counter-clockwise about the rect's centre
  bool flip_x = false;
  bool additive = false;  // tints above 1 draw an extra additive pass
};

struct TextStyle {
  std::string font;  // resource path of the font; empty is the default font
  int size = 28;     // pixels at the output resolution
  bool bold = false;
  Color color{1, 1, 1, 1};
};

struct TextSize {
  int w = 0, h = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A renderer for an SDL_Window (passed as void* so callers need no SDL headers).
  static std::unique_ptr<Renderer> create_for_window(void* sdl_window, bool vsync);
  // A software renderer drawing into an offscreen surface of w x h pixels (headless screenshots).
  static std::unique_ptr<Renderer> create_offscreen(int w, int h);

  // The renderer the UI and world draw to this frame; null when nothing is drawn.
  static Renderer* current();
  static void set_current(Renderer* r);

  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void begin_frame(Color clear) = 0;
  virtual void end_frame() = 0;

  virtual void fill_rect(const Rect& px, Color c) = 0;
  // Draws the sprite at resource path `sprite` ("icon/gem" -> assets/sprite/icon/gem.svg or .png)
  // scaled into `px`. SVGs are rasterised at the drawn size and cached. A missing sprite draws a
  // visible placeholder and is logged once.
  virtual void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& opts) = 0;
  // Native size of a sprite in pixels (an SVG's width and height); {0,0} when missing.
  virtual TextSize sprite_size(const std::string& sprite) = 0;

  // One run of text on one line, top-left at (x, y). Textures are cached by (font, size, bold, text).
  virtual TextSize measure_text(const std::string& utf8, const TextStyle& style) = 0;
  virtual void draw_text(const std::string& utf8, float x, float y, const TextStyle& style) = 0;
  // Line height for a style (ascent + descent + gap).
  virtual int line_height(const TextStyle& style) = 0;

  // Nested clip rectangles; drawing outside the innermost is discarded.
  virtual void push_clip(const Rect& px) = 0;
  virtual void pop_clip() = 0;

  // Writes what was drawn in the last frame as PNG. False with a log line on failure.
  virtual bool save_png(const std::string& path) = 0;
  // Fraction of pixels that differ from the clear colour of the last frame (for "not blank" checks).
  virtual float coverage() = 0;
};

}  // namespace eng
