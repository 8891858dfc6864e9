// The text cache: whole texts and glyphs rasterised by SDL_ttf, and their measurements.
#include "platform/render/text_cache.h"

#include "platform/core/log.h"
#include "platform/render/fonts.h"

namespace eng {
namespace {

constexpr size_t kTextEntries = 1024;
constexpr size_t kTextBytes = 32u << 20;
constexpr size_t kMeasureEntries = 8192;
constexpr size_t kGlyphTextMax = 24;

// The cache key of a text in `k` (a buffer kept by the caller, so building it allocates nothing).
const std::string& text_key(std::string& k, const std::string& font, int size, bool bold, const std::string& text) {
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

bool TextCache::is_glyph_text(const std::string& s) {
  if (s.empty() || s.size() > kGlyphTextMax) return false;
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.' || c == ',' || c == ':' ||
          c == '/' || c == '%' || c == '(' || c == ')' || c == 'x'))
      return false;
  return true;
}

TextSize TextCache::measure(const std::string& utf8, const TextStyle& style) {
  if (is_glyph_text(utf8)) {
    const FontAt font = open_font(style.font, style.size, style.bold);
    if (!font) return {};
    return {lay_out_glyphs(font, utf8, [](Raster&, int) {}), font.height()};
  }
  const std::string& key = text_key(measure_key_, style.font, style.size, style.bold, utf8);
  if (auto* t = texts_.find(key)) return {t->w, t->h};
  if (auto* m = measures_.find(key)) return *m;
  TTF_Font* font = open_font(style.font, style.size, style.bold).sized();
  if (!font) return {};
  TextSize s{0, TTF_FontHeight(font)};
  if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &s.w, &s.h) != 0) s = {0, TTF_FontHeight(font)};
  ++measured_;
  measures_.put(key, s, 0);
  return s;
}

Raster* TextCache::text(const std::string& utf8, const TextStyle& style) {
  const std::string& key = text_key(text_key_, style.font, style.size, style.bold, utf8);
  if (auto* t = texts_.find(key)) return t;
  TTF_Font* font = open_font(style.font, style.size, style.bold).sized();
  if (!font) return nullptr;
  SurfacePtr s = as_argb(own_surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})));
  if (!s) {
    Log::error(std::string("text not rendered: ") + TTF_GetError());
    return nullptr;
  }
  Raster r;
  r.w = s->w;
  r.h = s->h;
  r.surface = s;
  r.mask = true;
  const size_t bytes = size_t(s->w) * size_t(s->h) * 4;
  ++rasterised_;
  measures_.erase(key);
  return &texts_.put(key, std::move(r), bytes);
}

TextCache::Glyph* TextCache::glyph(const FontAt& at, Uint32 cp) {
  const GlyphKey key{at.face, at.size, cp};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  Glyph g;
  TTF_Font* font = at.sized();
  if (!font) return &glyphs_.emplace(key, std::move(g)).first->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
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
