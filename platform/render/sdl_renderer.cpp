// The Renderer over SDL_Renderer: one class for a window (drawing into a target texture so the last
// frame can be read back) and for software rendering onto an offscreen surface.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/fonts.h"
#include "platform/render/lru_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_source.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

Renderer* g_current = nullptr;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct CachedText {
  TexturePtr tex;
  int w = 0, h = 0;
};

constexpr size_t kSpriteEntries = 512;
constexpr size_t kSpriteBytes = 96u << 20;
constexpr size_t kTextEntries = 1024;
constexpr size_t kTextBytes = 32u << 20;
constexpr size_t kMeasureEntries = 8192;
constexpr int kMaxRaster = 4096;

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rasterisation sizes are rounded up to steps of 1/16 of the next power of two, so a sprite that
// animates its size by a few pixels reuses one texture instead of re-rasterising every frame.
int size_bucket(int n) {
  n = std::clamp(n, 1, kMaxRaster);
  const int step = std::max(4, static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))) / 16);
  return std::min(kMaxRaster, (n + step - 1) / step * step);
}

std::string text_key(const std::string& font, int size, bool bold, const std::string& text) {
  std::string k = font;
  k += '\x1f';
  k += std::to_string(size);
  k += bold ? 'b' : 'r';
  k += '\x1f';
  k += text;
  return k;
}

class SdlRenderer final : public Renderer {
 public:
  // `surface` is null for a window renderer.
  SdlRenderer(SDL_Renderer* r, SDL_Surface* surface)
      : r_(r), surface_(surface), sprites_(kSpriteEntries, kSpriteBytes), texts_(kTextEntries, kTextBytes),
        measures_(kMeasureEntries, SIZE_MAX) {
    update_output_size();
  }

  ~SdlRenderer() override {
    if (g_current == this) g_current = nullptr;
    sprites_.clear();
    texts_.clear();
    png_textures_.clear();
    placeholder_.reset();
    target_.reset();
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  int width() const override { return w_; }
  int height() const override { return h_; }

  void begin_frame(Color clear) override {
    if (generation_ != Resources::generation()) {
      // New roots or a cache reset: sprite files may now resolve elsewhere.
      sprites_.clear();
      png_textures_.clear();
      generation_ = Resources::generation();
    }
    update_output_size();
    if (!surface_) ensure_target();
    if (target_) SDL_SetRenderTarget(r_, target_.get());
    clips_.clear();
    apply_clip();
    clear_ = clear;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, to_byte(clear.r), to_byte(clear.g), to_byte(clear.b), to_byte(clear.a));
    SDL_RenderClear(r_);
  }

  void end_frame() override {
    if (surface_) {
      SDL_RenderFlush(r_);
      return;
    }
    if (target_) {
      SDL_SetRenderTarget(r_, nullptr);
      SDL_RenderSetClipRect(r_, nullptr);
      SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r_, target_.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(r_);
  }

  void fill_rect(const Rect& px, Color c) override {
    if (clipped_out_ || c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
    const SDL_FRect f{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(r_, &f);
  }

  void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& o) override {
    if (clipped_out_ || px.w <= 0 || px.h <= 0 || o.fill_amount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (!sprite.empty()) {
      const SpriteSource* src = find_sprite_source(sprite);
      if (!src) {
        draw_placeholder(px, o.rotation);
        return;
      }
      tex = texture_for(sprite, *src, px);
      if (!tex) {
        draw_placeholder(px, o.rotation);
        return;
      }
    }
    const Color base{std::min(o.tint.r, 1.0f), std::min(o.tint.g, 1.0f), std::min(o.tint.b, 1.0f), o.tint.a};
    draw_pass(tex, px, o, base, o.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const Color extra{std::max(o.tint.r - 1, 0.0f), std::max(o.tint.g - 1, 0.0f), std::max(o.tint.b - 1, 0.0f),
                      o.tint.a};
    if (extra.r > 0 || extra.g > 0 || extra.b > 0) draw_pass(tex, px, o, extra, SDL_BLENDMODE_ADD);
  }

  TextSize sprite_size(const std::string& sprite) override {
    const SpriteSource* src = sprite.empty() ? nullptr : find_sprite_source(sprite);
    return src ? TextSize{src->w, src->h} : TextSize{};
  }

  TextSize measure_text(const std::string& utf8, const TextStyle& style) override {
    const std::string key = text_key(style.font, style.size, style.bold, utf8);
    if (auto* t = texts_.find(key)) return {t->w, t->h};
    if (auto* m = measures_.find(key)) return *m;
    TTF_Font* font = open_font(style.font, style.size, style.bold);
    if (!font) return {};
    TextSize s{0, TTF_FontHeight(font)};
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &s.w, &s.h) != 0) s = {0, TTF_FontHeight(font)};
    ++stats_.text_measures;
    measures_.put(key, s, 0);
    return s;
  }

  void draw_text(const std::string& utf8, float x, float y, const TextStyle& style) override {
    if (clipped_out_ || utf8.empty() || style.color.a <= 0) return;
    CachedText* t = text_texture(utf8, style);
    if (!t || !t->tex) return;
    SDL_Texture* tex = t->tex.get();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, to_byte(style.color.r), to_byte(style.color.g), to_byte(style.color.b));
    SDL_SetTextureAlphaMod(tex, to_byte(style.color.a));
    // Whole pixels keep glyph edges crisp.
    const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w, t->h};
    SDL_RenderCopy(r_, tex, nullptr, &dst);
  }

  int line_height(const TextStyle& style) override {
    TTF_Font* font = open_font(style.font, style.size, style.bold);
    return font ? TTF_FontLineSkip(font) : 0;
  }

  bool has_glyphs(const std::string& utf8, const TextStyle& style) override {
    TTF_Font* font = open_font(style.font, style.size, style.bold);
    if (!font) return false;
    for (size_t i = 0; i < utf8.size();) {
      const Uint32 cp = decode_utf8(utf8, i);
      if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
  }

  void push_clip(const Rect& px) override {
    SDL_Rect r{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(px.x + px.w)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(px.y + px.h)) - r.y);
    if (!clips_.empty()) {
      SDL_Rect out;
      if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {r.x, r.y, 0, 0};
      r = out;
    }
    clips_.push_back(r);
    apply_clip();
  }

  void pop_clip() override {
    if (clips_.empty()) {
      Log::error("Renderer::pop_clip without a matching push_clip");
      return;
    }
    clips_.pop_back();
    apply_clip();
  }

  Rect clip() const override {
    if (clips_.empty()) return {0, 0, static_cast<float>(w_), static_cast<float>(h_)};
    const SDL_Rect& c = clips_.back();
    return {float(c.x), float(c.y), float(c.w), float(c.h)};
  }

  bool save_png(const std::string& path) override {
    std::shared_ptr<SDL_Surface> shot = read_back();
    if (!shot) return false;
    ensure_image_support();
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
      Log::error("screenshot not written: " + path + ": " + IMG_GetError());
      return false;
    }
    return true;
  }

  float coverage() override {
    std::shared_ptr<SDL_Surface> shot = read_back();
    if (!shot || shot->w <= 0 || shot->h <= 0) return 0;
    const Uint32 bg = (Uint32(to_byte(clear_.r)) << 16) | (Uint32(to_byte(clear_.g)) << 8) | to_byte(clear_.b);
    size_t differ = 0;
    if (SDL_MUSTLOCK(shot.get())) SDL_LockSurface(shot.get());
    for (int y = 0; y < shot->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch);
      for (int x = 0; x < shot->w; ++x)
        if ((row[x] & 0xFFFFFFu) != bg) ++differ;
    }
    if (SDL_MUSTLOCK(shot.get())) SDL_UnlockSurface(shot.get());
    return static_cast<float>(differ) / static_cast<float>(size_t(shot->w) * size_t(shot->h));
  }

  Color read_pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    std::shared_ptr<SDL_Surface> shot = read_back();
    if (!shot || x >= shot->w || y >= shot->h) return {0, 0, 0, 0};
    if (SDL_MUSTLOCK(shot.get())) SDL_LockSurface(shot.get());
    const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch)[x];
    if (SDL_MUSTLOCK(shot.get())) SDL_UnlockSurface(shot.get());
    return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, (p >> 24) / 255.0f};
  }

  RenderStats stats() const override {
    RenderStats s = stats_;
    s.cached_sprites = static_cast<int>(sprites_.size() + png_textures_.size());
    s.cached_texts = static_cast<int>(texts_.size());
    return s;
  }

 private:
  static Uint32 decode_utf8(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) {
      ++i;
      return 0xFFFD;
    }
    Uint32 cp = n == 0 ? c : c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        i += k;
        return 0xFFFD;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += n + 1;
    return cp;
  }

  void update_output_size() {
    int w = 0, h = 0;
    if (surface_) {
      w = surface_->w;
      h = surface_->h;
    } else {
      SDL_GetRendererOutputSize(r_, &w, &h);
    }
    w_ = w;
    h_ = h;
  }

  // Window renderers draw into a texture of the output size, so save_png and coverage can read
  // the finished frame after it was presented. Without render targets they draw straight to the
  // back buffer.
  void ensure_target() {
    if (no_targets_) return;
    int tw = 0, th = 0;
    if (target_) SDL_QueryTexture(target_.get(), nullptr, nullptr, &tw, &th);
    if (target_ && tw == w_ && th == h_) return;
    target_.reset();
    if (w_ <= 0 || h_ <= 0) return;
    if (!SDL_RenderTargetSupported(r_)) {
      no_targets_ = true;
      return;
    }
    target_.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (!target_) {
      Log::warn(std::string("no render target texture, drawing straight to the window: ") + SDL_GetError());
      no_targets_ = true;
    }
  }

  std::shared_ptr<SDL_Surface> read_back() {
    if (surface_) {
      SDL_RenderFlush(r_);
      return std::shared_ptr<SDL_Surface>(surface_, [](SDL_Surface*) {});
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
      Log::error(std::string("frame read-back failed: ") + SDL_GetError());
      return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    if (target_) SDL_SetRenderTarget(r_, target_.get());
    const int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    if (target_) SDL_SetRenderTarget(r_, previous);
    if (rc != 0) {
      Log::error(std::string("frame read-back failed: ") + SDL_GetError());
      SDL_FreeSurface(s);
      return nullptr;
    }
    return std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
  }

  void apply_clip() {
    clipped_out_ = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
    SDL_RenderSetClipRect(r_, clips_.empty() || clipped_out_ ? nullptr : &clips_.back());
  }

  TexturePtr upload(SDL_Surface* s) {
    TexturePtr t(SDL_CreateTextureFromSurface(r_, s));
    if (!t) {
      Log::error(std::string("texture upload failed: ") + SDL_GetError());
      return t;
    }
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
  }

  SDL_Texture* texture_for(const std::string& sprite, const SpriteSource& src, const Rect& px) {
    if (src.kind == SpriteSource::Kind::Png) {
      auto it = png_textures_.find(sprite);
      if (it == png_textures_.end()) {
        ++stats_.sprite_rasters;
        it = png_textures_.emplace(sprite, upload(src.png.get())).first;
      }
      return it->second.get();
    }
    // Rasterise so that neither axis is magnified, at a bucketed long side.
    const float scale = std::max(px.w / src.w, px.h / src.h);
    const int native_long = std::max(src.w, src.h);
    const int long_side = size_bucket(static_cast<int>(std::ceil(native_long * scale)));
    const std::string key = sprite + '\x1f' + std::to_string(long_side);
    if (auto* t = sprites_.find(key)) return t->get();
    const float k = static_cast<float>(long_side) / native_long;
    const int w = std::max(1, static_cast<int>(std::lround(src.w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(src.h * k)));
    auto surface = rasterise_svg(src, w, h);
    if (!surface) return nullptr;
    ++stats_.sprite_rasters;
    TexturePtr t = upload(surface.get());
    if (!t) return nullptr;
    return sprites_.put(key, std::move(t), size_t(surface->w) * size_t(surface->h) * 4).get();
  }

  CachedText* text_texture(const std::string& utf8, const TextStyle& style) {
    const std::string key = text_key(style.font, style.size, style.bold, utf8);
    if (auto* t = texts_.find(key)) return t;
    TTF_Font* font = open_font(style.font, style.size, style.bold);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
      Log::error(std::string("text not rendered: ") + TTF_GetError());
      return nullptr;
    }
    CachedText c;
    c.tex = upload(s);
    c.w = s->w;
    c.h = s->h;
    const size_t bytes = size_t(s->w) * size_t(s->h) * 4;
    SDL_FreeSurface(s);
    if (!c.tex) return nullptr;
    ++stats_.text_rasters;
    measures_.erase(key);
    return &texts_.put(key, std::move(c), bytes);
  }

  // One draw of a sprite (or of a plain colour when `tex` is null) with fill, rotation and flip.
  void draw_pass(SDL_Texture* tex, const Rect& px, const SpriteDraw& o, Color c, SDL_BlendMode blend) {
    const float fill = std::min(o.fill_amount, 1.0f);
    if (o.fill == FillMethod::Radial360 && fill < 1) {
      draw_radial(tex, px, o, c, fill, blend);
      return;
    }
    int tw = 1, th = 1;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst{px.x, px.y, px.w, px.h};
    if (fill < 1) {
      // Clip in whole texels and size the destination from them, so source and destination agree.
      if (o.fill == FillMethod::Horizontal) {
        const int keep = tex ? static_cast<int>(std::lround(tw * fill)) : 0;
        const float f = tex ? static_cast<float>(keep) / tw : fill;
        if (f <= 0) return;
        const bool from_right = o.fill_origin == 1;
        dst.w = px.w * f;
        if (from_right) dst.x = px.x + px.w - dst.w;
        // The source column range is mirrored when the sprite is flipped.
        src.w = keep;
        src.x = (from_right != o.flip_x) ? tw - keep : 0;
      } else {
        const int keep = tex ? static_cast<int>(std::lround(th * fill)) : 0;
        const float f = tex ? static_cast<float>(keep) / th : fill;
        if (f <= 0) return;
        const bool from_top = o.fill_origin == 1;
        dst.h = px.h * f;
        if (!from_top) dst.y = px.y + px.h - dst.h;
        src.h = keep;
        src.y = from_top ? 0 : th - keep;
      }
    }
    if (!tex) {
      if (o.rotation == 0) {
        SDL_SetRenderDrawBlendMode(r_, blend);
        SDL_SetRenderDrawColor(r_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
        SDL_RenderFillRectF(r_, &dst);
        return;
      }
      draw_rotated_rect(px, dst, o, c, blend);
      return;
    }
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, to_byte(c.r), to_byte(c.g), to_byte(c.b));
    SDL_SetTextureAlphaMod(tex, to_byte(c.a));
    if (o.rotation == 0 && !o.flip_x) {
      SDL_RenderCopyF(r_, tex, &src, &dst);
      return;
    }
    // Rotate about the full rect's centre, not the clipped part's.
    const SDL_FPoint centre{px.x + px.w / 2 - dst.x, px.y + px.h / 2 - dst.y};
    SDL_RenderCopyExF(r_, tex, &src, &dst, -o.rotation, &centre, o.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }

  SDL_Vertex vertex(const Rect& px, float u, float v, float tu, float tv, float rotation, SDL_Color col) {
    float x = px.x + u * px.w, y = px.y + v * px.h;
    if (rotation != 0) {
      const float cx = px.x + px.w / 2, cy = px.y + px.h / 2;
      const float rad = rotation * 3.14159265358979f / 180.0f;
      const float cs = std::cos(rad), sn = std::sin(rad);
      const float dx = x - cx, dy = y - cy;
      // Counter-clockwise on screen, where y grows downwards.
      x = cx + dx * cs + dy * sn;
      y = cy - dx * sn + dy * cs;
    }
    return SDL_Vertex{{x, y}, col, {tu, tv}};
  }

  void draw_geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                     SDL_BlendMode blend) {
    if (tex) {
      // Vertex colours carry the tint; keep the texture's own modulation neutral.
      SDL_SetTextureBlendMode(tex, blend);
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    } else {
      SDL_SetRenderDrawBlendMode(r_, blend);
    }
    SDL_RenderGeometry(r_, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  }

  // A rotated plain-colour rectangle (textured rotation goes through SDL_RenderCopyExF).
  void draw_rotated_rect(const Rect& px, const SDL_FRect& dst, const SpriteDraw& o, Color c, SDL_BlendMode blend) {
    const SDL_Color col{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    const float u0 = (dst.x - px.x) / px.w, u1 = (dst.x + dst.w - px.x) / px.w;
    const float v0 = (dst.y - px.y) / px.h, v1 = (dst.y + dst.h - px.y) / px.h;
    std::vector<SDL_Vertex> v{vertex(px, u0, v0, 0, 0, o.rotation, col), vertex(px, u1, v0, 1, 0, o.rotation, col),
                              vertex(px, u1, v1, 1, 1, o.rotation, col), vertex(px, u0, v1, 0, 1, o.rotation, col)};
    draw_geometry(nullptr, v, {0, 1, 2, 0, 2, 3}, blend);
  }

  // A clockwise pie from the origin side: a triangle fan from the centre through the rect's edge.
  void draw_radial(SDL_Texture* tex, const Rect& px, const SpriteDraw& o, Color c, float fill, SDL_BlendMode blend) {
    const SDL_Color col{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    const float start = 90.0f * static_cast<float>(std::clamp(o.fill_origin, 0, 3));
    const float sweep = 360.0f * fill;
    auto edge_point = [&](float deg) {
      const float rad = deg * 3.14159265358979f / 180.0f;
      const float dx = std::sin(rad), dy = -std::cos(rad);
      const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
      const float u = 0.5f + dx * t, v = 0.5f + dy * t;
      return vertex(px, u, v, o.flip_x ? 1 - u : u, v, o.rotation, col);
    };
    std::vector<SDL_Vertex> v{vertex(px, 0.5f, 0.5f, 0.5f, 0.5f, o.rotation, col), edge_point(start)};
    // Corners sit at 45, 135, 225 and 315 degrees clockwise from the top.
    for (float corner = 45; corner < 720; corner += 90)
      if (corner > start && corner < start + sweep) v.push_back(edge_point(corner));
    v.push_back(edge_point(start + sweep));
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    draw_geometry(tex, v, idx, blend);
  }

  // A magenta and black checker with a white outline: impossible to mistake for real art.
  void draw_placeholder(const Rect& px, float rotation) {
    if (!placeholder_) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = ((x + y) % 2) ? 0xFF000000u : 0xFFFF00FFu;
        placeholder_.reset(SDL_CreateTextureFromSurface(r_, s));
        SDL_FreeSurface(s);
        if (placeholder_) SDL_SetTextureScaleMode(placeholder_.get(), SDL_ScaleModeNearest);
      }
    }
    const SDL_FRect dst{px.x, px.y, px.w, px.h};
    if (placeholder_) {
      SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopyExF(r_, placeholder_.get(), nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
    }
    const float t = std::max(1.0f, std::min(px.w, px.h) / 32);
    const Color white{1, 1, 1, 1};
    fill_rect({px.x, px.y, px.w, t}, white);
    fill_rect({px.x, px.y + px.h - t, px.w, t}, white);
    fill_rect({px.x, px.y, t, px.h}, white);
    fill_rect({px.x + px.w - t, px.y, t, px.h}, white);
  }

  SDL_Renderer* r_;
  SDL_Surface* surface_;
  TexturePtr target_;
  bool no_targets_ = false;
  int w_ = 0, h_ = 0;
  Color clear_{0, 0, 0, 1};
  std::vector<SDL_Rect> clips_;
  bool clipped_out_ = false;
  unsigned generation_ = Resources::generation();
  LruCache<TexturePtr> sprites_;
  std::unordered_map<std::string, TexturePtr> png_textures_;
  LruCache<CachedText> texts_;
  LruCache<TextSize> measures_;
  TexturePtr placeholder_;
  RenderStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::create_for_window(void* sdl_window, bool vsync) {
  auto* window = static_cast<SDL_Window*>(sdl_window);
  if (!window) {
    Log::error("Renderer::create_for_window: no window");
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error(std::string("SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    Log::warn(std::string("no accelerated renderer, using software: ") + SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Log::error(std::string("no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, nullptr);
}

std::unique_ptr<Renderer> Renderer::create_offscreen(int w, int h) {
  // The software renderer needs neither a window nor SDL's video subsystem.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    Log::error("Renderer::create_offscreen: bad size " + std::to_string(w) + "x" + std::to_string(h));
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::error(std::string("offscreen surface failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::error(std::string("software renderer failed: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, s);
}

Renderer* Renderer::current() { return g_current; }
void Renderer::set_current(Renderer* r) { g_current = r; }

}  // namespace eng
