// Sprite rasters kept at the sizes they are drawn: exact sizes, size steps, stretches and turns.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/lru_cache.h"
#include "platform/render/raster.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_source.h"

namespace eng {

// The turn a w x h raster drawn at `rotation` degrees is cached at: whole degrees 0..359, in
// steps that grow as the raster shrinks (half a step off moves its corners less than half a pixel).
int cached_turn(int w, int h, float rotation);

class RasterCache {
 public:
  RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // Counts frames, for telling a sprite that resizes every frame from one that settled.
  void next_frame() { ++frame_; }
  // Forgets every raster (the sprite files may now resolve elsewhere).
  void clear();

  // The sprite at exactly w x h pixels, rasterised once. Null while the sprite resizes every
  // frame (it is drawn from size steps, scaled, then) and past a few new sizes in one frame.
  // `src_out` is set to the sprite's source when the raster was not cached (left null when the
  // sprite has no readable file).
  // With `keep`, a raster the keep names is answered without a look-up, and the one found is
  // remembered in it.
  Raster* exact(const std::string& sprite, const SpriteSource*& src_out, int w, int h, SpriteKeep* keep = nullptr);
  // The SVG rasterised at the size step above the drawn size `px`.
  Raster* step(const std::string& sprite, const SpriteSource& src, const Rect& px);
  // A resizing sprite at exactly w x h: its size step (or the PNG) stretched, no new
  // rasterisation. Cached per size, so a sprite that pulses through a few sizes stretches each once.
  Raster* stretched(const std::string& sprite, const SpriteSource& src, const Rect& px, int w, int h);
  // `upright` (the sprite's raster) turned by `angle` whole degrees, mirrored first when `flip`.
  // With `keep`, the turn it names is answered without a look-up, and the one found is remembered.
  Raster* turned(const std::string& sprite, Raster& upright, int angle, bool flip, SpriteKeep* keep = nullptr);

  // Adds the rasters made and the exact and step rasters held to `s`.
  void count(RenderStats& s) const;

 private:
  // One remembered answer of the exact-size cache, in sets of four: a battle draws a few thousand
  // sprite strings a frame, and one slot each would have them push each other out.
  static constexpr int kMemoSetBits = 10, kMemoWays = 4;
  struct ExactMemo {
    std::string sprite;
    const char* addr = nullptr;  // the asking string's characters, a quick first test
    int w = 0, h = 0;
    Raster* raster = nullptr;  // null: empty
    LruCache<Raster>::Handle at{};
    uint64_t used = 0;
  };

  // Handles to cached rasters that outlive no removal: a slot's generation moves on when its raster
  // leaves the cache, so a keep naming the old generation misses.
  struct Slot {
    Raster* raster = nullptr;
    LruCache<Raster>::Handle at{};
    uint32_t gen = 0;
  };
  struct Slots {
    std::vector<Slot> all;
    std::vector<uint32_t> free;
    // A slot for `r`, stored at `at`.
    void give(Raster& r, LruCache<Raster>::Handle at);
    // `r` leaves its cache: its slot's generation moves on.
    void retire(Raster& r);
    // The raster in slot `i` at generation `gen`, or null.
    Slot* live(uint32_t i, uint32_t gen) {
      if (i >= all.size() || all[i].gen != gen || !all[i].raster) return nullptr;
      return &all[i];
    }
  };

  struct SizeTrack {
    long miss_frame = -10;  // the last frame a new size was asked for
    int streak = 0;         // frames running with a new size
    long hold_until = -1;   // size steps until this frame
    long made_frame = -1;   // the frame `made` counts for
    int made = 0;           // exact rasters made in that frame
  };

  static size_t memo_set(const std::string& sprite, int w, int h);
  static ExactMemo& memo_victim(ExactMemo* set);
  Raster* remember(ExactMemo& m, const std::string& sprite, int w, int h, Raster* r);
  void forget_memo_on_removal();

  Raster* exact_lookup(const std::string& sprite, const SpriteSource*& src_out, int w, int h);
  Raster* turned_lookup(const std::string& sprite, Raster& upright, int angle, bool flip);
  void keep_exact(SpriteKeep& keep, const std::string& sprite, int w, int h, const Raster& r) const;

  uint64_t id_;  // tells this cache's keeps from another's
  Slots exact_slots_, turned_slots_;
  long frame_ = 0;
  int rasterised_ = 0;
  LruCache<Raster> sprites_;  // exact sizes and size steps
  LruCache<Raster> rotated_;
  LruCache<Raster> stretched_;
  // Key buffers kept between draws, so a cache lookup allocates nothing.
  std::string exact_key_, rotated_key_, step_key_, stretched_key_;
  std::vector<ExactMemo> exact_memo_ = std::vector<ExactMemo>(size_t(kMemoWays) << kMemoSetBits);
  uint64_t memo_removals_ = 0, memo_clock_ = 0;
  std::unordered_map<std::string, SizeTrack> tracks_;
};

}  // namespace eng
