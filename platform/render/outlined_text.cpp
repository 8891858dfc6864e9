// Composing an outlined text's layers into the picture that redraws it byte for byte.
#include "platform/render/outlined_text.h"

#include <algorithm>
#include <climits>

namespace eng {
namespace {

bool usable(const OutlinedLayer& l) { return l.mask && l.mask->surface && (l.argb >> 24) != 0; }

// A usable layer as the row walk reads it, its place in the box.
struct Lit {
  const uint8_t* pixels;
  int pitch;
  const Spans* spans;
  int x, y, h;
  uint32_t argb;
};

// Kept between builds, so a build allocates only what its picture keeps.
struct Scratch {
  std::vector<uint32_t> done;
  struct Entry {
    uint32_t at, pixel;
  };
  std::vector<Entry> later;
  std::vector<uint32_t> open, row_start, first, slot;
  std::vector<uint16_t> count;
  std::vector<Lit> lit;
};

}  // namespace

OutlinedPicture compose_outlined(const std::vector<OutlinedLayer>& layers) {
  static thread_local Scratch scratch;
  OutlinedPicture out;
  if (layers.size() > UINT16_MAX) return out;
  // The box of every layer's covered runs.
  int bx0 = INT_MAX, by0 = INT_MAX, bx1 = INT_MIN, by1 = INT_MIN;
  for (const OutlinedLayer& l : layers) {
    if (!usable(l)) continue;
    const Spans& spans = l.mask->runs();
    for (int y = 0; y < l.mask->h; ++y) {
      const uint32_t a = spans.rows[size_t(y)], b = spans.rows[size_t(y) + 1];
      if (a == b) continue;
      by0 = std::min(by0, l.y + y), by1 = std::max(by1, l.y + y + 1);
      bx0 = std::min(bx0, l.x + int(spans.runs[a].x));
      bx1 = std::max(bx1, l.x + int(spans.runs[b - 1].x) + int(spans.runs[b - 1].n));
    }
  }
  out.made = true;
  if (bx0 >= bx1 || by0 >= by1) return out;  // nothing to draw
  if (bx0 < INT16_MIN || by0 < INT16_MIN || bx1 > INT16_MAX || by1 > INT16_MAX) {
    out.made = false;
    return out;
  }
  const int w = bx1 - bx0, h = by1 - by0;
  const size_t area = size_t(w) * size_t(h);
  const SDL_Rect box{bx0, by0, w, h};

  // Every layer blended onto transparent black with the kernels that draw them: where a layer
  // was opaque the pixel's alpha is 255 and its colour final, whatever lies under it; no pixel
  // reaches 255 otherwise.
  std::vector<uint32_t>& done = scratch.done;
  done.assign(area, 0);
  for (const OutlinedLayer& l : layers) {
    if (!usable(l)) continue;
    const SDL_Surface* img = l.mask->surface.get();
    SDL_Rect a;
    const SDL_Rect place{l.x, l.y, l.mask->w, l.mask->h};
    if (!SDL_IntersectRect(&place, &box, &a)) continue;
    a.x -= bx0, a.y -= by0;
    blend_rows(l.mask->runs(), static_cast<const uint32_t*>(img->pixels), img->pitch, {0, 0, l.mask->w, l.mask->h},
               done.data(), w * 4, l.x - bx0, l.y - by0, a, false, SourceKind::Mask, false, l.argb);
  }

  // The other lit pixels (alpha below 255: no layer covered them opaquely), row by row.
  std::vector<uint32_t>& open = scratch.open;
  std::vector<uint32_t>& row_start = scratch.row_start;
  open.resize(area);
  row_start.resize(size_t(h) + 1);
  size_t n_open = 0;
  for (int y = 0; y < h; ++y) {
    row_start[size_t(y)] = static_cast<uint32_t>(n_open);
    const uint32_t* row = done.data() + size_t(y) * size_t(w);
    uint32_t* to = open.data();
    for (int x = 0; x < w; ++x) {
      to[n_open] = static_cast<uint32_t>(x);
      n_open += static_cast<uint8_t>((row[x] >> 24) - 1) < 254;
    }
  }
  row_start[size_t(h)] = static_cast<uint32_t>(n_open);

  // At each of them every layer's pixel, in layer order, as the straight-alpha pixel its mask and
  // colour blend as: the first in place of the blended one, the later ones kept for its stack.
  std::vector<uint32_t>& first = scratch.first;
  std::vector<uint16_t>& count = scratch.count;
  first.assign(n_open, 0);
  count.assign(n_open, 0);
  std::vector<Scratch::Entry>& later = scratch.later;
  later.clear();
  // Row by row, the layers in order; a copy's glyphs go left to right, so one walk along the row's
  // pixels serves them all.
  std::vector<Lit>& lit = scratch.lit;
  lit.clear();
  for (const OutlinedLayer& l : layers)
    if (usable(l))
      lit.push_back({static_cast<const uint8_t*>(l.mask->surface->pixels), l.mask->surface->pitch, &l.mask->runs(),
                     l.x - bx0, l.y - by0, l.mask->h, l.argb});
  const uint32_t* const opened = open.data();
  uint32_t* const first_of = first.data();
  uint16_t* const count_of = count.data();
  for (int y = 0; y < h && n_open > 0; ++y) {
    const uint32_t* const row_begin = opened + row_start[size_t(y)];
    const uint32_t* const row_end = opened + row_start[size_t(y) + 1];
    if (row_begin == row_end) continue;
    const uint32_t* at = row_begin;
    uint32_t last_from = 0;
    for (const Lit& l : lit) {
      const int ly = y - l.y;
      if (ly < 0 || ly >= l.h || l.spans->rows[size_t(ly)] == l.spans->rows[size_t(ly) + 1]) continue;
      // Its columns in the box (it may start left of it, where its columns are empty).
      const Spans::Run last = l.spans->runs[l.spans->rows[size_t(ly) + 1] - 1];
      const auto from = static_cast<uint32_t>(std::max(l.x, 0));
      const int to = l.x + int(last.x) + int(last.n);
      if (from < last_from) at = row_begin;
      last_from = from;
      while (at != row_end && *at < from) ++at;
      // The row's pixels from the layer's column 0, so an open pixel's column reads it directly.
      const uint32_t* const in = reinterpret_cast<const uint32_t*>(l.pixels + ly * l.pitch) - l.x;
      const uint32_t ma = l.argb >> 24, rgb = l.argb & 0x00FFFFFFu;
      const auto stop = static_cast<uint32_t>(std::max(to, 0));
      for (const uint32_t* q = at; q != row_end && *q < stop; ++q) {
        uint32_t sa = in[*q] >> 24;
        if (sa == 0) continue;
        if (ma != 255) {
          sa = sa * ma / 255;
          if (sa == 0) continue;
        }
        const auto i = static_cast<size_t>(q - opened);
        if (count_of[i]++ == 0)
          first_of[i] = (sa << 24) | rgb;
        else
          later.push_back({static_cast<uint32_t>(i), (sa << 24) | rgb});
      }
    }
  }
  // Each stack's layers gathered, still in order.
  std::vector<uint32_t>& slot = scratch.slot;
  slot.resize(n_open);
  for (int y = 0; y < h; ++y)
    for (uint32_t i = row_start[size_t(y)]; i < row_start[size_t(y) + 1]; ++i) {
      done[size_t(y) * size_t(w) + open[i]] = first[i];
      if (count[i] < 2) continue;
      slot[i] = static_cast<uint32_t>(out.stacks.size());
      out.stacks.push_back({static_cast<int16_t>(bx0 + int(open[i])), static_cast<int16_t>(by0 + y), 0,
                            static_cast<uint32_t>(out.later.size())});
      out.later.resize(out.later.size() + count[i] - 1);
    }
  for (const Scratch::Entry& e : later) {
    OutlinedPicture::Stack& st = out.stacks[slot[e.at]];
    out.later[st.first + st.count++] = e.pixel;
  }

  // The raster: the first layer of every pixel.
  SurfacePtr s = own_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) {
    out.made = false;
    return out;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(done.data() + size_t(y) * size_t(w), w,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
  out.raster.surface = std::move(s);
  out.raster.w = w;
  out.raster.h = h;
  out.x = bx0;
  out.y = by0;
  const Spans& runs = out.raster.runs();
  out.bytes = area * 4 + runs.rows.size() * sizeof(uint32_t) + runs.runs.size() * sizeof(Spans::Run) +
              out.stacks.size() * sizeof(OutlinedPicture::Stack) + out.later.size() * sizeof(uint32_t);
  return out;
}

}  // namespace eng
