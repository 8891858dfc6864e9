// The sprite raster cache: what is rasterised when, and how much of it is kept.
#include "platform/render/raster_cache.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/rotation.h"

namespace eng {
namespace {

// A 1,000-unit battle drawn for 12 s holds about 12 MB of sprites, 9 MB of turns and 3 MB of
// stretches; the lobby's full-screen art needs the sprites' room. Each cap stays a few times what
// the fight uses, so a long session's caches stay bounded well under the memory a window may take.
constexpr size_t kSpriteEntries = 1024;
constexpr size_t kSpriteBytes = 128u << 20;
constexpr size_t kRotatedEntries = 8192;
constexpr size_t kRotatedBytes = 32u << 20;
// Sizes a resizing sprite passes through; kept apart so they never push out exact rasters.
constexpr size_t kStretchedEntries = 2048;
constexpr size_t kStretchedBytes = 16u << 20;
constexpr int kMaxRaster = 4096;
// A sprite drawn at a new size in this many frames running is resizing every frame: it takes
// size steps and scaling for a while instead of a raster per frame.
constexpr int kResizeStreak = 3;
constexpr int kResizeHold = 60;  // frames a resizing sprite keeps its size steps
constexpr int kAngleSteps = 360;  // rotated rasters are cached per degree at most
// New exact sizes of one sprite rasterised in one frame at most; more (a crowd whose sizes all
// animate) are stretched from the size step until the sprite settles.
constexpr int kExactPerFrame = 4;

// Degrees between the cached turns of a raster whose longer side is `side` pixels: half a step
// off moves its corners by less than half a pixel, so small sprites (particles) keep few turns.
int angle_step(int side) {
  static constexpr int kSteps[] = {15, 12, 10, 9, 8, 6, 5, 4, 3, 2};
  const float most = 82.0f / static_cast<float>(std::max(side, 1));
  for (int step : kSteps)
    if (static_cast<float>(step) <= most) return step;
  return 1;
}

// Size steps of 1/16 of the next power of two, for sprites whose size animates.
int size_bucket(int n) {
  n = std::clamp(n, 1, kMaxRaster);
  const int step = std::max(4, static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))) / 16);
  return std::min(kMaxRaster, (n + step - 1) / step * step);
}

// The key of a sprite's raster of w x h in `key`: the sprite, `tag` (which cache) and the size.
std::string& sized_key(std::string& key, const std::string& sprite, const char* tag, int w, int h) {
  key.assign(sprite);
  key += tag;
  append_int(key, w);
  key += 'x';
  append_int(key, h);
  return key;
}

}  // namespace

int cached_turn(int w, int h, float rotation) {
  if (rotation == 0) return 0;  // most draws: no step to pick
  const int step = angle_step(std::max(w, h));
  return ((static_cast<int>(std::lround(rotation / static_cast<float>(step))) * step % kAngleSteps) + kAngleSteps) %
         kAngleSteps;
}

namespace {
std::atomic<uint64_t> g_cache_ids{0};
}  // namespace

RasterCache::RasterCache()
    : id_(++g_cache_ids), sprites_(kSpriteEntries, kSpriteBytes), rotated_(kRotatedEntries, kRotatedBytes),
      stretched_(kStretchedEntries, kStretchedBytes) {
  sprites_.on_remove([this](Raster& r) { exact_slots_.retire(r); });
  rotated_.on_remove([this](Raster& r) { turned_slots_.retire(r); });
}

void RasterCache::Slots::give(Raster& r, LruCache<Raster>::Handle at) {
  uint32_t i;
  if (!free.empty()) {
    i = free.back();
    free.pop_back();
  } else {
    i = static_cast<uint32_t>(all.size());
    all.emplace_back();
  }
  all[i].raster = &r;
  all[i].at = at;
  r.slot = i;
}

void RasterCache::Slots::retire(Raster& r) {
  if (r.slot >= all.size()) return;
  Slot& s = all[r.slot];
  s.raster = nullptr;
  ++s.gen;
  free.push_back(r.slot);
  r.slot = UINT32_MAX;
}

void RasterCache::keep_exact(SpriteKeep& keep, const std::string& sprite, int w, int h, const Raster& r) const {
  if (r.slot >= exact_slots_.all.size()) return;
  const uint32_t gen = exact_slots_.all[r.slot].gen;
  if (keep.cache == id_ && keep.name == sprite.data() && keep.name_size == sprite.size() && keep.w == w &&
      keep.h == h && keep.exact == r.slot && keep.exact_gen == gen)
    return;
  // Another raster: the turn kept for the old one goes with it.
  keep = SpriteKeep{};
  keep.cache = id_;
  keep.name = sprite.data();
  keep.name_size = sprite.size();
  keep.exact = r.slot;
  keep.exact_gen = gen;
  keep.w = w;
  keep.h = h;
}

void RasterCache::clear() {
  sprites_.clear();
  rotated_.clear();
  stretched_.clear();
  tracks_.clear();
}

void RasterCache::count(RenderStats& s) const {
  s.sprite_rasters += rasterised_;
  s.cached_sprites += static_cast<int>(sprites_.size());
  s.sprite_cache_cap = static_cast<int>(kSpriteEntries);
  s.sprite_cache_cap_bytes = kSpriteBytes;
  s.turned_cache_cap_bytes = kRotatedBytes;
  s.stretched_cache_cap_bytes = kStretchedBytes;
  s.sprite_cache_bytes = sprites_.bytes();
  s.turned_cache_bytes = rotated_.bytes();
  s.stretched_cache_bytes = stretched_.bytes();
}

// Any removal from the sprite cache may have taken a remembered raster: the memo forgets it all.
void RasterCache::forget_memo_on_removal() {
  if (memo_removals_ == sprites_.removals()) return;
  for (ExactMemo& m : exact_memo_) m.raster = nullptr;
  memo_removals_ = sprites_.removals();
}

Raster* RasterCache::exact(const std::string& sprite, const SpriteSource*& src_out, int w, int h, SpriteKeep* keep) {
  if (keep && keep->cache == id_ && keep->w == w && keep->h == h && keep->name == sprite.data() &&
      keep->name_size == sprite.size()) {
    if (Slot* s = exact_slots_.live(keep->exact, keep->exact_gen)) {
      sprites_.touch(s->at);
      return s->raster;
    }
  }
  Raster* r = exact_lookup(sprite, src_out, w, h);
  if (keep && r) keep_exact(*keep, sprite, w, h, *r);
  return r;
}

Raster* RasterCache::exact_lookup(const std::string& sprite, const SpriteSource*& src_out, int w, int h) {
  // Most draws ask again for what they asked last frame: the memo answers without building the
  // key or hashing it.
  forget_memo_on_removal();
  ExactMemo* set = &exact_memo_[memo_set(sprite, w, h)];
  for (int i = 0; i < kMemoWays; ++i) {
    ExactMemo& m = set[i];
    if (m.raster && m.addr == sprite.data() && m.w == w && m.h == h && m.sprite == sprite) {
      m.used = ++memo_clock_;
      sprites_.touch(m.at);
      return m.raster;
    }
  }
  ExactMemo& memo = memo_victim(set);
  const std::string& key = sized_key(exact_key_, sprite, "\x1f", w, h);
  if (Raster* hit = sprites_.find(key, memo.at)) return remember(memo, sprite, w, h, hit);
  src_out = find_sprite_source(sprite);
  if (!src_out) return nullptr;
  const SpriteSource& src = *src_out;
  SizeTrack& t = tracks_[sprite];
  if (frame_ <= t.hold_until) return nullptr;
  if (t.miss_frame != frame_) {
    t.streak = t.miss_frame == frame_ - 1 ? t.streak + 1 : 1;
    t.miss_frame = frame_;
  }
  if (t.streak >= kResizeStreak) {
    t.hold_until = frame_ + kResizeHold;
    t.streak = 0;
    return nullptr;
  }
  if (t.made_frame != frame_) {
    t.made_frame = frame_;
    t.made = 0;
  }
  if (t.made >= kExactPerFrame) return nullptr;
  ++t.made;
  w = std::min(w, kMaxRaster);
  h = std::min(h, kMaxRaster);
  SurfacePtr s;
  if (src.kind == SpriteSource::Kind::Png) {
    s = as_argb(src.png);
  } else {
    // Neither axis magnified; a stretch to the drawn shape follows when the aspects differ.
    const float scale =
        std::max(static_cast<float>(w) / static_cast<float>(src.w), static_cast<float>(h) / static_cast<float>(src.h));
    const int rw = std::clamp(static_cast<int>(std::lround(static_cast<float>(src.w) * scale)), 1, kMaxRaster);
    const int rh = std::clamp(static_cast<int>(std::lround(static_cast<float>(src.h) * scale)), 1, kMaxRaster);
    s = as_argb(rasterise_svg(src, rw, rh));
  }
  if (!s) return nullptr;
  if (s->w != w || s->h != h) {
    SurfacePtr sized = own_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sized || SDL_SoftStretchLinear(s.get(), nullptr, sized.get(), nullptr) != 0) {
      Log::error(std::string("sprite not sized: ") + sprite + ": " + SDL_GetError());
      return nullptr;
    }
    s = sized;
  } else if (s == src.png) {
    // Our own copy: the source's pixels are shared.
    s = own_surface(SDL_ConvertSurfaceFormat(src.png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) return nullptr;
  }
  ++rasterised_;
  Raster r;
  r.surface = s;
  r.w = w;
  r.h = h;
  // The put may evict others (and so forget the memo); this entry is remembered after it.
  Raster* made = &sprites_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
  const LruCache<Raster>::Handle at = sprites_.newest();
  exact_slots_.give(*made, at);
  forget_memo_on_removal();
  ExactMemo& slot = memo_victim(&exact_memo_[memo_set(sprite, w, h)]);
  slot.at = at;
  return remember(slot, sprite, w, h, made);
}

// A draw's sprite string lives as long as what draws it, so its address picks the memo set;
// the entry still compares the name, so a reused address only misses.
size_t RasterCache::memo_set(const std::string& sprite, int w, int h) {
  const uint64_t k = (reinterpret_cast<uintptr_t>(sprite.data()) >> 3) ^ (uint64_t(uint32_t(w)) << 20) ^
                     (uint64_t(uint32_t(h)) << 40);
  return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> (64 - kMemoSetBits)) * kMemoWays;
}

// An empty entry of the set, or the one asked for longest ago.
RasterCache::ExactMemo& RasterCache::memo_victim(ExactMemo* set) {
  ExactMemo* oldest = set;
  for (int i = 0; i < kMemoWays; ++i) {
    if (!set[i].raster) return set[i];
    if (set[i].used < oldest->used) oldest = &set[i];
  }
  return *oldest;
}

Raster* RasterCache::remember(ExactMemo& m, const std::string& sprite, int w, int h, Raster* r) {
  m.sprite.assign(sprite);
  m.addr = sprite.data();
  m.w = w;
  m.h = h;
  m.raster = r;
  m.used = ++memo_clock_;
  return r;
}

Raster* RasterCache::step(const std::string& sprite, const SpriteSource& src, const Rect& px) {
  const float scale = std::max(px.w / static_cast<float>(src.w), px.h / static_cast<float>(src.h));
  const int native_long = std::max(src.w, src.h);
  const int long_side = size_bucket(static_cast<int>(std::ceil(static_cast<float>(native_long) * scale)));
  std::string& key = step_key_;
  key.assign(sprite);
  key += "\x1fstep";
  append_int(key, long_side);
  if (Raster* hit = sprites_.find(key)) return hit;
  const float k = static_cast<float>(long_side) / static_cast<float>(native_long);
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) * k)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.h) * k)));
  SurfacePtr surface = as_argb(rasterise_svg(src, w, h));
  if (!surface) return nullptr;
  ++rasterised_;
  Raster r;
  r.w = surface->w;
  r.h = surface->h;
  r.surface = surface;
  return &sprites_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
}

Raster* RasterCache::stretched(const std::string& sprite, const SpriteSource& src, const Rect& px, int w, int h) {
  if (w > kMaxRaster || h > kMaxRaster) return nullptr;
  const std::string& key = sized_key(stretched_key_, sprite, "\x1fstretch", w, h);
  if (Raster* hit = stretched_.find(key)) return hit;
  SurfacePtr from;
  if (src.kind == SpriteSource::Kind::Png) {
    from = as_argb(src.png);
  } else if (Raster* step_raster = step(sprite, src, px); step_raster && step_raster->surface) {
    from = step_raster->surface;
  }
  if (!from) return nullptr;
  SurfacePtr sized = own_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!sized || SDL_SoftStretchLinear(from.get(), nullptr, sized.get(), nullptr) != 0) return nullptr;
  Raster r;
  r.surface = sized;
  r.w = w;
  r.h = h;
  return &stretched_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
}

Raster* RasterCache::turned(const std::string& sprite, Raster& upright, int angle, bool flip, SpriteKeep* keep) {
  // A keep's turn is good for the same sprite, upright size, angle and mirroring.
  const bool keepable = keep && keep->cache == id_ && keep->name == sprite.data() && keep->name_size == sprite.size() &&
                        keep->w == upright.w && keep->h == upright.h;
  if (keepable && keep->has_turn && keep->angle == angle && keep->flip == flip)
    if (Slot* s = turned_slots_.live(keep->turned, keep->turned_gen)) {
      rotated_.touch(s->at);
      return s->raster;
    }
  Raster* r = turned_lookup(sprite, upright, angle, flip);
  if (keepable && r && r->slot < turned_slots_.all.size()) {
    keep->turned = r->slot;
    keep->turned_gen = turned_slots_.all[r->slot].gen;
    keep->angle = angle;
    keep->flip = flip;
    keep->has_turn = true;
  }
  return r;
}

Raster* RasterCache::turned_lookup(const std::string& sprite, Raster& upright, int angle, bool flip) {
  std::string& key = sized_key(rotated_key_, sprite, "\x1f", upright.w, upright.h);
  key += 'r';
  append_int(key, angle);
  if (flip) key += 'f';
  if (Raster* hit = rotated_.find(key)) return hit;
  SurfacePtr source = upright.surface;
  if (flip) source = mirror_surface(upright.surface.get());
  if (!source) return nullptr;
  Raster out;
  out.surface = turn_surface(source.get(), static_cast<float>(angle) * 360.0f / kAngleSteps);
  if (!out.surface) return nullptr;
  out.w = out.surface->w;
  out.h = out.surface->h;
  const size_t bytes = size_t(out.w) * size_t(out.h) * 4;
  ++rasterised_;
  Raster& made = rotated_.put(key, std::move(out), bytes);
  turned_slots_.give(made, rotated_.newest());
  return &made;
}

}  // namespace eng
