// Text kept for drawing: whole texts and their sizes by (font, size, bold, text), and digit glyphs.
#pragma once
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/fonts.h"
#include "platform/render/lru_cache.h"
#include "platform/render/raster.h"
#include "platform/render/renderer.h"

namespace eng {

class TextCache {
 public:
  TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Digits and the marks numbers are written with: texts made only of these change every frame
  // (counters, damage numbers, timers) and are drawn glyph by glyph from the cache.
  static bool is_glyph_text(const std::string& s);

  // The size `utf8` takes in `style`; measuring makes no whole-text raster.
  TextSize measure(const std::string& utf8, const TextStyle& style);
  // `utf8` rasterised as a white mask, once per (font, size, bold, text). Null with a log line
  // when it cannot be rendered.
  Raster* text(const std::string& utf8, const TextStyle& style);
  // Lays a glyph text out from cached glyphs, calling draw(raster, pen) for each glyph with
  // pixels, `pen` pixels right of the start. Returns its width.
  template <class Draw>
  int lay_out_glyphs(const FontAt& font, const std::string& utf8, Draw&& draw) {
    int pen = 0;
    for (unsigned char ch : utf8) {
      Glyph* g = glyph(font, ch);
      if (g->raster.w > 0) draw(g->raster, pen);
      pen += g->advance;
    }
    return pen;
  }

  void clear();
  // Adds the rasters made, measurements taken and texts held to `s`.
  void count(RenderStats& s) const;

 private:
  struct Glyph {
    Raster raster;
    int advance = 0;
  };
  struct GlyphKey {
    const void* font;
    int size;
    Uint32 cp;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
      return std::hash<const void*>()(k.font) ^ (static_cast<size_t>(k.size) << 40) ^
             (static_cast<size_t>(k.cp) * 0x9E3779B97F4A7C15ull);
    }
  };

  Glyph* glyph(const FontAt& font, Uint32 cp);
  // A text of several font runs drawn into one white mask of `primary`'s height.
  SurfacePtr draw_runs(const std::string& utf8, const FontAt& primary);

  LruCache<Raster> texts_;
  LruCache<TextSize> measures_;
  std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs_;
  // Key buffers kept between draws, so a cache lookup allocates nothing.
  std::string measure_key_, text_key_, run_text_;
  std::vector<FontRun> runs_;
  int rasterised_ = 0;
  int measured_ = 0;
};

}  // namespace eng
