// The blend kernels: one pixel at a time, four with SSE2, eight with AVX2, and the premultiplied fill.
#include "platform/render/blend_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GAME_RENDER_AVX2 1
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace eng {
namespace {

// Transparent gaps shorter than this stay inside the run around them: a new run costs more than
// skipping a few pixels.
constexpr int kMinGap = 6;

inline uint32_t div255(uint32_t v) { return v / 255; }

// Two 8-bit lanes (bits 0-7 and 16-23) each times `k`, divided by 255 and truncated as SDL's
// blitters do ((x + 1 + x / 256) / 256 is exactly x / 255 for every product of two bytes).
inline uint32_t mul_lanes(uint32_t lanes, uint32_t k) {
  const uint32_t v = lanes * k;
  return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over of one straight-alpha pixel already modulated.
inline uint32_t blend_pixel(uint32_t d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa == 255) return 0xFF000000u | (sr << 16) | (sg << 8) | sb;
  const uint32_t ia = 255 - sa;
  const uint32_t ag = mul_lanes((255u << 16) | sg, sa) + mul_lanes((d >> 8) & 0x00FF00FFu, ia);
  const uint32_t rb = mul_lanes((sr << 16) | sb, sa) + mul_lanes(d & 0x00FF00FFu, ia);
  return (ag << 8) | rb;
}

inline uint32_t add_pixel(uint32_t d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa) {
  if (sa < 255) {
    sr = div255(sr * sa);
    sg = div255(sg * sa);
    sb = div255(sb * sa);
  }
  const uint32_t dr = std::min<uint32_t>(255, sr + ((d >> 16) & 0xFF));
  const uint32_t dg = std::min<uint32_t>(255, sg + ((d >> 8) & 0xFF));
  const uint32_t db = std::min<uint32_t>(255, sb + (d & 0xFF));
  return (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
}

// The colour a run is modulated by, whole and by channel, and what an all-opaque block of a mask
// stores (zero when the mask's colour is not opaque: then it blends). Made once a draw.
struct Mod {
  uint32_t argb, r, g, b, a, solid;
};

constexpr Mod mod_of(SourceKind kind, uint32_t argb) {
  const uint32_t a = argb >> 24;
  // An opaque mask pixel in an opaque colour is that colour.
  return {argb, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, a, kind == SourceKind::Mask && a == 255 ? argb : 0};
}

// The one-pixel kernel over `n` pixels, reading the source `step` pixels apart.
template <SourceKind Kind, bool Add>
inline void blend_run(const uint32_t* sp, int step, uint32_t* row, int n, const Mod& m) {
  const uint32_t mr = m.r, mg = m.g, mb = m.b, ma = m.a;
  for (int x = 0; x < n; ++x, sp += step) {
    const uint32_t p = *sp;
    uint32_t sa = p >> 24;
    if (sa == 0) continue;
    uint32_t sr, sg, sb;
    if constexpr (Kind == SourceKind::Mask) {
      sr = mr, sg = mg, sb = mb;
      if (ma != 255) sa = div255(sa * ma);
    } else if constexpr (Kind == SourceKind::Modulated) {
      sr = div255(((p >> 16) & 0xFF) * mr);
      sg = div255(((p >> 8) & 0xFF) * mg);
      sb = div255((p & 0xFF) * mb);
      sa = div255(sa * ma);
    } else {
      sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
    }
    if constexpr (Kind != SourceKind::Plain)
      if (sa == 0) continue;
    row[x] = Add ? add_pixel(row[x], sr, sg, sb, sa) : blend_pixel(row[x], sr, sg, sb, sa);
  }
}

// A block whose pixels are all transparent is skipped; one whose pixels are all opaque is stored
// as it stands where that is what blending it gives (a plain source, or a mask in an opaque colour).
template <SourceKind Kind, bool Add>
constexpr bool kStoresSolid = !Add && (Kind == SourceKind::Plain || Kind == SourceKind::Mask);

#if defined(__SSE2__)
// Four pixels in 16-bit lanes (two a register) blended onto their destination pixels.
template <SourceKind Kind, bool Add>
inline __m128i blend_quad(__m128i src, __m128i dst, __m128i m) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i alpha_lane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  // The high half of v * 0x8081, shifted down 7 more, is v / 255 for every v up to 255 * 255.
  const auto div = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(short(0x8081))), 7); };
  const auto two = [&](__m128i s, __m128i d) {
    if constexpr (Kind != SourceKind::Plain) s = div(_mm_mullo_epi16(s, m));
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
  if constexpr (Kind == SourceKind::Mask) src = _mm_or_si128(src, _mm_set1_epi32(0x00FFFFFF));
  const __m128i out = _mm_packus_epi16(two(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                                       two(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
  return Add ? _mm_adds_epu8(dst, out) : out;
}
#endif

// The first n / 4 * 4 pixels of a run drawn four at a time with SSE2 (where there is no SSE2,
// none); returns how many were drawn. Reversed reads the source backwards from `sp`. `solid` is
// what an all-opaque block of a mask stores (zero when the mask's colour is not opaque).
template <SourceKind Kind, bool Add, bool Reversed>
inline int draw_quads(const uint32_t* sp, uint32_t* d, int n, uint32_t mod, uint32_t solid) {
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
      if ((Kind == SourceKind::Plain || solid) && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Kind == SourceKind::Plain ? src : solid_v);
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

template <SourceKind Kind, bool Add>
__attribute__((target("avx2"))) inline __m256i two_of_eight(__m256i s, __m256i dst, __m256i m) {
  const __m256i colour_lanes = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
  if constexpr (Kind != SourceKind::Plain) s = div255_8(_mm256_mullo_epi16(s, m));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  if constexpr (Add) {
    return _mm256_and_si256(div255_8(_mm256_mullo_epi16(s, a)), colour_lanes);
  } else {
    s = _mm256_or_si256(_mm256_and_si256(s, colour_lanes), _mm256_set1_epi64x(0x00FF000000000000ll));
    return _mm256_add_epi16(div255_8(_mm256_mullo_epi16(s, a)),
                            div255_8(_mm256_mullo_epi16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
  }
}

// Eight source pixels blended onto their eight destination pixels.
template <SourceKind Kind, bool Add>
__attribute__((target("avx2"))) inline __m256i blend_oct(__m256i src, __m256i dst, __m256i m) {
  const __m256i zero = _mm256_setzero_si256();
  if constexpr (Kind == SourceKind::Mask) src = _mm256_or_si256(src, _mm256_set1_epi32(0x00FFFFFF));
  // Unpacking and packing work within each 128-bit half, so the pixels keep their order.
  const __m256i lo = two_of_eight<Kind, Add>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), m);
  const __m256i hi = two_of_eight<Kind, Add>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), m);
  const __m256i out = _mm256_packus_epi16(lo, hi);
  return Add ? _mm256_adds_epu8(dst, out) : out;
}

// A mask's colour for mask_oct: its channels unpacked with 255 for alpha, and its alpha.
struct MaskMod {
  __m256i c, ma;
  bool opaque;
};

__attribute__((target("avx2"))) inline MaskMod mask_mod_of(uint32_t argb) {
  const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(argb)), _mm256_setzero_si256());
  return {_mm256_or_si256(_mm256_and_si256(m, _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll)),
                          _mm256_set1_epi64x(0x00FF000000000000ll)),
          _mm256_set1_epi16(static_cast<short>(argb >> 24)), (argb >> 24) == 255};
}

// Four pixels of a mask (each one's coverage in its four 16-bit lanes) over their destination.
__attribute__((target("avx2"))) inline __m256i mask_two(__m256i a, __m256i d, const MaskMod& m) {
  if (!m.opaque) a = div255_8(_mm256_mullo_epi16(a, m.ma));
  return _mm256_add_epi16(div255_8(_mm256_mullo_epi16(m.c, a)),
                          div255_8(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// blend_oct of a mask, source-over: only the mask's alpha counts, and the colour times 255 / 255
// is the colour, so only the alpha is multiplied (and not at all in an opaque colour). The same
// bytes as blend_oct, in a third fewer steps.
__attribute__((target("avx2"))) inline __m256i mask_oct(__m256i src, __m256i dst, const MaskMod& m) {
  // Each pixel's alpha spread over its four lanes, for the pixels unpacklo and unpackhi take.
  const __m256i lo_alpha = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                            -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i hi_alpha = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                            11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = mask_two(_mm256_shuffle_epi8(src, lo_alpha), _mm256_unpacklo_epi8(dst, zero), m);
  const __m256i hi = mask_two(_mm256_shuffle_epi8(src, hi_alpha), _mm256_unpackhi_epi8(dst, zero), m);
  return _mm256_packus_epi16(lo, hi);
}

// Eight pixels of any kind blended onto their destination.
template <SourceKind Kind, bool Add>
__attribute__((target("avx2"))) inline __m256i blend_any(__m256i src, __m256i dst, __m256i m, const MaskMod& mm) {
  if constexpr (Kind == SourceKind::Mask && !Add)
    return mask_oct(src, dst, mm);
  else
    return blend_oct<Kind, Add>(src, dst, m);
}

// A whole run eight pixels at a time; its last one to seven pixels (or a run shorter than eight)
// go through a lane mask, so nothing past the run is read or written.
template <SourceKind Kind, bool Add, bool Reversed>
__attribute__((target("avx2"))) inline int draw_octs(const uint32_t* sp, uint32_t* d, int n, uint32_t mod, uint32_t solid) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), zero);
  const MaskMod mm = mask_mod_of(mod);
  const __m256i reverse = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i solid_v = _mm256_set1_epi32(static_cast<int>(solid));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i src =
        Reversed ? _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp - x - 7)), reverse)
                 : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp + x));
    if (_mm256_testz_si256(src, alpha)) continue;
    if constexpr (kStoresSolid<Kind, Add>) {
      if ((Kind == SourceKind::Plain || solid) &&
          _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alpha), alpha)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Kind == SourceKind::Plain ? src : solid_v);
        continue;
      }
    }
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), blend_any<Kind, Add>(src, dst, m, mm));
  }
  const int left = n - x;
  if (left <= 0) return x;
  // Lanes 0 .. left - 1; the lanes left out read as transparent and are never stored.
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i src;
  if constexpr (Reversed) {
    // The source pixels sp[-x] back to sp[-x - left + 1] are the top lanes of the eight ending at
    // sp[-x]; the address is formed as an integer, since it may lie before the raster.
    const auto* from = reinterpret_cast<const int*>(reinterpret_cast<uintptr_t>(sp - x) - 7 * sizeof(uint32_t));
    src = _mm256_permutevar8x32_epi32(_mm256_maskload_epi32(from, _mm256_permutevar8x32_epi32(lanes, reverse)), reverse);
  } else {
    src = _mm256_maskload_epi32(reinterpret_cast<const int*>(sp + x), lanes);
  }
  if (_mm256_testz_si256(src, alpha)) return n;
  int* const out = reinterpret_cast<int*>(d + x);
  if constexpr (kStoresSolid<Kind, Add>) {
    const __m256i opaque = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(src, alpha), alpha),
                                           _mm256_xor_si256(lanes, _mm256_set1_epi32(-1)));
    if ((Kind == SourceKind::Plain || solid) && _mm256_movemask_epi8(opaque) == -1) {
      _mm256_maskstore_epi32(out, lanes, Kind == SourceKind::Plain ? src : solid_v);
      return n;
    }
  }
  _mm256_maskstore_epi32(out, lanes, blend_any<Kind, Add>(src, _mm256_maskload_epi32(out, lanes), m, mm));
  return n;
}
#endif

#if defined(GAME_RENDER_AVX2)
// A translucent fill over (or added onto) one row, eight pixels at a time, the last few through a
// lane mask: the destination times 255 - alpha, plus the premultiplied colour `pre` (alpha in its
// top byte), or the colour added with saturation, the destination's alpha kept (`pre`'s is 0).
template <bool Add>
__attribute__((target("avx2"))) inline __m256i fill_oct(__m256i d, __m256i p, __m256i k) {
  if constexpr (Add) {
    (void)k;
    return _mm256_adds_epu8(d, p);
  } else {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = div255_8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), k));
    const __m256i hi = div255_8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), k));
    return _mm256_add_epi8(_mm256_packus_epi16(lo, hi), p);
  }
}

template <bool Add>
__attribute__((target("avx2"))) void fill_row_octs(uint32_t* row, int n, uint32_t pre, uint32_t ia) {
  const __m256i p = _mm256_set1_epi32(static_cast<int>(pre));
  const __m256i k = _mm256_set1_epi16(static_cast<short>(ia));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(row + x);
    _mm256_storeu_si256(at, fill_oct<Add>(_mm256_loadu_si256(at), p, k));
  }
  if (x < n) {
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* const at = reinterpret_cast<int*>(row + x);
    _mm256_maskstore_epi32(at, lanes, fill_oct<Add>(_mm256_maskload_epi32(at, lanes), p, k));
  }
}
#endif

// Draws as many pixels of a run as kernel K takes in blocks; returns how many.
template <SourceKind Kind, bool Add, bool Reversed, BlendKernel K>
inline int draw_blocks(const uint32_t* sp, uint32_t* d, int n, uint32_t mod, uint32_t solid) {
  if constexpr (K == BlendKernel::Avx2) {
#if defined(GAME_RENDER_AVX2)
    return draw_octs<Kind, Add, Reversed>(sp, d, n, mod, solid);
#else
    return draw_quads<Kind, Add, Reversed>(sp, d, n, mod, solid);
#endif
  } else if constexpr (K == BlendKernel::Sse2) {
    return draw_quads<Kind, Add, Reversed>(sp, d, n, mod, solid);
  } else {
    return 0;
  }
}

// One run: the kernel's blocks, then its last pixels one at a time.
template <SourceKind Kind, bool Add, bool Reversed, BlendKernel K>
inline void draw_run(const uint32_t* sp, uint32_t* d, int n, const Mod& m) {
  const int done = draw_blocks<Kind, Add, Reversed, K>(sp, d, n, m.argb, m.solid);
  if constexpr (Reversed)
    blend_run<Kind, Add>(sp - done, -1, d + done, n - done, m);
  else
    blend_run<Kind, Add>(sp + done, 1, d + done, n - done, m);
}

// Where the rows of one draw read and write. Everything the loops read is a local copy, so the
// stores into the output and the calls into the vector paths make the compiler reload nothing.
struct RowPlan {
  const uint8_t* pixels;
  uint8_t* base;
  int src_pitch, pitch;
  int sx0, sx1;  // the source columns that land inside `a`
  int shift;     // source column c lands on column c + shift, or, flipped, on shift - c
  int sy0;       // the source row of output row a.y
  int x0, y0, y_end, ahead_bytes;
};

template <bool Flip>
[[gnu::always_inline]] inline RowPlan plan_rows(const uint32_t* img, int src_pitch, const SDL_Rect& s, uint8_t* base,
                                                int pitch, int dx, int dy, const SDL_Rect& a) {
  RowPlan p;
  p.pixels = reinterpret_cast<const uint8_t*>(img);
  p.base = base;
  p.src_pitch = src_pitch;
  p.pitch = pitch;
  p.sx0 = Flip ? s.x + s.w - (a.x + a.w - dx) : s.x + (a.x - dx);
  p.sx1 = p.sx0 + a.w;
  p.shift = Flip ? dx + s.x + s.w - 1 : dx - s.x;
  p.sy0 = s.y + a.y - dy;
  p.x0 = a.x;
  p.y0 = a.y;
  p.y_end = a.y + a.h;
  p.ahead_bytes = a.w * 4;
  return p;
}

// The output is larger than the cache, and so are the many rasters a frame draws: asks for the
// rows two ahead of output row y (source row sy) before they are blended.
template <SourceKind Kind>
[[gnu::always_inline]] inline void prefetch_ahead(const RowPlan& p, int y, int sy) {
  if (y + 2 >= p.y_end) return;
  const uint8_t* ahead = p.base + (y + 2) * p.pitch + p.x0 * 4;
  const uint8_t* src_ahead = p.pixels + (sy + 2) * p.src_pitch + p.sx0 * 4;
  for (int b = 0; b < p.ahead_bytes; b += 64) {
    __builtin_prefetch(ahead + b, 1);
    // A text's glyphs are few and small, so they stay cached.
    if constexpr (Kind != SourceKind::Mask) __builtin_prefetch(src_ahead + b, 0);
  }
}

template <SourceKind Kind, bool Add, bool Flip, BlendKernel K>
void draw_rows(const Spans& spans, const uint32_t* img, int src_pitch, const SDL_Rect& s, uint8_t* base, int pitch,
               int dx, int dy, const SDL_Rect& a, uint32_t mod) {
  const Mod m = mod_of(Kind, mod);
  const Spans::Run* const runs = spans.runs.data();
  const uint32_t* const rows = spans.rows.data();
  const RowPlan p = plan_rows<Flip>(img, src_pitch, s, base, pitch, dx, dy, a);
  for (int y = p.y0, sy = p.sy0; y < p.y_end; ++y, ++sy) {
    const auto* in = reinterpret_cast<const uint32_t*>(p.pixels + sy * p.src_pitch);
    auto* row = reinterpret_cast<uint32_t*>(p.base + y * p.pitch);
    prefetch_ahead<Kind>(p, y, sy);
    for (uint32_t k = rows[sy], end = rows[sy + 1]; k < end; ++k) {
      const Spans::Run run = runs[k];
      const int lo = std::max<int>(run.x, p.sx0), hi = std::min<int>(run.x + run.n, p.sx1);
      if (lo >= hi) {
        if (run.x >= p.sx1) break;
        continue;
      }
      // Flipped, the run is walked backwards.
      if constexpr (!Flip)
        draw_run<Kind, Add, false, K>(in + lo, row + p.shift + lo, hi - lo, m);
      else
        draw_run<Kind, Add, true, K>(in + hi - 1, row + p.shift - (hi - 1), hi - lo, m);
    }
  }
}

#if defined(GAME_RENDER_AVX2)
// The same rows built for AVX2 as a whole, each run's eights inlined into the row loop (called
// from a loop not built for AVX2 they could not be): a glyph's or a sprite's runs pay no call, and
// the constants of the blend are set once a draw, not once a run.
template <SourceKind Kind, bool Add, bool Flip>
__attribute__((target("avx2"), flatten)) void draw_rows_avx2(const Spans& spans, const uint32_t* img, int src_pitch,
                                                    const SDL_Rect& s, uint8_t* base, int pitch, int dx, int dy,
                                                    const SDL_Rect& a, uint32_t mod) {
  const Mod m = mod_of(Kind, mod);
  const Spans::Run* const runs = spans.runs.data();
  const uint32_t* const rows = spans.rows.data();
  const RowPlan p = plan_rows<Flip>(img, src_pitch, s, base, pitch, dx, dy, a);
  for (int y = p.y0, sy = p.sy0; y < p.y_end; ++y, ++sy) {
    const auto* in = reinterpret_cast<const uint32_t*>(p.pixels + sy * p.src_pitch);
    auto* row = reinterpret_cast<uint32_t*>(p.base + y * p.pitch);
    prefetch_ahead<Kind>(p, y, sy);
    for (uint32_t k = rows[sy], end = rows[sy + 1]; k < end; ++k) {
      const Spans::Run run = runs[k];
      const int lo = std::max<int>(run.x, p.sx0), hi = std::min<int>(run.x + run.n, p.sx1);
      if (lo >= hi) {
        if (run.x >= p.sx1) break;
        continue;
      }
      if constexpr (!Flip)
        draw_octs<Kind, Add, false>(in + lo, row + p.shift + lo, hi - lo, m.argb, m.solid);
      else
        draw_octs<Kind, Add, true>(in + hi - 1, row + p.shift - (hi - 1), hi - lo, m.argb, m.solid);
    }
  }
}
#endif

// Each layer in turn, as blend_rows draws it.
void mask_layers_each(const MaskLayer* layers, size_t n, uint32_t* base, int base_pitch, const SDL_Rect& a) {
  for (size_t i = 0; i < n; ++i) {
    const MaskLayer& l = layers[i];
    const int x0 = std::max(l.x, a.x), y0 = std::max(l.y, a.y);
    const int x1 = std::min(l.x + l.w, a.x + a.w), y1 = std::min(l.y + l.h, a.y + a.h);
    if (x1 <= x0 || y1 <= y0) continue;
    blend_rows(*l.spans, l.pixels, l.pitch, {0, 0, l.w, l.h}, base, base_pitch, l.x, l.y, {x0, y0, x1 - x0, y1 - y0},
               false, SourceKind::Mask, false, l.argb);
  }
}

#if defined(GAME_RENDER_AVX2)
// One mask's covered runs inside `a`, source-over, eight pixels at a time and the last few through a
// lane mask: what blend_rows does for a mask, with its colour worked out once for the whole mask,
// only the rows that have runs visited (a glyph's raster is as high as its font's line), and no
// rows fetched ahead (a text's copies land on rows the copy before it left in the cache).
template <bool Opaque>
__attribute__((target("avx2"))) void mask_layer_avx2(const MaskLayer& l, uint8_t* base, int pitch, const SDL_Rect& a) {
  const uint32_t* const rows = l.spans->rows.data();
  const Spans::Run* const runs = l.spans->runs.data();
  int sy0 = std::max(a.y - l.y, 0), sy1 = std::min(a.y + a.h - l.y, l.h);
  while (sy0 < sy1 && rows[sy0] == rows[sy0 + 1]) ++sy0;
  while (sy1 > sy0 && rows[sy1 - 1] == rows[sy1]) --sy1;
  // The source columns inside `a`.
  const int sx0 = std::max(a.x - l.x, 0), sx1 = std::min(a.x + a.w - l.x, l.w);
  MaskMod m = mask_mod_of(l.argb);
  m.opaque = Opaque;
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const auto* const src_base = reinterpret_cast<const uint8_t*>(l.pixels);
  for (int sy = sy0; sy < sy1; ++sy) {
    const auto* in = reinterpret_cast<const uint32_t*>(src_base + sy * l.pitch);
    uint32_t* const out = reinterpret_cast<uint32_t*>(base + (l.y + sy) * pitch) + l.x;
    for (uint32_t k = rows[sy], end = rows[sy + 1]; k < end; ++k) {
      const int lo = std::max<int>(runs[k].x, sx0), hi = std::min<int>(runs[k].x + runs[k].n, sx1);
      if (lo >= hi) {
        if (runs[k].x >= sx1) break;
        continue;
      }
      int x = lo;
      for (; x + 8 <= hi; x += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        if (_mm256_testz_si256(src, alpha)) continue;
        auto* at = reinterpret_cast<__m256i*>(out + x);
        _mm256_storeu_si256(at, mask_oct(src, _mm256_loadu_si256(at), m));
      }
      if (x < hi) {
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(hi - x), iota);
        const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(in + x), lanes);
        if (_mm256_testz_si256(src, alpha)) continue;
        int* const at = reinterpret_cast<int*>(out + x);
        _mm256_maskstore_epi32(at, lanes, mask_oct(src, _mm256_maskload_epi32(at, lanes), m));
      }
    }
  }
}

const std::vector<Spans::Block>& mask_blocks(const Spans& spans) {
  if (!spans.blocks_made) {
    for (size_t y = 0; y + 1 < spans.rows.size(); ++y)
      for (uint32_t k = spans.rows[y]; k < spans.rows[y + 1]; ++k) {
        const Spans::Run r = spans.runs[k];
        for (int x = r.x; x < r.x + r.n; x += 8)
          spans.blocks.push_back({uint16_t(x), uint16_t(y), uint16_t(std::min(8, r.x + r.n - x))});
      }
    spans.blocks_made = true;
  }
  return spans.blocks;
}

// A mask wholly inside the clip: its eights one after another, the same pixels and bytes as its runs.
template <bool Opaque>
__attribute__((target("avx2"))) void mask_blocks_avx2(const MaskLayer& l, uint8_t* base, int pitch) {
  MaskMod m = mask_mod_of(l.argb);
  m.opaque = Opaque;
  const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const auto* const src = reinterpret_cast<const uint8_t*>(l.pixels);
  uint8_t* const dst = base + l.y * pitch + l.x * 4;
  for (const Spans::Block& b : mask_blocks(*l.spans)) {
    const auto* in = reinterpret_cast<const uint32_t*>(src + b.y * l.pitch) + b.x;
    auto* out = reinterpret_cast<uint32_t*>(dst + b.y * pitch) + b.x;
    if (b.n == 8) {
      auto* at = reinterpret_cast<__m256i*>(out);
      const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
      _mm256_storeu_si256(at, mask_oct(from, _mm256_loadu_si256(at), m));
    } else {
      const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(b.n), iota);
      int* const at = reinterpret_cast<int*>(out);
      _mm256_maskstore_epi32(at, lanes,
                             mask_oct(_mm256_maskload_epi32(reinterpret_cast<const int*>(in), lanes),
                                      _mm256_maskload_epi32(at, lanes), m));
    }
  }
}
#endif

// Every choice of kernel, source kind and the two flags (added; reversed or flipped) as one index
// into the tables of instantiations below, so a draw picks its loop with one look-up.
constexpr size_t kChoices = 3 * 3 * 2 * 2;

constexpr size_t choice(BlendKernel k, SourceKind kind, bool add, bool flag) {
  return ((size_t(k) * 3 + size_t(kind)) * 2 + size_t(add)) * 2 + size_t(flag);
}

template <size_t I>
struct Choice {
  static constexpr BlendKernel kernel = BlendKernel(I / 12);
  static constexpr SourceKind kind = SourceKind(I / 4 % 3);
  static constexpr bool add = I / 2 % 2 != 0, flag = I % 2 != 0;
  static_assert(choice(kernel, kind, add, flag) == I);
};

using SpanFn = void (*)(const uint32_t*, uint32_t*, int, const Mod&);
using RowsFn = void (*)(const Spans&, const uint32_t*, int, const SDL_Rect&, uint8_t*, int, int, int, const SDL_Rect&,
                        uint32_t);

template <size_t... I>
constexpr std::array<SpanFn, kChoices> span_table(std::index_sequence<I...>) {
  return {&draw_run<Choice<I>::kind, Choice<I>::add, Choice<I>::flag, Choice<I>::kernel>...};
}
template <size_t I>
constexpr RowsFn rows_of() {
#if defined(GAME_RENDER_AVX2)
  if constexpr (Choice<I>::kernel == BlendKernel::Avx2)
    return &draw_rows_avx2<Choice<I>::kind, Choice<I>::add, Choice<I>::flag>;
  else
#endif
    return &draw_rows<Choice<I>::kind, Choice<I>::add, Choice<I>::flag, Choice<I>::kernel>;
}

template <size_t... I>
constexpr std::array<RowsFn, kChoices> rows_table(std::index_sequence<I...>) {
  return {rows_of<I>()...};
}

constexpr std::array<SpanFn, kChoices> kSpans = span_table(std::make_index_sequence<kChoices>{});
constexpr std::array<RowsFn, kChoices> kRows = rows_table(std::make_index_sequence<kChoices>{});

bool have_avx2() {
#if defined(GAME_RENDER_AVX2)
  // Read once: the answer sits in every blend's path.
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return have;
#else
  return false;
#endif
}

// The kernel a test forced, or -1 for the widest.
std::atomic<int> g_forced{-1};

}  // namespace

bool blend_kernel_supported(BlendKernel k) {
  switch (k) {
    case BlendKernel::Scalar: return true;
#if defined(__SSE2__)
    case BlendKernel::Sse2: return true;
#else
    case BlendKernel::Sse2: return false;
#endif
    case BlendKernel::Avx2: return have_avx2();
  }
  return false;
}

BlendKernel widest_blend_kernel() {
  static const BlendKernel widest = blend_kernel_supported(BlendKernel::Avx2)   ? BlendKernel::Avx2
                                    : blend_kernel_supported(BlendKernel::Sse2) ? BlendKernel::Sse2
                                                                                : BlendKernel::Scalar;
  return widest;
}

BlendKernel blend_kernel() {
  const int forced = g_forced.load(std::memory_order_relaxed);
  return forced < 0 ? widest_blend_kernel() : static_cast<BlendKernel>(forced);
}

bool force_blend_kernel(BlendKernel k) {
  if (!blend_kernel_supported(k)) return false;
  g_forced.store(static_cast<int>(k), std::memory_order_relaxed);
  return true;
}

Spans make_spans(const uint32_t* pixels, int w, int h, int pitch) {
  Spans out;
  out.rows.reserve(size_t(h) + 1);
  for (int y = 0; y < h; ++y) {
    out.rows.push_back(static_cast<uint32_t>(out.runs.size()));
    const auto* px = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * pitch);
    int x = 0;
    while (x < w) {
      while (x < w && (px[x] >> 24) == 0) ++x;
      if (x >= w) break;
      int last = x;
      for (int i = x + 1; i < w; ++i) {
        if ((px[i] >> 24) != 0) last = i;
        else if (i - last >= kMinGap) break;
      }
      const int end = last + 1;
      // The run takes transparent pixels after it (they blend to nothing) to make whole blocks
      // of eight, or of four, for the vector kernels.
      int room = 0;
      while (room < 8 && end + room < w && (px[end + room] >> 24) == 0) ++room;
      const int n = end - x;
      const int to8 = (n + 7) / 8 * 8 - n, to4 = (n + 3) / 4 * 4 - n;
      const int pad = to8 <= room ? to8 : to4 <= room ? to4 : 0;
      out.runs.push_back({uint16_t(x), uint16_t(n + pad)});
      x = end;
    }
  }
  out.rows.push_back(static_cast<uint32_t>(out.runs.size()));
  return out;
}

uint32_t blend_over_each(uint32_t dst, const uint32_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (const uint32_t sa = src[i] >> 24) dst = blend_pixel(dst, (src[i] >> 16) & 0xFF, (src[i] >> 8) & 0xFF, src[i] & 0xFF, sa);
  return dst;
}

void blend_span(SourceKind kind, bool add, bool reversed, const uint32_t* src, uint32_t* dst, int n, uint32_t mod) {
  kSpans[choice(blend_kernel(), kind, add, reversed)](src, dst, n, mod_of(kind, mod));
}

void blend_rows(const Spans& spans, const uint32_t* pixels, int pitch, const SDL_Rect& s, uint32_t* base,
                int base_pitch, int dx, int dy, const SDL_Rect& a, bool flip, SourceKind kind, bool add,
                uint32_t mod) {
  kRows[choice(blend_kernel(), kind, add, flip)](spans, pixels, pitch, s, reinterpret_cast<uint8_t*>(base), base_pitch,
                                                 dx, dy, a, mod);
}

void blend_mask_layers(const MaskLayer* layers, size_t n, uint32_t* base, int base_pitch, const SDL_Rect& a) {
#if defined(GAME_RENDER_AVX2)
  if (blend_kernel() == BlendKernel::Avx2) {
    auto* const bytes = reinterpret_cast<uint8_t*>(base);
    for (size_t i = 0; i < n; ++i) {
      const MaskLayer& l = layers[i];
      if ((l.argb >> 24) == 0 || l.x >= a.x + a.w || l.y >= a.y + a.h || l.x + l.w <= a.x || l.y + l.h <= a.y) continue;
      const bool inside = l.x >= a.x && l.y >= a.y && l.x + l.w <= a.x + a.w && l.y + l.h <= a.y + a.h;
      const bool opaque = (l.argb >> 24) == 255;
      if (inside && opaque)
        mask_blocks_avx2<true>(l, bytes, base_pitch);
      else if (inside)
        mask_blocks_avx2<false>(l, bytes, base_pitch);
      else if (opaque)
        mask_layer_avx2<true>(l, bytes, base_pitch, a);
      else
        mask_layer_avx2<false>(l, bytes, base_pitch, a);
    }
    return;
  }
#endif
  mask_layers_each(layers, n, base, base_pitch, a);
}

void fill_rows(uint32_t* base, int base_pitch, const SDL_Rect& a, uint32_t argb, BlendOp op) {
  const uint32_t ca = argb >> 24, cr = (argb >> 16) & 0xFF, cg = (argb >> 8) & 0xFF, cb = argb & 0xFF;
  if (ca == 0 && op != BlendOp::Copy) return;
  auto* bytes = reinterpret_cast<uint8_t*>(base);
  const auto row_at = [&](int y) { return reinterpret_cast<uint32_t*>(bytes + y * base_pitch) + a.x; };
  if (op == BlendOp::Copy || (op == BlendOp::Over && ca == 255)) {
    for (int y = a.y; y < a.y + a.h; ++y) {
      uint32_t* row = row_at(y);
      std::fill(row, row + a.w, argb);
    }
    return;
  }
  // Premultiplied once for the whole rect.
  const uint32_t pr = div255(cr * ca), pg = div255(cg * ca), pb = div255(cb * ca), ia = 255 - ca;
#if defined(GAME_RENDER_AVX2)
  if (blend_kernel() == BlendKernel::Avx2) {
    // Each channel's sum stays within its byte: d * (255 - a) / 255 + c * a / 255 <= 255.
    const uint32_t pre = (pr << 16) | (pg << 8) | pb;
    for (int y = a.y; y < a.y + a.h; ++y) {
      if (op == BlendOp::Add)
        fill_row_octs<true>(row_at(y), a.w, pre, 0);
      else
        fill_row_octs<false>(row_at(y), a.w, (ca << 24) | pre, ia);
    }
    return;
  }
#endif
  if (op == BlendOp::Add) {
    for (int y = a.y; y < a.y + a.h; ++y) {
      uint32_t* row = row_at(y);
      for (int x = 0; x < a.w; ++x) row[x] = add_pixel(row[x], pr, pg, pb, 255);
    }
    return;
  }
  // Two channels to a multiply.
  const uint32_t src_ag = (ca << 16) | pg, src_rb = (pr << 16) | pb;
  for (int y = a.y; y < a.y + a.h; ++y) {
    uint32_t* row = row_at(y);
    for (int x = 0; x < a.w; ++x) {
      const uint32_t d = row[x];
      row[x] = ((mul_lanes((d >> 8) & 0x00FF00FFu, ia) + src_ag) << 8) | (mul_lanes(d & 0x00FF00FFu, ia) + src_rb);
    }
  }
}

}  // namespace eng
