// The Renderer over SDL_Renderer, for a window or an offscreen surface: picks each draw's path.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/blend_kernels.h"
#include "platform/render/fonts.h"
#include "platform/render/lru_cache.h"
#include "platform/render/outlined_text.h"
#include "platform/render/png_writer.h"
#include "platform/render/raster.h"
#include "platform/render/raster_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_source.h"
#include "platform/render/text_cache.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

Renderer* g_current = nullptr;

// Rounded half away from zero, as lround does: the float's sum with 0.5 is exact in a double, so
// truncating it rounds every value the same, without lround's library call.
Uint8 to_byte(float v) {
  return static_cast<Uint8>(static_cast<int>(static_cast<double>(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5));
}

uint32_t argb_of(Color c) {
  return (uint32_t(to_byte(c.a)) << 24) | (uint32_t(to_byte(c.r)) << 16) | (uint32_t(to_byte(c.g)) << 8) | to_byte(c.b);
}

// Outlined texts kept as one picture: a few hundred damage numbers show at once, each in up to
// sixteen whole-pixel placings of its rim.
constexpr size_t kOutlinedEntries = 1024;
constexpr size_t kOutlinedBytes = 16u << 20;
// Making a picture costs about three draws of the nine copies, and a picture drawn saves almost
// one: a picture is made only from the credit earned by its predecessors' draws (one a draw, one
// a frame, up to a bound), so a stream of texts that seldom repeat draws the copies instead.
constexpr int kOutlinedBuildCost = 8;
constexpr int kOutlinedCreditMax = 512;

// Whole pixels the way SDL's software renderer places a float rect: truncated origin and size.
SDL_Rect pixel_rect(const Rect& px) {
  SDL_Rect r{static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.w), static_cast<int>(px.h)};
  if (px.w > 0) r.w = std::max(r.w, 1);
  if (px.h > 0) r.h = std::max(r.h, 1);
  return r;
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

class SdlRenderer final : public Renderer {
 public:
  // `surface` is null for a window renderer. With a surface, fills and most draws write its
  // pixels directly; SDL's software renderer draws the rest (rotated plain rects, radial fills,
  // scaled sprites) in order with them.
  SdlRenderer(SDL_Renderer* r, SDL_Surface* surface)
      : r_(r), surface_(surface), direct_(surface != nullptr), outlined_(kOutlinedEntries, kOutlinedBytes) {
    update_output_size();
    frame_clip_ = {0, 0, w_, h_};
  }

  ~SdlRenderer() override {
    if (g_current == this) g_current = nullptr;
    // Every texture goes before the renderer that made it.
    rasters_.clear();
    outlined_.clear();
    texts_.clear();
    png_textures_.clear();
    placeholder_.reset();
    target_.reset();
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  // A window's output size is read live: a resize handler must see the size the next frame
  // draws at, not the one the last frame drew at.
  int width() const override { return surface_ ? w_ : live_size().first; }
  int height() const override { return surface_ ? h_ : live_size().second; }

  bool set_vsync(bool on) override { return !surface_ && SDL_RenderSetVSync(r_, on ? 1 : 0) == 0; }

  void begin_frame(Color clear) override {
    update_output_size();  // the whole of the output as it is now
    begin_partial_frame(clear, {0, 0, float(w_), float(h_)});
  }

  void begin_partial_frame(Color clear, const Rect& damage) override {
    if (generation_ != Resources::generation()) {
      // New roots or a cache reset: sprite files may now resolve elsewhere.
      rasters_.clear();
      png_textures_.clear();
      generation_ = Resources::generation();
    }
    rasters_.next_frame();
    outlined_credit_ = std::min(outlined_credit_ + 1, kOutlinedCreditMax);
    update_output_size();
    if (!surface_) ensure_target();
    if (target_) SDL_SetRenderTarget(r_, target_.get());
    const SDL_Rect full{0, 0, w_, h_};
    // Only a kept frame can be redrawn in part: the window's target texture or the surface.
    const bool kept = surface_ || (target_ && have_last_frame_);
    SDL_Rect area = full;
    if (kept) {
      const int x0 = static_cast<int>(std::floor(damage.x)), y0 = static_cast<int>(std::floor(damage.y));
      const SDL_Rect d{x0, y0, static_cast<int>(std::ceil(damage.x + damage.w)) - x0,
                       static_cast<int>(std::ceil(damage.y + damage.h)) - y0};
      if (!intersect(d, full, area)) area = {0, 0, 0, 0};
    }
    frame_clip_ = area;
    clips_.clear();
    apply_clip();
    clear_ = clear;
    if (direct_) {
      fill_direct(area, clear, BlendOp::Copy);
    } else if (area.w == w_ && area.h == h_) {
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, to_byte(clear.r), to_byte(clear.g), to_byte(clear.b), to_byte(clear.a));
      SDL_RenderClear(r_);
    } else if (area.w > 0 && area.h > 0) {
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, to_byte(clear.r), to_byte(clear.g), to_byte(clear.b), to_byte(clear.a));
      SDL_RenderFillRect(r_, &area);
    }
  }

  void end_frame() override {
    if (surface_) {
      flush_sdl();
      return;
    }
    if (target_) {
      SDL_SetRenderTarget(r_, nullptr);
      SDL_RenderSetClipRect(r_, nullptr);
      SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r_, target_.get(), nullptr, nullptr);
      have_last_frame_ = true;
    }
    SDL_RenderPresent(r_);
  }

  void fill_rect(const Rect& px, Color c) override {
    if (clipped_out_ || c.a <= 0) return;
    if (direct_) {
      fill_direct(pixel_rect(px), c, BlendOp::Over);
      return;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
    const SDL_FRect f{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(r_, &f);
  }

  void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& o) override {
    sprite_draw(sprite, px, o, nullptr);
  }
  void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& o, SpriteKeep& keep) override {
    sprite_draw(sprite, px, o, &keep);
  }

  TextSize sprite_size(const std::string& sprite) override {
    const SpriteSource* src = sprite.empty() ? nullptr : find_sprite_source(sprite);
    return src ? TextSize{src->w, src->h} : TextSize{};
  }

  TextSize measure_text(const std::string& utf8, const TextStyle& style) override {
    return texts_.measure(utf8, style);
  }

  void draw_text(const std::string& utf8, float x, float y, const TextStyle& style) override {
    if (clipped_out_ || utf8.empty() || style.color.a <= 0) return;
    // Text starting right of or below the clip, or ending above it, shows nothing; its width is
    // not known before it is laid out, so it counts as reaching right without end. A line is less
    // than twice the size high, and glyphs reach back a little before their pen.
    const float unbounded = std::numeric_limits<float>::infinity();
    const auto size = static_cast<float>(style.size);
    if (!may_touch({x, y, unbounded, 2.0f * size}, size / 2.0f + 2)) return;
    // Whole pixels keep glyph edges crisp.
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (direct_) {
      // The glyphs' masks blended in one call.
      const uint32_t argb = argb_of(style.color);
      copy_layers_.clear();
      if (TextCache::is_glyph_text(utf8)) {
        if (const FontAt font = open_font(style.font, style.size, style.bold))
          texts_.lay_out_glyphs(font, utf8, [&](Raster& g, int pen) { add_mask_layer(g, ix + pen, iy, argb); });
      } else if (Raster* t = texts_.text(utf8, style)) {
        add_mask_layer(*t, ix, iy, argb);
      }
      blend_added_masks();
      return;
    }
    if (TextCache::is_glyph_text(utf8)) {
      if (const FontAt font = open_font(style.font, style.size, style.bold))
        texts_.lay_out_glyphs(font, utf8, [&](Raster& g, int pen) { draw_raster(g, ix + pen, iy, style.color); });
      return;
    }
    Raster* t = texts_.text(utf8, style);
    if (!t) return;
    draw_raster(*t, ix, iy, style.color);
  }

  void draw_outlined_text(const std::string& utf8, float x, float y, const TextStyle& style, Color rim,
                          float offset) override {
    const uint32_t rim_argb = argb_of(rim), text_argb = argb_of(style.color);
    // Drawn directly in opaque colours only: then most of the picture is final whatever lies under
    // it. A fading text's colours change every frame, so its pictures would not be drawn twice.
    if (!direct_) {
      Renderer::draw_outlined_text(utf8, x, y, style, rim, offset);
      return;
    }
    if ((rim_argb >> 24) != 255 || (text_argb >> 24) != 255) {
      draw_copies(utf8, x, y, style, rim, offset);
      return;
    }
    if (clipped_out_ || utf8.empty()) return;
    const auto size = static_cast<float>(style.size);
    if (!may_touch({x - offset, y - offset, std::numeric_limits<float>::infinity(), 2.0f * size + 2.0f * offset},
                   size / 2.0f + 2))
      return;
    // Each copy lands where draw_text puts it; the whole-pixel offsets from the text are part of
    // the key, as they are of the picture.
    const int tx = static_cast<int>(std::lround(x)), ty = static_cast<int>(std::lround(y));
    int ring[8][2];
    for (int k = 0; k < 8; ++k) {
      ring[k][0] = static_cast<int>(std::lround(x + kOutlineRing[k][0] * offset)) - tx;
      ring[k][1] = static_cast<int>(std::lround(y + kOutlineRing[k][1] * offset)) - ty;
      if (std::abs(ring[k][0]) > 127 || std::abs(ring[k][1]) > 127) {
        draw_copies(utf8, x, y, style, rim, offset);
        return;
      }
    }
    std::string& key = outlined_key_;
    key.assign(style.font);
    key += '\x1f';
    append_int(key, style.size);
    key += style.bold ? 'b' : 'r';
    for (const uint32_t c : {rim_argb, text_argb})
      for (int b = 0; b < 4; ++b) key += static_cast<char>((c >> (8 * b)) & 0xFF);
    for (const auto& o : ring) key += {static_cast<char>(o[0]), static_cast<char>(o[1])};
    key += '\x1f';
    key += utf8;
    OutlinedPicture* pic = outlined_.find(key);
    if (!pic) {
      // A picture is made the second time its key is drawn: most damage numbers show a placing
      // of their rim for one frame only, and the nine copies cost less than making the picture.
      const size_t h = std::hash<std::string>()(key);
      uint64_t& seen = outlined_seen_[h % outlined_seen_.size()];
      // And only while the pictures made pay: each must be drawn again several times on average,
      // or the nine copies are cheaper (a stream of numbers that never repeat).
      if (seen != h || outlined_credit_ < kOutlinedBuildCost) {
        seen = h;
        draw_copies(utf8, x, y, style, rim, offset);
        return;
      }
      outlined_credit_ -= kOutlinedBuildCost;
      outlined_layers_.clear();
      const auto add = [&](int ox, int oy, uint32_t argb) {
        if (TextCache::is_glyph_text(utf8)) {
          if (const FontAt font = open_font(style.font, style.size, style.bold))
            texts_.lay_out_glyphs(font, utf8,
                                  [&](Raster& g, int pen) { outlined_layers_.push_back({&g, ox + pen, oy, argb}); });
        } else if (Raster* t = texts_.text(utf8, style)) {
          outlined_layers_.push_back({t, ox, oy, argb});
        }
      };
      for (const auto& o : ring) add(o[0], o[1], rim_argb);
      add(0, 0, text_argb);
      OutlinedPicture made = compose_outlined(outlined_layers_);
      if (!made.made) {
        draw_copies(utf8, x, y, style, rim, offset);
        return;
      }
      ++outlined_made_;
      const size_t bytes = made.bytes;
      pic = &outlined_.put(key, std::move(made), bytes);
    } else {
      outlined_credit_ = std::min(outlined_credit_ + 1, kOutlinedCreditMax);
    }
    draw_outlined(*pic, tx, ty);
  }

  int line_height(const TextStyle& style) override {
    return open_font(style.font, style.size, style.bold).line_skip();
  }

  bool has_glyphs(const std::string& utf8, const TextStyle& style) override {
    // Asked of the faces the text is drawn with, the fallback among them.
    font_runs(style.font, style.size, style.bold, utf8, glyph_runs_);
    if (glyph_runs_.empty()) return false;
    for (const FontRun& run : glyph_runs_) {
      TTF_Font* font = run.font.any_size();
      if (!font) return false;
      for (size_t i = run.begin; i < run.end;) {
        const Uint32 cp = decode_utf8(utf8, i);
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) return false;
      }
    }
    return true;
  }

  void push_clip(const Rect& px) override {
    SDL_Rect r{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(px.x + px.w)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(px.y + px.h)) - r.y);
    SDL_Rect out;
    if (!intersect(current_clip(), r, out)) out = {r.x, r.y, 0, 0};
    clips_.push_back(out);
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
    std::string error;
    if (!write_png(shot.get(), path, error)) {
      Log::error("screenshot not written: " + path + ": " + error);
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
    s.cached_sprites = static_cast<int>(png_textures_.size());
    rasters_.count(s);
    texts_.count(s);
    s.cached_outlined = static_cast<int>(outlined_.size());
    s.outlined_rasters = outlined_made_;
    s.outlined_cache_bytes = outlined_.bytes();
    s.outlined_cache_cap = static_cast<int>(kOutlinedEntries);
    s.outlined_cache_cap_bytes = kOutlinedBytes;
    return s;
  }

 private:
  // One sprite draw; `keep`, when given, remembers its rasters for the next.
  void sprite_draw(const std::string& sprite, const Rect& px, const SpriteDraw& o, SpriteKeep* keep) {
    if (clipped_out_ || px.w <= 0 || px.h <= 0 || o.fill_amount <= 0) return;
    // Wholly outside the clip (off screen, say): no raster look-up and no drawing. A turned
    // sprite stays inside the circle through its corners.
    Rect reach = px;
    if (o.rotation != 0) {
      const float r = std::sqrt(px.w * px.w + px.h * px.h) / 2;
      reach = {px.x + px.w / 2 - r, px.y + px.h / 2 - r, 2 * r, 2 * r};
    }
    if (!may_touch(reach, 2)) return;
    const Color base{std::min(o.tint.r, 1.0f), std::min(o.tint.g, 1.0f), std::min(o.tint.b, 1.0f), o.tint.a};
    const Color extra{std::max(o.tint.r - 1, 0.0f), std::max(o.tint.g - 1, 0.0f), std::max(o.tint.b - 1, 0.0f),
                      o.tint.a};
    const bool has_extra = extra.r > 0 || extra.g > 0 || extra.b > 0;
    const bool radial = o.fill == FillMethod::Radial360 && o.fill_amount < 1;
    if (sprite.empty()) {
      if (direct_ && o.rotation == 0 && !radial) {
        const SDL_Rect r = pixel_rect(plain_fill_rect(px, o));
        fill_direct(r, base, o.additive ? BlendOp::Add : BlendOp::Over);
        if (has_extra) fill_direct(r, extra, BlendOp::Add);
        return;
      }
      draw_pass(nullptr, px, o, base, o.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      if (has_extra) draw_pass(nullptr, px, o, extra, SDL_BLENDMODE_ADD);
      return;
    }
    const SDL_Rect dst = pixel_rect(px);
    if (dst.w <= 0 || dst.h <= 0) return;
    // A raster at this size needs no look at the sprite's file: the source is found on a miss.
    const SpriteSource* src = nullptr;
    Raster* exact = rasters_.exact(sprite, src, dst.w, dst.h, keep);
    if (!exact && !src) {
      draw_placeholder(px, o.rotation);
      return;
    }
    // A resizing sprite drawn directly: its size step stretched to the drawn size, cached per size.
    if (!exact && direct_ && !radial && (o.rotation == 0 || o.fill_amount >= 1))
      exact = rasters_.stretched(sprite, *src, px, dst.w, dst.h);
    if (exact && direct_ && !radial && (o.rotation == 0 || o.fill_amount >= 1)) {
      direct_sprite(sprite, *exact, dst, o, base, o.additive ? BlendOp::Add : BlendOp::Over, keep);
      if (has_extra) direct_sprite(sprite, *exact, dst, o, extra, BlendOp::Add, keep);
      return;
    }
    SDL_Texture* tex = exact ? texture_of(*exact) : scaled_texture(sprite, *src, px);
    if (!tex) {
      draw_placeholder(px, o.rotation);
      return;
    }
    draw_pass(tex, px, o, base, o.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (has_extra) draw_pass(tex, px, o, extra, SDL_BLENDMODE_ADD);
  }



  std::pair<int, int> live_size() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0) return {w_, h_};
    return {w, h};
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
  // the finished frame after it was presented, and a frame can be redrawn in part. Without render
  // targets they draw straight to the back buffer.
  void ensure_target() {
    if (no_targets_) return;
    int tw = 0, th = 0;
    if (target_) SDL_QueryTexture(target_.get(), nullptr, nullptr, &tw, &th);
    if (target_ && tw == w_ && th == h_) return;
    target_.reset();
    have_last_frame_ = false;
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
      flush_sdl();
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

  const SDL_Rect& current_clip() const { return clips_.empty() ? frame_clip_ : clips_.back(); }

  // Whether a rect, grown by `margin` pixels for rounding and filtering, reaches into the clip.
  bool may_touch(const Rect& r, float margin) const {
    const SDL_Rect& c = current_clip();
    const auto x0 = static_cast<float>(c.x), x1 = static_cast<float>(c.x + c.w);
    const auto y0 = static_cast<float>(c.y), y1 = static_cast<float>(c.y + c.h);
    return r.x - margin < x1 && r.x + r.w + margin > x0 && r.y - margin < y1 && r.y + r.h + margin > y0;
  }

  void apply_clip() {
    const SDL_Rect& c = current_clip();
    clipped_out_ = c.w <= 0 || c.h <= 0;
    SDL_RenderSetClipRect(r_, clipped_out_ ? nullptr : &c);
  }

  // SDL's software renderer queues its draws; run them before touching the pixels ourselves.
  void flush_sdl() {
    if (!sdl_pending_) return;
    SDL_RenderFlush(r_);
    sdl_pending_ = false;
  }
  void queued() { sdl_pending_ = direct_; }

  uint32_t* pixels() { return static_cast<uint32_t*>(surface_->pixels); }

  // Counts a draw and its area already clipped, or clips it first.
  void covered(const SDL_Rect& a) {
    ++stats_.draws;
    stats_.covered_pixels += uint64_t(a.w) * uint64_t(a.h);
  }
  void covered_clipped(const SDL_Rect& r) {
    SDL_Rect a;
    if (intersect(r, current_clip(), a)) covered(a);
  }

  void fill_direct(const SDL_Rect& r, Color c, BlendOp op) {
    SDL_Rect a;
    if (!intersect(r, current_clip(), a)) return;
    if (op != BlendOp::Copy) covered(a);  // the frame's clear is no draw
    flush_sdl();
    const uint32_t argb = (uint32_t(to_byte(c.a)) << 24) | (uint32_t(to_byte(c.r)) << 16) |
                          (uint32_t(to_byte(c.g)) << 8) | to_byte(c.b);
    fill_rows(pixels(), surface_->pitch, a, argb, op);
  }

  // Blends `src`'s part `s` with its top-left at (dx, dy), every pixel modulated by the colour.
  // A mask source (text) is white with coverage in its alpha, so the colour stands for its own.
  // Only the raster's covered runs are visited.
  void blit(Raster& src, const SDL_Rect& s, int dx, int dy, Color c, BlendOp op, bool flip) {
    SDL_Rect a;
    if (!src.surface || s.w <= 0 || s.h <= 0 || !intersect({dx, dy, s.w, s.h}, current_clip(), a)) return;
    covered(a);
    flush_sdl();
    blit_in(src, s, dx, dy, a, argb_of(c), op, flip);
  }

  // The same in the colour's bytes, `a` the part inside the clip.
  void blit_in(Raster& src, const SDL_Rect& s, int dx, int dy, const SDL_Rect& a, uint32_t argb, BlendOp op,
               bool flip) {
    const uint32_t ma = argb >> 24, mr = (argb >> 16) & 0xFF, mg = (argb >> 8) & 0xFF, mb = argb & 0xFF;
    if (ma == 0) return;
    const SourceKind kind = src.mask                          ? SourceKind::Mask
                            : (mr & mg & mb & ma) != 255 ? SourceKind::Modulated
                                                         : SourceKind::Plain;
    const SDL_Surface* img = src.surface.get();
    blend_rows(src.runs(), static_cast<const uint32_t*>(img->pixels), img->pitch, s, pixels(), surface_->pitch, dx, dy,
               a, flip, kind, op == BlendOp::Add, (ma << 24) | (mr << 16) | (mg << 8) | mb);
  }

  // A text's mask with its top-left at (x, y) in `argb`, counted as a draw of it is, for
  // blend_added_masks.
  void add_mask_layer(Raster& r, int x, int y, uint32_t argb) {
    SDL_Rect a;
    if (!r.surface || !intersect({x, y, r.w, r.h}, current_clip(), a)) return;
    covered(a);
    if ((argb >> 24) == 0) return;  // it blends to nothing
    copy_layers_.push_back(
        {&r.runs(), static_cast<const uint32_t*>(r.surface->pixels), r.surface->pitch, x, y, r.w, r.h, argb});
  }

  // The masks added since copy_layers_ was cleared, blended in their order.
  void blend_added_masks() {
    if (copy_layers_.empty()) return;
    flush_sdl();
    blend_mask_layers(copy_layers_.data(), copy_layers_.size(), pixels(), surface_->pitch, current_clip());
  }

  // The nine copies, each as draw_text draws it, the text's glyphs looked up once for all of them,
  // blended in one call.
  void draw_copies(const std::string& utf8, float x, float y, const TextStyle& style, Color rim, float offset) {
    if (clipped_out_ || utf8.empty()) return;
    const bool glyphs = TextCache::is_glyph_text(utf8);
    bool laid_out = false;
    Raster* whole = nullptr;
    const auto size = static_cast<float>(style.size);
    copy_layers_.clear();
    const auto copy = [&](float cx, float cy, Color c, uint32_t argb) {
      if (c.a <= 0 || !may_touch({cx, cy, std::numeric_limits<float>::infinity(), 2.0f * size}, size / 2.0f + 2))
        return;
      const int ix = static_cast<int>(std::lround(cx)), iy = static_cast<int>(std::lround(cy));
      if (!glyphs) {
        if (!whole) whole = texts_.text(utf8, style);
        if (whole) add_mask_layer(*whole, ix, iy, argb);
        return;
      }
      if (!laid_out) {
        laid_out = true;
        copy_glyphs_.clear();
        if (const FontAt font = open_font(style.font, style.size, style.bold))
          texts_.lay_out_glyphs(font, utf8, [&](Raster& g, int pen) { copy_glyphs_.push_back({&g, pen}); });
      }
      for (const auto& [g, pen] : copy_glyphs_) add_mask_layer(*g, ix + pen, iy, argb);
    };
    const uint32_t rim_argb = argb_of(rim), text_argb = argb_of(style.color);
    for (const auto& k : kOutlineRing) copy(x + k[0] * offset, y + k[1] * offset, rim, rim_argb);
    copy(x, y, style.color, text_argb);
    blend_added_masks();
  }

  // An outlined text's picture with its layers' origin at (x, y): the raster, then each stacked
  // pixel's later layers in order.
  void draw_outlined(OutlinedPicture& pic, int x, int y) {
    if (pic.raster.surface)
      blit(pic.raster, {0, 0, pic.raster.w, pic.raster.h}, x + pic.x, y + pic.y, Color{1, 1, 1, 1}, BlendOp::Over,
           false);
    if (pic.stacks.empty()) return;
    flush_sdl();
    const SDL_Rect& c = current_clip();
    uint32_t* const out = pixels();
    const int stride = surface_->pitch / 4;
    for (const OutlinedPicture::Stack& st : pic.stacks) {
      const int px = x + st.x, py = y + st.y;
      if (px < c.x || py < c.y || px >= c.x + c.w || py >= c.y + c.h) continue;
      uint32_t& d = out[py * stride + px];
      d = blend_over_each(d, pic.later.data() + st.first, st.count);
    }
  }

  // A whole raster at (x, y), 1:1, in the colour: pixels directly, or SDL's unscaled copy.
  void draw_raster(Raster& r, int x, int y, Color c) {
    if (direct_ && r.surface) {
      blit(r, {0, 0, r.w, r.h}, x, y, c, BlendOp::Over, false);
      return;
    }
    SDL_Texture* tex = texture_of(r);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, to_byte(c.r), to_byte(c.g), to_byte(c.b));
    SDL_SetTextureAlphaMod(tex, to_byte(c.a));
    const SDL_Rect dst{x, y, r.w, r.h};
    covered_clipped(dst);
    SDL_RenderCopy(r_, tex, nullptr, &dst);
    queued();
  }

  // The part of a plain rect a linear fill keeps, as draw_pass sizes it.
  static Rect plain_fill_rect(const Rect& px, const SpriteDraw& o) {
    const float fill = std::min(o.fill_amount, 1.0f);
    if (fill >= 1) return px;
    Rect r = px;
    if (o.fill == FillMethod::Horizontal) {
      r.w = px.w * fill;
      if (o.fill_origin == 1) r.x = px.x + px.w - r.w;
    } else {
      r.h = px.h * fill;
      if (o.fill_origin != 1) r.y = px.y + px.h - r.h;
    }
    return r;
  }

  void direct_sprite(const std::string& sprite, Raster& r, const SDL_Rect& dst, const SpriteDraw& o, Color c,
                     BlendOp op, SpriteKeep* keep) {
    const int w = r.w, h = r.h;
    if (const int angle = cached_turn(w, h, o.rotation); angle != 0) {
      Raster* turned = rasters_.turned(sprite, r, angle, o.flip_x, keep);
      if (!turned) return;
      blit(*turned, {0, 0, turned->w, turned->h}, dst.x - (turned->w - w) / 2,
           dst.y - (turned->h - h) / 2, c, op, false);
      return;
    }
    SDL_Rect s{0, 0, w, h};
    int dx = dst.x, dy = dst.y;
    const float fill = std::min(o.fill_amount, 1.0f);
    if (fill < 1) {
      // Whole texels, as SDL's path clips them.
      if (o.fill == FillMethod::Horizontal) {
        const int keep = static_cast<int>(std::lround(static_cast<float>(w) * fill));
        if (keep <= 0) return;
        const bool from_right = o.fill_origin == 1;
        s.w = keep;
        s.x = (from_right != o.flip_x) ? w - keep : 0;
        if (from_right) dx = dst.x + w - keep;
      } else {
        const int keep = static_cast<int>(std::lround(static_cast<float>(h) * fill));
        if (keep <= 0) return;
        const bool from_top = o.fill_origin == 1;
        s.h = keep;
        s.y = from_top ? 0 : h - keep;
        if (!from_top) dy = dst.y + h - keep;
      }
    }
    blit(r, s, dx, dy, c, op, o.flip_x);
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

  SDL_Texture* texture_of(Raster& r) {
    if (!r.tex && r.surface) {
      r.tex = upload(r.surface.get());
      // A window's textures live on the GPU; their pixels are not needed again.
      if (!direct_ && r.tex) r.surface.reset();
    }
    return r.tex.get();
  }

  // A sprite that resizes every frame: the PNG's own texture, or the SVG at a size step, scaled.
  SDL_Texture* scaled_texture(const std::string& sprite, const SpriteSource& src, const Rect& px) {
    if (src.kind == SpriteSource::Kind::Png) {
      auto it = png_textures_.find(sprite);
      if (it == png_textures_.end()) {
        ++stats_.sprite_rasters;
        it = png_textures_.emplace(sprite, upload(src.png.get())).first;
      }
      return it->second.get();
    }
    Raster* step = rasters_.step(sprite, src, px);
    return step ? texture_of(*step) : nullptr;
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
    covered_clipped(pixel_rect(px));
    if (fill < 1) {
      // Clip in whole texels and size the destination from them, so source and destination agree.
      if (o.fill == FillMethod::Horizontal) {
        const int keep = tex ? static_cast<int>(std::lround(static_cast<float>(tw) * fill)) : 0;
        const float f = tex ? static_cast<float>(keep) / static_cast<float>(tw) : fill;
        if (f <= 0) return;
        const bool from_right = o.fill_origin == 1;
        dst.w = px.w * f;
        if (from_right) dst.x = px.x + px.w - dst.w;
        // The source column range is mirrored when the sprite is flipped.
        src.w = keep;
        src.x = (from_right != o.flip_x) ? tw - keep : 0;
      } else {
        const int keep = tex ? static_cast<int>(std::lround(static_cast<float>(th) * fill)) : 0;
        const float f = tex ? static_cast<float>(keep) / static_cast<float>(th) : fill;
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
        queued();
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
      queued();
      return;
    }
    // Rotate about the full rect's centre, not the clipped part's.
    const SDL_FPoint centre{px.x + px.w / 2 - dst.x, px.y + px.h / 2 - dst.y};
    SDL_RenderCopyExF(r_, tex, &src, &dst, -o.rotation, &centre, o.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    queued();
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
    queued();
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
      queued();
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
  bool direct_;
  bool sdl_pending_ = false;
  TexturePtr target_;
  bool no_targets_ = false;
  bool have_last_frame_ = false;
  int w_ = 0, h_ = 0;
  Color clear_{0, 0, 0, 1};
  SDL_Rect frame_clip_{};
  std::vector<SDL_Rect> clips_;
  bool clipped_out_ = false;
  unsigned generation_ = Resources::generation();
  RasterCache rasters_;
  TextCache texts_;
  LruCache<OutlinedPicture> outlined_;
  std::string outlined_key_;  // kept between draws, so a look-up allocates nothing
  std::vector<OutlinedLayer> outlined_layers_;
  std::vector<std::pair<Raster*, int>> copy_glyphs_;  // a text's glyphs and pens, for its nine copies
  std::vector<MaskLayer> copy_layers_;  // a text's masks (an outlined one's nine copies), in draw order
  int outlined_made_ = 0;
  int outlined_credit_ = kOutlinedCreditMax;
  std::vector<uint64_t> outlined_seen_ = std::vector<uint64_t>(4096, 0);  // key hashes drawn once
  std::vector<FontRun> glyph_runs_;  // kept between has_glyphs calls
  std::unordered_map<std::string, TexturePtr> png_textures_;  // PNG sprites that resize, scaled by SDL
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
  // SDL_RENDER_DRIVER=software asks for SDL's own software renderer (machines without a GPU,
  // measurements); otherwise an accelerated one first.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = driver && SDL_strcasecmp(driver, "software") == 0;
  const Uint32 flags = (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                       (vsync && !software ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    Log::warn(std::string("no accelerated renderer, using software: ") + SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Log::error(std::string("no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) == 0)
    Log::info(std::string("window renderer: ") + (info.name ? info.name : "?") +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
  auto out = std::make_unique<SdlRenderer>(r, nullptr);
  // The caps bound what a long session's caches can hold; memory reports read them from the log.
  const RenderStats st = out->stats();
  const auto mb = [](size_t b) { return std::to_string(b >> 20) + " MB"; };
  Log::info("render caches: sprites " + std::to_string(st.sprite_cache_cap) + " / " + mb(st.sprite_cache_cap_bytes) +
            ", turns " + mb(st.turned_cache_cap_bytes) + ", stretches " + mb(st.stretched_cache_cap_bytes) +
            ", texts " + std::to_string(st.text_cache_cap) + " / " + mb(st.text_cache_cap_bytes) + ", outlined texts " +
            std::to_string(st.outlined_cache_cap) + " / " + mb(st.outlined_cache_cap_bytes));
  return out;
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

void Renderer::draw_outlined_text(const std::string& utf8, float x, float y, const TextStyle& style, Color rim,
                                  float offset) {
  TextStyle st = style;
  st.color = rim;
  for (const auto& k : kOutlineRing) draw_text(utf8, x + k[0] * offset, y + k[1] * offset, st);
  draw_text(utf8, x, y, style);
}

Renderer* Renderer::current() { return g_current; }
void Renderer::set_current(Renderer* r) { g_current = r; }

}  // namespace eng
