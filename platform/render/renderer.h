// 2D drawing in screen pixels (y down) over SDL's renderer: a window's, or software onto a surface.
// Every Rect passed here is in output pixels with y growing downwards: (x, y) is the top-left corner.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct SpriteDraw {
  Color tint{1, 1, 1, 1};
  float fill_amount = 1;  // 0..1, clips the sprite along `fill`
  FillMethod fill = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial (clockwise): 0 top, 1 right,
  // 2 bottom, 3 left.
  int fill_origin = 0;
  float rotation = 0;   // degrees counter-clockwise about the rect's centre
  bool flip_x = false;
  // Draws the sprite with additive blending (glows, flashes). Independently of this, tint channels
  // above 1 add an extra additive pass of (tint - 1) over the normally tinted sprite.
  bool additive = false;
};

// What a renderer keeps of one drawer's sprite between draws: its raster at the drawn size and its
// last turn, so a draw like the last one looks nothing up by name. Held by what draws the sprite
// (a world sprite, a UI image), which resets it when its sprite path changes; a renderer trusts
// only a keep it filled itself, for the same path and size, while the entries it names are cached.
struct SpriteKeep {
  uint64_t cache = 0;  // the raster cache that filled it; 0 when empty
  const char* name = nullptr;
  size_t name_size = 0;
  uint32_t exact = 0, exact_gen = 0;
  int w = 0, h = 0;
  uint32_t turned = 0, turned_gen = 0;
  int angle = 0;
  bool flip = false, has_turn = false;
};

struct TextStyle {
  std::string font = {};  // resource path of the font (font/<path>.ttf); empty is the default font
  int size = 28;     // pixels at the output resolution
  bool bold = false;
  Color color{1, 1, 1, 1};
};

struct TextSize {
  int w = 0, h = 0;
};

// Cache counters, for tests and benchmarks.
struct RenderStats {
  int sprite_rasters = 0;   // SVG rasterisations and PNG uploads
  int text_rasters = 0;     // text textures made
  int text_measures = 0;    // measurements that missed the size cache
  int cached_sprites = 0;   // sprite textures held now
  int cached_texts = 0;     // text textures held now
  int text_cache_cap = 0;   // the most text textures held at once
  // Caps of the caches, for memory reports: entries and bytes each cache may hold.
  int sprite_cache_cap = 0;
  size_t sprite_cache_cap_bytes = 0, turned_cache_cap_bytes = 0, stretched_cache_cap_bytes = 0;
  size_t text_cache_cap_bytes = 0;
  int outlined_cache_cap = 0;  // outlined texts kept as one picture: entries and bytes
  size_t outlined_cache_cap_bytes = 0;
  // What the caches hold now, in bytes of pixels.
  size_t sprite_cache_bytes = 0, turned_cache_bytes = 0, stretched_cache_bytes = 0, text_cache_bytes = 0;
  int cached_outlined = 0;    // outlined texts held now
  int outlined_rasters = 0;   // outlined pictures made
  size_t outlined_cache_bytes = 0;
  // Every draw so far (fills, sprites, text runs, glyphs): how many and their clipped area in pixels.
  uint64_t draws = 0;
  uint64_t covered_pixels = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A renderer for an SDL_Window (passed as void* so callers need no SDL headers). It draws into a
  // texture of the output size, so save_png, coverage and read_pixel see the last presented frame.
  static std::unique_ptr<Renderer> create_for_window(void* sdl_window, bool vsync);
  // A software renderer drawing into an offscreen surface of w x h pixels (headless screenshots).
  static std::unique_ptr<Renderer> create_offscreen(int w, int h);

  // The renderer the UI and world draw to this frame; null when nothing is drawn.
  static Renderer* current();
  static void set_current(Renderer* r);

  // Turns waiting for the display's refresh on or off; false when the renderer cannot.
  virtual bool set_vsync(bool on) {
    (void)on;
    return false;
  }

  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void begin_frame(Color clear) = 0;
  virtual void end_frame() = 0;
  // Redraws only `damage` of the last frame: the rest of the output keeps what it showed, and
  // every draw until end_frame is clipped to `damage`. A renderer that cannot keep its last frame
  // redraws it all.
  virtual void begin_partial_frame(Color clear, const Rect& damage) {
    (void)damage;
    begin_frame(clear);
  }

  virtual void fill_rect(const Rect& px, Color c) = 0;
  // Draws the sprite at resource path `sprite` ("icon/gem" -> assets/sprite/icon/gem.svg or .png)
  // scaled into `px`. Sprites are rasterised once at their whole-pixel drawn size and cached; a
  // sprite whose size changes every frame is rasterised in size steps and scaled. A missing or
  // unreadable sprite draws a magenta/black placeholder and is logged once per path. An empty path
  // draws the tint as a plain rectangle (fill and rotation still apply).
  virtual void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& opts) = 0;
  // The same, remembering the sprite's rasters in `keep` for the next draw.
  virtual void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& opts, SpriteKeep& keep) {
    (void)keep;
    draw_sprite(sprite, px, opts);
  }
  // Native size of a sprite in pixels (an SVG's width and height); {0,0} when missing.
  virtual TextSize sprite_size(const std::string& sprite) = 0;

  // One run of text on one line, top-left at (x, y), in the style's colour. Textures are cached by
  // (font, size, bold, text), so colour changes cost nothing; measuring makes no texture.
  virtual TextSize measure_text(const std::string& utf8, const TextStyle& style) = 0;
  virtual void draw_text(const std::string& utf8, float x, float y, const TextStyle& style) = 0;
  // `utf8` with a rim: eight copies in `rim`, `offset` pixels around (x, y) as kOutlineRing places
  // them, then the text in its own colour on top, each copy placed as draw_text places it. A
  // renderer may keep the finished picture for the next draw of the same text, style, colours and
  // whole-pixel offsets, drawing the same pixels.
  virtual void draw_outlined_text(const std::string& utf8, float x, float y, const TextStyle& style, Color rim,
                                  float offset);
  static constexpr float kOutlineRing[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                               {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
  // Line height for a style (ascent + descent + gap).
  virtual int line_height(const TextStyle& style) = 0;
  // True when the style's font has a glyph for every character of `utf8`.
  virtual bool has_glyphs(const std::string& utf8, const TextStyle& style) = 0;

  // Nested clip rectangles; drawing outside the innermost is discarded. Each pushed rect is
  // intersected with the one below it. begin_frame empties the stack.
  virtual void push_clip(const Rect& px) = 0;
  virtual void pop_clip() = 0;
  // The innermost clip (the whole output when none is pushed).
  virtual Rect clip() const = 0;

  // Writes what was drawn in the last frame as PNG. False with a log line on failure.
  virtual bool save_png(const std::string& path) = 0;
  // Fraction of pixels that differ from the clear colour of the last frame (for "not blank" checks).
  virtual float coverage() = 0;
  // The colour of one pixel of the last frame (alpha as stored); transparent black outside.
  virtual Color read_pixel(int x, int y) = 0;

  virtual RenderStats stats() const = 0;
};

}  // namespace eng
