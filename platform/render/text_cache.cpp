// The text cache: whole texts and glyphs rasterised by SDL_ttf, and their measurements.
#include "platform/render/text_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/fonts.h"

namespace eng {
namespace {

// Both limits go to texts_, counting entries and pixel bytes. 32u << 20 is 33,554,432 bytes, so
// 1024 texts of 200 x 40 pixels at 4 bytes each (32,768,000) still fit the byte limit.
constexpr size_t kTextEntries = 1024;
constexpr size_t kTextBytes = 32u << 20;
// Measurements are stored at cost 0, so this count is their real limit; the byte limit passed
// along is SIZE_MAX.
constexpr size_t kMeasureEntries = 8192;
constexpr size_t kGlyphTextMax = 24;

// The cache key of a text in `k` (a buffer kept by the caller, so building it allocates nothing).
const std::string& text_key(std::string& k, const std::string& font, int size, bool bold, const std::string& text) {
  // The \x1f marks keep the fields apart: without them font "a1" at size 2 and font "a" at size 12
  // would both start with "a12". The result refers to `k` itself and holds until the next call
  // with that buffer, which is why measure() and text() each have their own.
  k.assign(font);
  k += '\x1f';
  append_int(k, size);
  k += bold ? 'b' : 'r';
  k += '\x1f';
  k += text;
  return k;
}

}  // namespace

TextCache::TextCache() : texts_(kTextEntries, kTextBytes), measures_(kMeasureEntries, SIZE_MAX) {}

// The accepted characters are all ASCII, so lay_out_glyphs can take each byte as one code point;
// bytes of multi-byte UTF-8 fail the test. "x12" passes, "12s" does not, and neither does an empty
// text or one over 24 bytes.
bool TextCache::is_glyph_text(const std::string& s) {
  if (s.empty() || s.size() > kGlyphTextMax) return false;
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.' || c == ',' || c == ':' ||
          c == '/' || c == '%' || c == '(' || c == ')' || c == 'x'))
      return false;
  return true;
}

// Tries the cheapest answer first: glyph advances, then the size of a cached raster, then a stored
// measurement, and SDL_ttf last. Only that last step raises measured_.
TextSize TextCache::measure(const std::string& utf8, const TextStyle& style) {
  if (is_glyph_text(utf8)) {
    const FontAt font = open_font(style.font, style.size, style.bold);
    if (!font) return {};
    // Runs the same layout as drawing with a callback that does nothing, so the measured width
    // equals the final pen position. Glyphs not yet cached are rasterised here.
    return {lay_out_glyphs(font, utf8, [](Raster&, int) {}), font.height()};
  }
  const std::string& key = text_key(measure_key_, style.font, style.size, style.bold, utf8);
  if (auto* t = texts_.find(key)) return {t->w, t->h};
  if (auto* m = measures_.find(key)) return *m;
  font_runs(style.font, style.size, style.bold, utf8, runs_);
  // Nothing is stored on this path, so the next call tries again.
  if (runs_.empty()) return {};
  const FontAt primary = open_font(style.font, style.size, style.bold);
  TextSize s{0, primary.height()};
  // The same test as in text(), so a text is measured the way it will be drawn: whole in the
  // style's font, or run by run.
  if (runs_.size() == 1 && runs_.front().font.face == primary.face) {
    TTF_Font* font = runs_.front().font.sized();
    if (!font) return {};
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &s.w, &s.h) != 0) s = {0, TTF_FontHeight(font)};
  } else {
    // Fallback runs sit in a line of the style's font's height, as draw_runs sets them.
    for (const FontRun& run : runs_) {
      // A run whose font cannot be opened or measured adds no width; the others still count.
      TTF_Font* font = run.font.sized();
      run_text_.assign(utf8, run.begin, run.end - run.begin);
      int w = 0, h = 0;
      if (font && TTF_SizeUTF8(font, run_text_.c_str(), &w, &h) == 0) s.w += w;
    }
  }
  ++measured_;
  measures_.put(key, s, 0);
  return s;
}

// A failure leaves nothing in texts_, so a later call tries again. The returned pointer refers to
// the cache entry and is good only while that entry exists.
Raster* TextCache::text(const std::string& utf8, const TextStyle& style) {
  const std::string& key = text_key(text_key_, style.font, style.size, style.bold, utf8);
  if (auto* t = texts_.find(key)) return t;
  // draw_runs reads runs_ rather than taking the list as an argument, so it must be filled for
  // this text first.
  font_runs(style.font, style.size, style.bold, utf8, runs_);
  if (runs_.empty()) return nullptr;
  SurfacePtr s;
  const FontAt primary = open_font(style.font, style.size, style.bold);
  if (runs_.size() == 1 && runs_.front().font.face == primary.face) {
    TTF_Font* font = primary.sized();
    if (!font) return nullptr;
    s = as_argb(own_surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})));
  } else {
    s = draw_runs(utf8, primary);
  }
  if (!s) {
    Log::error(std::string("text not rendered: ") + TTF_GetError());
    return nullptr;
  }
  Raster r;
  r.w = s->w;
  r.h = s->h;
  r.surface = s;
  r.mask = true;
  // ARGB takes 4 bytes a pixel: a 200 x 40 text costs 32,000.
  const size_t bytes = size_t(s->w) * size_t(s->h) * 4;
  ++rasterised_;
  // measure() looks in texts_ before measures_, so once the raster is stored the separate
  // measurement is redundant.
  measures_.erase(key);
  return &texts_.put(key, std::move(r), bytes);
}

// Works in two passes, because the canvas width is known only after each run has been measured.
SurfacePtr TextCache::draw_runs(const std::string& utf8, const FontAt& primary) {
  // Each run placed at the sum of the widths before it, with the baselines level in a box of the
  // style's font's height, so the text sits in its line as that font's texts do.
  TTF_Font* p = primary.sized();
  if (!p) return nullptr;
  struct Part {
    SurfacePtr picture;  // null for a run of spaces, which SDL_ttf may not draw
    int x, dy;
  };
  std::vector<Part> parts;
  int w = 0;
  for (const FontRun& run : runs_) {
    TTF_Font* font = run.font.sized();
    if (!font) return nullptr;
    run_text_.assign(utf8, run.begin, run.end - run.begin);
    int rw = 0, rh = 0;
    if (TTF_SizeUTF8(font, run_text_.c_str(), &rw, &rh) != 0) return nullptr;
    // Runs 30, 12 and 25 wide land at x 0, 30 and 42. With a primary ascent of 20, a run of ascent
    // 16 moves down 4 and one of ascent 26 starts 6 above the box, where the blit clips it.
    parts.push_back({own_surface(TTF_RenderUTF8_Blended(font, run_text_.c_str(), SDL_Color{255, 255, 255, 255})), w,
                     TTF_FontAscent(p) - TTF_FontAscent(font)});
    // Advances by the measured width, not the picture's, so a run without a picture still takes
    // its space and the total agrees with measure().
    w += rw;
  }
  // At least one pixel wide, so runs of zero total width still give a surface.
  SurfacePtr out =
      own_surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), TTF_FontHeight(p), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  SDL_FillRect(out.get(), nullptr, 0);
  for (const Part& part : parts) {
    if (!part.picture) continue;
    // Copies the pixels, alpha included. Blending white at alpha 128 onto the cleared canvas would
    // leave a colour of about 128, and the mask would no longer be white.
    SDL_SetSurfaceBlendMode(part.picture.get(), SDL_BLENDMODE_NONE);
    SDL_Rect to{part.x, part.dy, part.picture->w, part.picture->h};
    SDL_BlitSurface(part.picture.get(), nullptr, out.get(), &to);
  }
  return out;
}

// Failures are cached too, so the result is never null and lay_out_glyphs can use it unchecked.
// Entries stay until clear(); texts that pass is_glyph_text need at most 21 per face and size.
TextCache::Glyph* TextCache::glyph(const FontAt& at, Uint32 cp) {
  const GlyphKey key{at.face, at.size, cp};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  Glyph g;
  TTF_Font* font = at.sized();
  if (!font) return &glyphs_.emplace(key, std::move(g)).first->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
  // A space needs only its advance, so no picture is made for it.
  if (cp != ' ') {
    g.raster.surface = as_argb(own_surface(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255})));
    if (g.raster.surface) {
      g.raster.w = g.raster.surface->w;
      g.raster.h = g.raster.surface->h;
      g.raster.mask = true;
      ++rasterised_;
    }
  }
  return &glyphs_.emplace(key, std::move(g)).first->second;
}

// Raster pointers handed out earlier are invalid afterwards. The two counters are not reset: they
// run over the cache's whole life.
void TextCache::clear() {
  texts_.clear();
  measures_.clear();
  glyphs_.clear();
}

void TextCache::count(RenderStats& s) const {
  s.text_rasters += rasterised_;
  s.text_measures += measured_;
  s.cached_texts += static_cast<int>(texts_.size());
  s.text_cache_cap = static_cast<int>(kTextEntries);
  s.text_cache_cap_bytes = kTextBytes;
  s.text_cache_bytes = texts_.bytes();
}

}  // namespace eng
