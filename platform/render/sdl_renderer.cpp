// The Renderer over SDL_Renderer: one class for a window (drawing into a target texture so the last
// frame can be read back) and for software rendering onto an offscreen surface.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GAME_RENDER_AVX2 1
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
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
using SurfacePtr = std::shared_ptr<SDL_Surface>;

// A raster's covered pixels, row by row: runs of covered pixels, with the transparent pixels
// between them left out. The drawing paths copy, skip or blend each block of a run as its pixels
// need.
struct Spans {
  struct Run {
    uint16_t x, n;
  };
  std::vector<uint32_t> rows;  // row y's runs are runs[rows[y]] .. runs[rows[y + 1]]
  std::vector<Run> runs;
};

// Transparent gaps shorter than this stay inside the run around them: a new run costs more than
// skipping a few pixels.
constexpr int kMinGap = 6;

std::unique_ptr<Spans> make_spans(const SDL_Surface* s) {
  auto out = std::make_unique<Spans>();
  out->rows.reserve(size_t(s->h) + 1);
  for (int y = 0; y < s->h; ++y) {
    out->rows.push_back(static_cast<uint32_t>(out->runs.size()));
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    int x = 0;
    while (x < s->w) {
      while (x < s->w && (px[x] >> 24) == 0) ++x;
      if (x >= s->w) break;
      int last = x;
      for (int i = x + 1; i < s->w; ++i) {
        if ((px[i] >> 24) != 0) last = i;
        else if (i - last >= kMinGap) break;
      }
      const int end = last + 1;
      // The run takes transparent pixels after it (they blend to nothing) to make whole blocks
      // of eight, or of four, for the vector paths.
      int room = 0;
      while (room < 8 && end + room < s->w && (px[end + room] >> 24) == 0) ++room;
      const int n = end - x;
      const int to8 = (n + 7) / 8 * 8 - n, to4 = (n + 3) / 4 * 4 - n;
      const int pad = to8 <= room ? to8 : to4 <= room ? to4 : 0;
      out->runs.push_back({uint16_t(x), uint16_t(n + pad)});
      x = end;
    }
  }
  out->rows.push_back(static_cast<uint32_t>(out->runs.size()));
  return out;
}

// A picture ready to draw: its pixels (ARGB8888, straight alpha), their runs for direct drawing,
// and, made on first use by SDL's own drawing, a texture of them.
struct Raster {
  SurfacePtr surface;
  TexturePtr tex;
  std::unique_ptr<Spans> spans;
  int w = 0, h = 0;
  bool mask = false;  // white, with coverage in the alpha (text)

  const Spans& runs() {
    if (!spans) spans = make_spans(surface.get());
    return *spans;
  }
};

struct Glyph {
  Raster raster;
  int advance = 0;
};

constexpr size_t kSpriteEntries = 1024;
constexpr size_t kSpriteBytes = 128u << 20;
constexpr size_t kRotatedEntries = 8192;
constexpr size_t kRotatedBytes = 64u << 20;
// Sizes a resizing sprite passes through; kept apart so they never push out exact rasters.
constexpr size_t kStretchedEntries = 2048;
constexpr size_t kStretchedBytes = 32u << 20;
constexpr size_t kTextEntries = 1024;
constexpr size_t kTextBytes = 32u << 20;
constexpr size_t kMeasureEntries = 8192;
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
    if (step <= most) return step;
  return 1;
}
constexpr size_t kGlyphTextMax = 24;

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SurfacePtr own(SDL_Surface* s) { return s ? SurfacePtr(s, SDL_FreeSurface) : nullptr; }

SurfacePtr as_argb(SurfacePtr s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  return own(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Size steps of 1/16 of the next power of two, for sprites whose size animates.
int size_bucket(int n) {
  n = std::clamp(n, 1, kMaxRaster);
  const int step = std::max(4, static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))) / 16);
  return std::min(kMaxRaster, (n + step - 1) / step * step);
}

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

void append_int(std::string& s, int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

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

// Digits and the marks numbers are written with: texts made only of these change every frame
// (counters, damage numbers, timers) and are drawn glyph by glyph from a cache.
bool glyph_text(const std::string& s) {
  if (s.empty() || s.size() > kGlyphTextMax) return false;
  for (unsigned char c : s)
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.' || c == ',' || c == ':' ||
          c == '/' || c == '%' || c == '(' || c == ')' || c == 'x'))
      return false;
  return true;
}

inline Uint32 div255(Uint32 v) { return v / 255; }

// Two 8-bit lanes (bits 0-7 and 16-23) each times `k`, divided by 255 and truncated as SDL's
// blitters do ((x + 1 + x / 256) / 256 is exactly x / 255 for every product of two bytes).
inline Uint32 mul_lanes(Uint32 lanes, Uint32 k) {
  const Uint32 v = lanes * k;
  return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over of one straight-alpha pixel already modulated.
inline Uint32 blend_pixel(Uint32 d, Uint32 sr, Uint32 sg, Uint32 sb, Uint32 sa) {
  if (sa == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  const Uint32 ia = 255 - sa;
  const Uint32 ag = mul_lanes((255u << 16) | sg, sa) + mul_lanes((d >> 8) & 0x00FF00FFu, ia);
  const Uint32 rb = mul_lanes((sr << 16) | sb, sa) + mul_lanes(d & 0x00FF00FFu, ia);
  return (ag << 8) | rb;
}

// How a run's pixels are drawn. `Kind` 0 draws the source as it is, 1 modulated by `mod` (ARGB),
// 2 as a white mask in `mod`'s colour; source-over or, with Add, added. Every byte is what the
// one-pixel path (blend_pixel, add_pixel) makes: each product of two bytes is divided by 255 and
// truncated on its own. A block whose pixels are all transparent is skipped; one whose pixels are
// all opaque is stored as it stands where that is what blending it gives (a plain source, or a
// mask in an opaque colour).
template <int Kind, bool Add>
constexpr bool kStoresSolid = !Add && (Kind == 0 || Kind == 2);

#if defined(__SSE2__)
// Four pixels in 16-bit lanes (two a register) blended onto their destination pixels.
template <int Kind, bool Add>
inline __m128i blend_quad(__m128i src, __m128i dst, __m128i m) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i alpha_lane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  // The high half of v * 0x8081, shifted down 7 more, is v / 255 for every v up to 255 * 255.
  const auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(short(0x8081))), 7); };
  const auto two = [&](__m128i s, __m128i d) {
    if constexpr (Kind != 0) s = div(_mm_mullo_epi16(s, m));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);  // alpha in every lane
    if constexpr (Add) {
      // Colour times alpha added to the destination, its alpha kept.
      return _mm_and_si128(div(_mm_mullo_epi16(s, a)), colour_lanes);
    } else {
      // The source's alpha lane counts as 255, so the result's alpha is sa + da * (1 - sa).
      s = _mm_or_si128(_mm_and_si128(s, colour_lanes), alpha_lane);
      return _mm_add_epi16(div(_mm_mullo_epi16(s, a)), div(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    }
  };
  if constexpr (Kind == 2) src = _mm_or_si128(src, _mm_set1_epi32(0x00FFFFFF));
  const __m128i out = _mm_packus_epi16(two(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                                       two(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
  return Add ? _mm_adds_epu8(dst, out) : out;
}
#endif

// The first n / 4 * 4 pixels of a run drawn four at a time with SSE2 (where there is no SSE2,
// none); returns how many were drawn. Reversed reads the source backwards from `sp`. `solid` is
// what an all-opaque block of a mask stores (zero when the mask's colour is not opaque).
template <int Kind, bool Add, bool Reversed>
inline int draw_quads(const Uint32* sp, Uint32* d, int n, Uint32 mod, Uint32 solid) {
#if defined(__SSE2__)
  const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i solid_v = _mm_set1_epi32(static_cast<int>(solid));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i src = Reversed ? _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp - x - 3)), 0x1B)
                                 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + x));
    const __m128i a = _mm_and_si128(src, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
    if constexpr (kStoresSolid<Kind, Add>) {
      if ((Kind == 0 || solid) && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Kind == 0 ? src : solid_v);
        continue;
      }
    }
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), blend_quad<Kind, Add>(src, dst, m));
  }
  return x;
#else
  (void)sp, (void)d, (void)n, (void)mod, (void)solid;
  return 0;
#endif
}

#if defined(GAME_RENDER_AVX2)
// draw_quads eight pixels at a time, for processors with AVX2 (picked at run time; the same bytes).
__attribute__((target("avx2"))) inline __m256i div255_8(__m256i v) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(short(0x8081))), 7);
}

template <int Kind, bool Add>
__attribute__((target("avx2"))) inline __m256i two_of_eight(__m256i s, __m256i dst, __m256i m) {
  const __m256i colour_lanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
  if constexpr (Kind != 0) s = div255_8(_mm256_mullo_epi16(s, m));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  if constexpr (Add) {
    return _mm256_and_si256(div255_8(_mm256_mullo_epi16(s, a)), colour_lanes);
  } else {
    s = _mm256_or_si256(_mm256_and_si256(s, colour_lanes), _mm256_set1_epi64x(0x00FF000000000000ll));
    return _mm256_add_epi16(div255_8(_mm256_mullo_epi16(s, a)),
                            div255_8(_mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
  }
}

template <int Kind, bool Add, bool Reversed>
__attribute__((target("avx2"))) int draw_octs(const Uint32* sp, Uint32* d, int n, Uint32 mod, Uint32 solid) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), zero);
  const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i solid_v = _mm256_set1_epi32(static_cast<int>(solid));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i src = Reversed
                      ? _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp - x - 7)), reverse)
                      : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp + x));
    if (_mm256_testz_si256(src, alpha)) continue;
    if constexpr (kStoresSolid<Kind, Add>) {
      if ((Kind == 0 || solid) && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alpha), alpha)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Kind == 0 ? src : solid_v);
        continue;
      }
    }
    if constexpr (Kind == 2) src = _mm256_or_si256(src, _mm256_set1_epi32(0x00FFFFFF));
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    // Unpacking and packing work within each 128-bit half, so the pixels keep their order.
    const __m256i lo = two_of_eight<Kind, Add>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), m);
    const __m256i hi = two_of_eight<Kind, Add>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), m);
    const __m256i out = _mm256_packus_epi16(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Add ? _mm256_adds_epu8(dst, out) : out);
  }
  // A last four in one call with the eights.
  if (x + 4 <= n) x += draw_quads<Kind, Add, Reversed>(Reversed ? sp - x : sp + x, d + x, 4, mod, solid);
  return x;
}

// Read once at start-up: the test sits in every run's path.
const bool kHaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
#endif

// Draws as many pixels of a run as the widest vector path takes; returns how many.
template <int Kind, bool Add, bool Reversed>
inline int draw_vector(const Uint32* sp, Uint32* d, int n, Uint32 mod, Uint32 solid) {
#if defined(GAME_RENDER_AVX2)
  if (n >= 8 && kHaveAvx2) return draw_octs<Kind, Add, Reversed>(sp, d, n, mod, solid);
#endif
  return draw_quads<Kind, Add, Reversed>(sp, d, n, mod, solid);
}

inline Uint32 add_pixel(Uint32 d, Uint32 sr, Uint32 sg, Uint32 sb, Uint32 sa) {
  if (sa < 255) {
    sr = div255(sr * sa);
    sg = div255(sg * sa);
    sb = div255(sb * sa);
  }
  const Uint32 dr = std::min<Uint32>(255, sr + ((d >> 16) & 0xFF));
  const Uint32 dg = std::min<Uint32>(255, sg + ((d >> 8) & 0xFF));
  const Uint32 db = std::min<Uint32>(255, sb + (d & 0xFF));
  return (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
}

// `src` turned by `degrees` counter-clockwise about its centre into a box of `w` x `h` pixels
// (the source's centre at the box's centre), sampled bilinearly on premultiplied colour.
SurfacePtr rotate_surface(const SDL_Surface* src, float degrees, int w, int h) {
  SurfacePtr out = own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
  const int sw = src->w, sh = src->h;
  const auto* sp = static_cast<const Uint8*>(src->pixels);
  auto texel = [&](int x, int y, float out4[4]) {
    if (x < 0 || y < 0 || x >= sw || y >= sh) {
      out4[0] = out4[1] = out4[2] = out4[3] = 0;
      return;
    }
    const Uint32 p = reinterpret_cast<const Uint32*>(sp + y * src->pitch)[x];
    const float a = static_cast<float>(p >> 24);
    out4[3] = a;
    out4[0] = ((p >> 16) & 0xFF) * a;
    out4[1] = ((p >> 8) & 0xFF) * a;
    out4[2] = (p & 0xFF) * a;
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      // Screen offset from the centre, turned back into the source (y grows downwards).
      const float ox = x + 0.5f - w / 2.0f, oy = y + 0.5f - h / 2.0f;
      const float u = ox * cs - oy * sn + sw / 2.0f - 0.5f;
      const float v = ox * sn + oy * cs + sh / 2.0f - 0.5f;
      if (u <= -1 || v <= -1 || u >= sw || v >= sh) {
        row[x] = 0;
        continue;
      }
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - x0, fy = v - y0;
      float a[4], b[4], c[4], d[4], m[4];
      texel(x0, y0, a);
      texel(x0 + 1, y0, b);
      texel(x0, y0 + 1, c);
      texel(x0 + 1, y0 + 1, d);
      for (int k = 0; k < 4; ++k)
        m[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
      if (m[3] < 0.5f) {
        row[x] = 0;
        continue;
      }
      const auto ch = [&](float premul) {
        return static_cast<Uint32>(std::clamp(std::lround(premul / m[3]), 0L, 255L));
      };
      row[x] = (static_cast<Uint32>(std::lround(m[3])) << 24) | (ch(m[0]) << 16) | (ch(m[1]) << 8) | ch(m[2]);
    }
  }
  return out;
}

// `src` mirrored left to right.
SurfacePtr mirror_surface(const SDL_Surface* src) {
  SurfacePtr out = own(SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  for (int y = 0; y < src->h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < src->w; ++x) row[x] = in[src->w - 1 - x];
  }
  return out;
}

// A frame as an RGBA PNG, compressed for speed: a screenshot is written while the game waits.
bool write_png(const SDL_Surface* s, const std::string& path, std::string& error) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    error = "not an ARGB8888 frame";
    return false;
  }
  const size_t row_bytes = size_t(s->w) * 4 + 1;
  std::vector<unsigned char> raw(row_bytes * size_t(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    unsigned char* out = raw.data() + row_bytes * size_t(y);
    *out++ = 0;  // no filter
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = in[x];
      *out++ = static_cast<unsigned char>(p >> 16);
      *out++ = static_cast<unsigned char>(p >> 8);
      *out++ = static_cast<unsigned char>(p);
      *out++ = static_cast<unsigned char>(p >> 24);
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    error = "compression failed";
    return false;
  }
  packed.resize(packed_size);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  auto chunk = [&](const char* type, const unsigned char* data, size_t n) {
    be32(png, static_cast<uint32_t>(n));
    const size_t at = png.size();
    png.append(type, 4);
    if (n) png.append(reinterpret_cast<const char*>(data), n);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at), static_cast<uInt>(n + 4));
    be32(png, static_cast<uint32_t>(crc));
  };
  std::string ihdr;
  be32(ihdr, static_cast<uint32_t>(s->w));
  be32(ihdr, static_cast<uint32_t>(s->h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter set, no interlace
  chunk("IHDR", reinterpret_cast<const unsigned char*>(ihdr.data()), ihdr.size());
  chunk("IDAT", packed.data(), packed.size());
  chunk("IEND", nullptr, 0);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = "write failed";
    return false;
  }
  return true;
}

struct GlyphKey {
  const void* font;
  Uint32 cp;
  bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return std::hash<const void*>()(k.font) ^ (static_cast<size_t>(k.cp) * 0x9E3779B97F4A7C15ull);
  }
};

class SdlRenderer final : public Renderer {
 public:
  // `surface` is null for a window renderer. With a surface, fills and most draws write its
  // pixels directly; SDL's software renderer draws the rest (rotated plain rects, radial fills,
  // scaled sprites) in order with them.
  SdlRenderer(SDL_Renderer* r, SDL_Surface* surface)
      : r_(r), surface_(surface), direct_(surface != nullptr), sprites_(kSpriteEntries, kSpriteBytes),
        rotated_(kRotatedEntries, kRotatedBytes),
        stretched_(kStretchedEntries, kStretchedBytes), texts_(kTextEntries, kTextBytes), measures_(kMeasureEntries, SIZE_MAX) {
    update_output_size();
    frame_clip_ = {0, 0, w_, h_};
  }

  ~SdlRenderer() override {
    if (g_current == this) g_current = nullptr;
    sprites_.clear();
    rotated_.clear();
    stretched_.clear();
    texts_.clear();
    glyphs_.clear();
    png_textures_.clear();
    placeholder_.reset();
    target_.reset();
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  int width() const override { return w_; }
  int height() const override { return h_; }

  bool set_vsync(bool on) override { return !surface_ && SDL_RenderSetVSync(r_, on ? 1 : 0) == 0; }

  void begin_frame(Color clear) override { begin_partial_frame(clear, {0, 0, float(w_), float(h_)}); }

  void begin_partial_frame(Color clear, const Rect& damage) override {
    if (generation_ != Resources::generation()) {
      // New roots or a cache reset: sprite files may now resolve elsewhere.
      sprites_.clear();
      rotated_.clear();
      stretched_.clear();
      tracks_.clear();
      png_textures_.clear();
      generation_ = Resources::generation();
    }
    ++frame_;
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
      fill_direct(area, clear, Mode::Copy);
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
      fill_direct(pixel_rect(px), c, Mode::Blend);
      return;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
    const SDL_FRect f{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(r_, &f);
  }

  void draw_sprite(const std::string& sprite, const Rect& px, const SpriteDraw& o) override {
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
        fill_direct(r, base, o.additive ? Mode::Add : Mode::Blend);
        if (has_extra) fill_direct(r, extra, Mode::Add);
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
    Raster* exact = exact_raster(sprite, src, dst.w, dst.h);
    if (!exact && !src) {
      draw_placeholder(px, o.rotation);
      return;
    }
    // A resizing sprite drawn directly: its size step stretched to the drawn size, cached per size.
    if (!exact && direct_ && !radial && (o.rotation == 0 || o.fill_amount >= 1))
      exact = stretched_raster(sprite, *src, px, dst.w, dst.h);
    if (exact && direct_ && !radial && (o.rotation == 0 || o.fill_amount >= 1)) {
      direct_sprite(sprite, *exact, dst, o, base, o.additive ? Mode::Add : Mode::Blend);
      if (has_extra) direct_sprite(sprite, *exact, dst, o, extra, Mode::Add);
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

  TextSize sprite_size(const std::string& sprite) override {
    const SpriteSource* src = sprite.empty() ? nullptr : find_sprite_source(sprite);
    return src ? TextSize{src->w, src->h} : TextSize{};
  }

  TextSize measure_text(const std::string& utf8, const TextStyle& style) override {
    if (glyph_text(utf8)) {
      TTF_Font* font = open_font(style.font, style.size, style.bold);
      if (!font) return {};
      return {glyph_run(font, utf8, nullptr, 0, 0, style.color), TTF_FontHeight(font)};
    }
    const std::string& key = text_key(measure_key_, style.font, style.size, style.bold, utf8);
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
    // Text starting right of or below the clip, or ending above it, shows nothing; its width is
    // not known before it is laid out, so it counts as reaching right without end. A line is less
    // than twice the size high, and glyphs reach back a little before their pen.
    const float unbounded = std::numeric_limits<float>::infinity();
    if (!may_touch({x, y, unbounded, 2.0f * style.size}, style.size / 2.0f + 2)) return;
    // Whole pixels keep glyph edges crisp.
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (glyph_text(utf8)) {
      if (TTF_Font* font = open_font(style.font, style.size, style.bold)) glyph_run(font, utf8, this, ix, iy, style.color);
      return;
    }
    Raster* t = text_raster(utf8, style);
    if (!t) return;
    draw_raster(*t, ix, iy, style.color);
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
    s.cached_sprites = static_cast<int>(sprites_.size() + png_textures_.size());
    s.cached_texts = static_cast<int>(texts_.size());
    s.text_cache_cap = static_cast<int>(kTextEntries);
    return s;
  }

 private:
  enum class Mode { Blend, Add, Copy };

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
    return r.x - margin < c.x + c.w && r.x + r.w + margin > c.x && r.y - margin < c.y + c.h && r.y + r.h + margin > c.y;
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

  void fill_direct(const SDL_Rect& r, Color c, Mode mode) {
    SDL_Rect a;
    if (!intersect(r, current_clip(), a)) return;
    flush_sdl();
    const Uint32 cr = to_byte(c.r), cg = to_byte(c.g), cb = to_byte(c.b), ca = to_byte(c.a);
    if (ca == 0 && mode != Mode::Copy) return;
    auto* base = static_cast<Uint8*>(surface_->pixels);
    const int pitch = surface_->pitch;
    if (mode == Mode::Copy || (mode == Mode::Blend && ca == 255)) {
      const Uint32 v = (ca << 24) | (cr << 16) | (cg << 8) | cb;
      for (int y = a.y; y < a.y + a.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + y * pitch) + a.x;
        std::fill(row, row + a.w, v);
      }
      return;
    }
    // Premultiplied once for the whole rect.
    const Uint32 pr = div255(cr * ca), pg = div255(cg * ca), pb = div255(cb * ca), ia = 255 - ca;
    if (mode == Mode::Add) {
      for (int y = a.y; y < a.y + a.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + y * pitch) + a.x;
        for (int x = 0; x < a.w; ++x) row[x] = add_pixel(row[x], pr, pg, pb, 255);
      }
      return;
    }
    // Two channels to a multiply.
    const Uint32 src_ag = (ca << 16) | pg, src_rb = (pr << 16) | pb;
    for (int y = a.y; y < a.y + a.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(base + y * pitch) + a.x;
      for (int x = 0; x < a.w; ++x) {
        const Uint32 d = row[x];
        row[x] = ((mul_lanes((d >> 8) & 0x00FF00FFu, ia) + src_ag) << 8) | (mul_lanes(d & 0x00FF00FFu, ia) + src_rb);
      }
    }
  }

  // Blends `src`'s part `s` with its top-left at (dx, dy), every pixel modulated by the colour.
  // A Mask source is white with coverage in its alpha (text), so the colour stands for its own.
  // Only the raster's covered runs are visited.
  enum class Source { Plain, Modulated, Mask };
  template <Source Kind, bool Add>
  static void blend_run(const Uint32* sp, int step, Uint32* row, int n, Uint32 mr, Uint32 mg, Uint32 mb,
                        Uint32 ma) {
    for (int x = 0; x < n; ++x, sp += step) {
      const Uint32 p = *sp;
      Uint32 sa = p >> 24;
      if (sa == 0) continue;
      Uint32 sr, sg, sb;
      if constexpr (Kind == Source::Mask) {
        sr = mr, sg = mg, sb = mb;
        if (ma != 255) sa = div255(sa * ma);
      } else if constexpr (Kind == Source::Modulated) {
        sr = div255(((p >> 16) & 0xFF) * mr);
        sg = div255(((p >> 8) & 0xFF) * mg);
        sb = div255((p & 0xFF) * mb);
        sa = div255(sa * ma);
      } else {
        sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
      }
      if constexpr (Kind != Source::Plain)
        if (sa == 0) continue;
      row[x] = Add ? add_pixel(row[x], sr, sg, sb, sa) : blend_pixel(row[x], sr, sg, sb, sa);
    }
  }

  template <Source Kind, bool Add>
  void blit_rows(Raster& src, const SDL_Rect& s, int dx, int dy, const SDL_Rect& a, bool flip, Uint32 mr,
                 Uint32 mg, Uint32 mb, Uint32 ma) {
    const Spans& spans = src.runs();
    auto* base = static_cast<Uint8*>(surface_->pixels);
    if (flip)
      draw_rows<Kind, Add, true>(spans, src.surface.get(), base, surface_->pitch, s, dx, dy, a, mr, mg, mb, ma);
    else
      draw_rows<Kind, Add, false>(spans, src.surface.get(), base, surface_->pitch, s, dx, dy, a, mr, mg, mb, ma);
  }

  // Everything the loop reads is a local, so the stores into the output and the calls into the
  // vector paths make the compiler reload nothing.
  template <Source Kind, bool Add, bool Flip>
  static void draw_rows(const Spans& spans, const SDL_Surface* img, Uint8* base, int pitch, const SDL_Rect& s,
                        int dx, int dy, const SDL_Rect& a, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 ma) {
    constexpr int kind = Kind == Source::Plain ? 0 : Kind == Source::Modulated ? 1 : 2;
    const Uint32 mod = (ma << 24) | (mr << 16) | (mg << 8) | mb;
    // An opaque mask pixel in an opaque colour is that colour.
    const Uint32 solid = Kind == Source::Mask && ma == 255 ? mod : 0;
    const Spans::Run* const runs = spans.runs.data();
    const uint32_t* const rows = spans.rows.data();
    const auto* const pixels = static_cast<const Uint8*>(img->pixels);
    const int src_pitch = img->pitch;
    // The source columns that land inside `a`.
    const int sx0 = Flip ? s.x + s.w - (a.x + a.w - dx) : s.x + (a.x - dx);
    const int sx1 = sx0 + a.w;
    // Source column c lands on column c + shift, or, flipped, on shift - c.
    const int shift = Flip ? dx + s.x + s.w - 1 : dx - s.x;
    const int y_end = a.y + a.h;
    const int ahead_bytes = a.w * 4;
    for (int y = a.y; y < y_end; ++y) {
      const int sy = s.y + y - dy;
      const auto* in = reinterpret_cast<const Uint32*>(pixels + sy * src_pitch);
      Uint32* row = reinterpret_cast<Uint32*>(base + y * pitch);
      // The output is larger than the cache: ask for the rows ahead before they are blended.
      if (y + 2 < y_end) {
        const Uint8* ahead = base + (y + 2) * pitch + a.x * 4;
        for (int b = 0; b < ahead_bytes; b += 64) __builtin_prefetch(ahead + b, 1);
      }
      for (uint32_t k = rows[sy], end = rows[sy + 1]; k < end; ++k) {
        const Spans::Run run = runs[k];
        const int lo = std::max<int>(run.x, sx0), hi = std::min<int>(run.x + run.n, sx1);
        if (lo >= hi) {
          if (run.x >= sx1) break;
          continue;
        }
        const int n = hi - lo;
        if constexpr (!Flip) {
          Uint32* out = row + shift + lo;
          const int done = draw_vector<kind, Add, false>(in + lo, out, n, mod, solid);
          blend_run<Kind, Add>(in + lo + done, 1, out + done, n - done, mr, mg, mb, ma);
        } else {
          // The run is walked backwards.
          Uint32* out = row + shift - (hi - 1);
          const Uint32* from = in + hi - 1;
          const int done = draw_vector<kind, Add, true>(from, out, n, mod, solid);
          blend_run<Kind, Add>(from - done, -1, out + done, n - done, mr, mg, mb, ma);
        }
      }
    }
  }

  void blit(Raster& src, const SDL_Rect& s, int dx, int dy, Color c, Mode mode, bool flip) {
    SDL_Rect a;
    if (!src.surface || s.w <= 0 || s.h <= 0 || !intersect({dx, dy, s.w, s.h}, current_clip(), a)) return;
    flush_sdl();
    const Uint32 mr = to_byte(c.r), mg = to_byte(c.g), mb = to_byte(c.b), ma = to_byte(c.a);
    if (ma == 0) return;
    const bool add = mode == Mode::Add;
    const Source kind = src.mask ? Source::Mask : (mr & mg & mb & ma) != 255 ? Source::Modulated : Source::Plain;
    switch (kind) {
      case Source::Mask:
        add ? blit_rows<Source::Mask, true>(src, s, dx, dy, a, flip, mr, mg, mb, ma)
            : blit_rows<Source::Mask, false>(src, s, dx, dy, a, flip, mr, mg, mb, ma);
        break;
      case Source::Modulated:
        add ? blit_rows<Source::Modulated, true>(src, s, dx, dy, a, flip, mr, mg, mb, ma)
            : blit_rows<Source::Modulated, false>(src, s, dx, dy, a, flip, mr, mg, mb, ma);
        break;
      case Source::Plain:
        add ? blit_rows<Source::Plain, true>(src, s, dx, dy, a, flip, mr, mg, mb, ma)
            : blit_rows<Source::Plain, false>(src, s, dx, dy, a, flip, mr, mg, mb, ma);
        break;
    }
  }

  // A whole raster at (x, y), 1:1, in the colour: pixels directly, or SDL's unscaled copy.
  void draw_raster(Raster& r, int x, int y, Color c) {
    if (direct_ && r.surface) {
      blit(r, {0, 0, r.w, r.h}, x, y, c, Mode::Blend, false);
      return;
    }
    SDL_Texture* tex = texture_of(r);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, to_byte(c.r), to_byte(c.g), to_byte(c.b));
    SDL_SetTextureAlphaMod(tex, to_byte(c.a));
    const SDL_Rect dst{x, y, r.w, r.h};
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
                     Mode mode) {
    const int w = r.w, h = r.h;
    const int step = angle_step(std::max(w, h));
    const int angle =
        ((static_cast<int>(std::lround(o.rotation / step)) * step % kAngleSteps) + kAngleSteps) % kAngleSteps;
    if (angle != 0) {
      Raster* turned = rotated_raster(sprite, r, angle, o.flip_x);
      if (!turned) return;
      blit(*turned, {0, 0, turned->w, turned->h}, dst.x - (turned->w - w) / 2,
           dst.y - (turned->h - h) / 2, c, mode, false);
      return;
    }
    SDL_Rect s{0, 0, w, h};
    int dx = dst.x, dy = dst.y;
    const float fill = std::min(o.fill_amount, 1.0f);
    if (fill < 1) {
      // Whole texels, as SDL's path clips them.
      if (o.fill == FillMethod::Horizontal) {
        const int keep = static_cast<int>(std::lround(w * fill));
        if (keep <= 0) return;
        const bool from_right = o.fill_origin == 1;
        s.w = keep;
        s.x = (from_right != o.flip_x) ? w - keep : 0;
        if (from_right) dx = dst.x + w - keep;
      } else {
        const int keep = static_cast<int>(std::lround(h * fill));
        if (keep <= 0) return;
        const bool from_top = o.fill_origin == 1;
        s.h = keep;
        s.y = from_top ? 0 : h - keep;
        if (!from_top) dy = dst.y + h - keep;
      }
    }
    blit(r, s, dx, dy, c, mode, o.flip_x);
  }

  Raster* rotated_raster(const std::string& sprite, Raster& upright, int angle, bool flip) {
    std::string& key = rotated_key_;
    key.assign(sprite);
    key += '\x1f';
    append_int(key, upright.w);
    key += 'x';
    append_int(key, upright.h);
    key += 'r';
    append_int(key, angle);
    if (flip) key += 'f';
    if (Raster* hit = rotated_.find(key)) return hit;
    SurfacePtr source = upright.surface;
    if (flip) source = mirror_surface(upright.surface.get());
    if (!source) return nullptr;
    const float deg = angle * 360.0f / kAngleSteps;
    const float rad = deg * 3.14159265358979f / 180.0f;
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    // The box keeps the upright raster's centre on the same pixel grid.
    auto box = [](float extent, int upright_side) {
      int n = static_cast<int>(std::ceil(extent)) + 2;
      if ((n - upright_side) % 2) ++n;
      return n;
    };
    const int bw = box(upright.w * cs + upright.h * sn, upright.w);
    const int bh = box(upright.w * sn + upright.h * cs, upright.h);
    Raster out;
    out.surface = rotate_surface(source.get(), deg, bw, bh);
    if (!out.surface) return nullptr;
    out.w = bw;
    out.h = bh;
    ++stats_.sprite_rasters;
    return &rotated_.put(key, std::move(out), size_t(bw) * size_t(bh) * 4);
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

  // The sprite at exactly w x h pixels, rasterised once. Null while the sprite resizes every
  // frame: then it is drawn from size steps, scaled.
  // `src_out` is set to the sprite's source when the raster was not cached (left null when the sprite
  // has no readable file).
  Raster* exact_raster(const std::string& sprite, const SpriteSource*& src_out, int w, int h) {
    // Most draws ask again for what they asked last frame: the memo answers without building the
    // key or hashing it. Any removal from the cache forgets it all.
    if (memo_removals_ != sprites_.removals()) {
      for (ExactMemo& m : exact_memo_) m.raster = nullptr;
      memo_removals_ = sprites_.removals();
    }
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
    std::string& key = exact_key_;
    key.assign(sprite);
    key += '\x1f';
    append_int(key, w);
    key += 'x';
    append_int(key, h);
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
      const float scale = std::max(static_cast<float>(w) / src.w, static_cast<float>(h) / src.h);
      const int rw = std::clamp(static_cast<int>(std::lround(src.w * scale)), 1, kMaxRaster);
      const int rh = std::clamp(static_cast<int>(std::lround(src.h * scale)), 1, kMaxRaster);
      s = as_argb(rasterise_svg(src, rw, rh));
    }
    if (!s) return nullptr;
    if (s->w != w || s->h != h) {
      SurfacePtr sized = own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
      if (!sized || SDL_SoftStretchLinear(s.get(), nullptr, sized.get(), nullptr) != 0) {
        Log::error(std::string("sprite not sized: ") + sprite + ": " + SDL_GetError());
        return nullptr;
      }
      s = sized;
    } else if (s == src.png) {
      // Our own copy: the source's pixels are shared.
      s = own(SDL_ConvertSurfaceFormat(src.png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!s) return nullptr;
    }
    ++stats_.sprite_rasters;
    Raster r;
    r.surface = s;
    r.w = w;
    r.h = h;
    // The put may evict others (and so forget the memo); this entry is remembered after it.
    Raster* made = &sprites_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
    const LruCache<Raster>::Handle at = sprites_.newest();
    if (memo_removals_ != sprites_.removals()) {
      for (ExactMemo& m : exact_memo_) m.raster = nullptr;
      memo_removals_ = sprites_.removals();
    }
    ExactMemo& slot = memo_victim(&exact_memo_[memo_set(sprite, w, h)]);
    slot.at = at;
    return remember(slot, sprite, w, h, made);
  }

  // A draw's sprite string lives as long as what draws it, so its address picks the memo set;
  // the entry still compares the name, so a reused address only misses.
  static size_t memo_set(const std::string& sprite, int w, int h) {
    const uint64_t k = (reinterpret_cast<uintptr_t>(sprite.data()) >> 3) ^ (uint64_t(uint32_t(w)) << 20) ^
                       (uint64_t(uint32_t(h)) << 40);
    return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> (64 - kMemoSetBits)) * kMemoWays;
  }

  // An empty entry of the set, or the one asked for longest ago.
  static ExactMemo& memo_victim(ExactMemo* set) {
    ExactMemo* oldest = set;
    for (int i = 0; i < kMemoWays; ++i) {
      if (!set[i].raster) return set[i];
      if (set[i].used < oldest->used) oldest = &set[i];
    }
    return *oldest;
  }

  Raster* remember(ExactMemo& m, const std::string& sprite, int w, int h, Raster* r) {
    m.sprite.assign(sprite);
    m.addr = sprite.data();
    m.w = w;
    m.h = h;
    m.raster = r;
    m.used = ++memo_clock_;
    return r;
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
    Raster* step = step_raster(sprite, src, px);
    return step ? texture_of(*step) : nullptr;
  }

  // The SVG rasterised at the size step above the drawn size.
  Raster* step_raster(const std::string& sprite, const SpriteSource& src, const Rect& px) {
    const float scale = std::max(px.w / src.w, px.h / src.h);
    const int native_long = std::max(src.w, src.h);
    const int long_side = size_bucket(static_cast<int>(std::ceil(native_long * scale)));
    std::string& key = step_key_;
    key.assign(sprite);
    key += "\x1fstep";
    append_int(key, long_side);
    if (Raster* hit = sprites_.find(key)) return hit;
    const float k = static_cast<float>(long_side) / native_long;
    const int w = std::max(1, static_cast<int>(std::lround(src.w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(src.h * k)));
    SurfacePtr surface = as_argb(rasterise_svg(src, w, h));
    if (!surface) return nullptr;
    ++stats_.sprite_rasters;
    Raster r;
    r.w = surface->w;
    r.h = surface->h;
    r.surface = surface;
    return &sprites_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
  }

  // A resizing sprite at exactly w x h: its size step (or the PNG) stretched, no new rasterisation.
  // Cached per size, so a sprite that pulses through a few sizes stretches each once.
  Raster* stretched_raster(const std::string& sprite, const SpriteSource& src, const Rect& px, int w, int h) {
    if (w > kMaxRaster || h > kMaxRaster) return nullptr;
    std::string& key = stretched_key_;
    key.assign(sprite);
    key += "\x1fstretch";
    append_int(key, w);
    key += 'x';
    append_int(key, h);
    if (Raster* hit = stretched_.find(key)) return hit;
    SurfacePtr from;
    if (src.kind == SpriteSource::Kind::Png) {
      from = as_argb(src.png);
    } else if (Raster* step = step_raster(sprite, src, px); step && step->surface) {
      from = step->surface;
    }
    if (!from) return nullptr;
    SurfacePtr sized = own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sized || SDL_SoftStretchLinear(from.get(), nullptr, sized.get(), nullptr) != 0) return nullptr;
    Raster r;
    r.surface = sized;
    r.w = w;
    r.h = h;
    return &stretched_.put(key, std::move(r), size_t(w) * size_t(h) * 4);
  }

  Raster* text_raster(const std::string& utf8, const TextStyle& style) {
    const std::string& key = text_key(text_key_, style.font, style.size, style.bold, utf8);
    if (auto* t = texts_.find(key)) return t;
    TTF_Font* font = open_font(style.font, style.size, style.bold);
    if (!font) return nullptr;
    SurfacePtr s = as_argb(own(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})));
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
    ++stats_.text_rasters;
    measures_.erase(key);
    return &texts_.put(key, std::move(r), bytes);
  }

  Glyph* glyph(TTF_Font* font, Uint32 cp) {
    const GlyphKey key{font, cp};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
    if (cp != ' ') {
      g.raster.surface = as_argb(own(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255})));
      if (g.raster.surface) {
        g.raster.w = g.raster.surface->w;
        g.raster.h = g.raster.surface->h;
        g.raster.mask = true;
        ++stats_.text_rasters;
      }
    }
    return &glyphs_.emplace(key, std::move(g)).first->second;
  }

  // Lays a glyph text out from cached glyphs, drawing it when `draw` is set. Returns its width.
  int glyph_run(TTF_Font* font, const std::string& utf8, SdlRenderer* draw, int x, int y, Color c) {
    int pen = 0;
    for (unsigned char ch : utf8) {
      Glyph* g = glyph(font, ch);
      if (draw && g->raster.w > 0) draw->draw_raster(g->raster, x + pen, y, c);
      pen += g->advance;
    }
    return pen;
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

  struct SizeTrack {
    long miss_frame = -10;  // the last frame a new size was asked for
    int streak = 0;         // frames running with a new size
    long hold_until = -1;   // size steps until this frame
    long made_frame = -1;   // the frame `made` counts for
    int made = 0;           // exact rasters made in that frame
  };

  SDL_Renderer* r_;
  SDL_Surface* surface_;
  bool direct_;
  bool sdl_pending_ = false;
  TexturePtr target_;
  bool no_targets_ = false;
  bool have_last_frame_ = false;
  int w_ = 0, h_ = 0;
  long frame_ = 0;
  Color clear_{0, 0, 0, 1};
  SDL_Rect frame_clip_{};
  std::vector<SDL_Rect> clips_;
  bool clipped_out_ = false;
  unsigned generation_ = Resources::generation();
  LruCache<Raster> sprites_;
  LruCache<Raster> rotated_;
  LruCache<Raster> stretched_;
  // Key buffers kept between draws, so a cache lookup allocates nothing.
  std::string exact_key_, rotated_key_, step_key_, stretched_key_, measure_key_, text_key_;
  std::vector<ExactMemo> exact_memo_ = std::vector<ExactMemo>(size_t(kMemoWays) << kMemoSetBits);
  uint64_t memo_removals_ = 0, memo_clock_ = 0;
  std::unordered_map<std::string, SizeTrack> tracks_;
  std::unordered_map<std::string, TexturePtr> png_textures_;
  LruCache<Raster> texts_;
  LruCache<TextSize> measures_;
  std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs_;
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
