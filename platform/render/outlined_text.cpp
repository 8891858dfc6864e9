// Composing an outlined text's layers into the picture that redraws it byte for byte.
#include "platform/render/outlined_text.h"

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

bool usable(const OutlinedLayer& l) { return l.mask && l.mask->surface && (l.argb >> 24) != 0; }

// Kept between builds, so a build allocates only what its picture keeps.
struct Scratch {
  std::vector<uint32_t> done;
  struct Entry {
    uint32_t at, pixel;
  };
  std::vector<Entry> entries;
  std::vector<uint16_t> count;
  std::vector<uint32_t> slot;
};

}  // namespace

OutlinedPicture compose_outlined(const std::vector<OutlinedLayer>& layers) {
  static thread_local Scratch scratch;
  OutlinedPicture out;
  int bx0 = INT_MAX, by0 = INT_MAX, bx1 = INT_MIN, by1 = INT_MIN;
  for (const OutlinedLayer& l : layers) {
    if (!usable(l)) continue;
    bx0 = std::min(bx0, l.x), by0 = std::min(by0, l.y);
    bx1 = std::max(bx1, l.x + l.mask->w), by1 = std::max(by1, l.y + l.mask->h);
  }
  if (bx0 >= bx1 || by0 >= by1) {
    out.made = true;  // nothing to draw
    return out;
  }
  if (bx0 < INT16_MIN || by0 < INT16_MIN || bx1 > INT16_MAX || by1 > INT16_MAX || layers.size() > UINT16_MAX) return out;
  const int w = bx1 - bx0, h = by1 - by0;
  const size_t area = size_t(w) * size_t(h);

  // Every layer blended onto transparent black with the kernels that draw them: where a layer
  // was opaque the pixel's alpha is 255 and its colour final, whatever lies under it; no pixel
  // reaches 255 otherwise.
  std::vector<uint32_t>& done = scratch.done;
  done.assign(area, 0);
  for (const OutlinedLayer& l : layers) {
    if (!usable(l)) continue;
    const SDL_Surface* img = l.mask->surface.get();
    const SDL_Rect s{0, 0, l.mask->w, l.mask->h};
    const SDL_Rect a{l.x - bx0, l.y - by0, l.mask->w, l.mask->h};
    blend_rows(l.mask->runs(), static_cast<const uint32_t*>(img->pixels), img->pitch, s, done.data(), w * 4, a.x, a.y,
               a, false, SourceKind::Mask, false, l.argb);
  }

  // At every other pixel each layer's pixel, in layer order, as the straight-alpha pixel its mask
  // and colour blend as: the first in place of the blended one, the later ones kept for stacks.
  std::vector<uint16_t>& count = scratch.count;
  count.assign(area, 0);
  std::vector<Scratch::Entry>& later = scratch.entries;
  later.clear();
  const auto take = [&](size_t p, uint32_t m, uint32_t ma, uint32_t rgb) {
    const uint32_t sa = ma == 255 ? m : m * ma / 255;
    if (sa == 0) return;
    if (count[p]++ == 0)
      done[p] = (sa << 24) | rgb;
    else
      later.push_back({static_cast<uint32_t>(p), (sa << 24) | rgb});
  };
  for (const OutlinedLayer& l : layers) {
    if (!usable(l)) continue;
    const uint32_t ma = l.argb >> 24, rgb = l.argb & 0x00FFFFFFu;
    const SDL_Surface* img = l.mask->surface.get();
    const Spans& spans = l.mask->runs();
    for (int y = 0; y < l.mask->h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(img->pixels) + y * img->pitch);
      const size_t at = size_t(l.y - by0 + y) * size_t(w) + size_t(l.x - bx0);
      const uint32_t* finished = done.data() + at;
      for (uint32_t k = spans.rows[size_t(y)]; k < spans.rows[size_t(y) + 1]; ++k) {
        const Spans::Run run = spans.runs[k];
        int x = run.x;
        const int end = run.x + run.n;
#if defined(__SSE2__)
        // Four at a time: most of a layer lies where some layer was opaque, and is skipped whole.
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 4 <= end; x += 4) {
          const __m128i m = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alpha);
          const __m128i f = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(finished + x)), alpha);
          const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(m, _mm_setzero_si128()), _mm_cmpeq_epi32(f, alpha));
          int todo = ~_mm_movemask_ps(_mm_castsi128_ps(skip)) & 0xF;
          while (todo) {
            const int i = __builtin_ctz(static_cast<unsigned>(todo));
            todo &= todo - 1;
            take(at + size_t(x + i), in[x + i] >> 24, ma, rgb);
          }
        }
#endif
        for (; x < end; ++x)
          if ((in[x] >> 24) != 0 && (finished[x] >> 24) != 255) take(at + size_t(x), in[x] >> 24, ma, rgb);
      }
    }
  }
  // Each pixel's later layers grouped, still in order.
  if (!later.empty()) {
    std::vector<uint32_t>& slot = scratch.slot;
    slot.resize(area);
    for (size_t p = 0; p < area; ++p) {
      if (count[p] < 2) continue;
      slot[p] = static_cast<uint32_t>(out.stacks.size());
      out.stacks.push_back({static_cast<int16_t>(bx0 + int(p % size_t(w))), static_cast<int16_t>(by0 + int(p / size_t(w))),
                            0, static_cast<uint32_t>(out.later.size())});
      out.later.resize(out.later.size() + count[p] - 1);
    }
    for (const Scratch::Entry& e : later) {
      OutlinedPicture::Stack& st = out.stacks[slot[e.at]];
      out.later[st.first + st.count++] = e.pixel;
    }
  }

  // The raster: the lit part of the first layer of every pixel.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = done.data() + size_t(y) * size_t(w);
    uint32_t any = 0;
    for (int x = 0; x < w; ++x) any |= row[x];
    if ((any >> 24) == 0) continue;
    y0 = std::min(y0, y), y1 = y;
    int a = 0, b = w - 1;
    while ((row[a] >> 24) == 0) ++a;
    while ((row[b] >> 24) == 0) --b;
    x0 = std::min(x0, a), x1 = std::max(x1, b);
  }
  out.made = true;
  if (x1 < 0) return out;
  const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
  SurfacePtr s = own_surface(SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) {
    out.made = false;
    return out;
  }
  for (int y = 0; y < ch; ++y)
    std::copy_n(done.data() + size_t(y0 + y) * size_t(w) + size_t(x0), cw,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
  out.raster.surface = std::move(s);
  out.raster.w = cw;
  out.raster.h = ch;
  out.x = bx0 + x0;
  out.y = by0 + y0;
  const Spans& runs = out.raster.runs();
  out.bytes = size_t(cw) * size_t(ch) * 4 + runs.rows.size() * sizeof(uint32_t) + runs.runs.size() * sizeof(Spans::Run) +
              out.stacks.size() * sizeof(OutlinedPicture::Stack) + out.later.size() * sizeof(uint32_t);
  return out;
}

}  // namespace eng
