// The pixel loops of direct drawing: a raster's covered runs blended onto ARGB8888 rows, and fills.
#pragma once
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// What a raster's pixels are before they blend: as they stand, modulated by a colour, or a white
// mask with coverage in its alpha (text) that stands for the colour.
enum class SourceKind { Plain, Modulated, Mask };

// Source-over, added, or (fills only) stored as it stands.
enum class BlendOp { Over, Add, Copy };

// How many pixels a run's loop takes at once: one, four (SSE2) or eight (AVX2). Every kernel makes
// the same bytes; the widest the processor has is used unless a test forces another.
enum class BlendKernel { Scalar, Sse2, Avx2 };

bool blend_kernel_supported(BlendKernel k);
BlendKernel widest_blend_kernel();
// The kernel the blends use now.
BlendKernel blend_kernel();
// Makes every blend from now on use `k`; false, changing nothing, when the processor lacks it.
bool force_blend_kernel(BlendKernel k);

// A raster's covered pixels, row by row: runs of covered pixels, with the transparent pixels
// between them left out. A run may end in a few transparent pixels that make it whole blocks of
// eight or four for the vector kernels.
struct Spans {
  struct Run {
    uint16_t x, n;
  };
  std::vector<uint32_t> rows;  // row y's runs are runs[rows[y]] .. runs[rows[y + 1]]
  std::vector<Run> runs;
  // A mask's runs cut into eights (a run's last piece shorter) in one list, made on its first draw
  // by blend_mask_layers: what a mask wholly inside the clip walks, with no rows or runs to step.
  struct Block {
    uint16_t x, y, n;
  };
  mutable std::vector<Block> blocks;
  mutable bool blocks_made = false;
};

// The runs of a w x h ARGB8888 picture whose rows are `pitch` bytes apart.
Spans make_spans(const uint32_t* pixels, int w, int h, int pitch);

// `n` pixels read from `src` (backwards, src[0], src[-1], ..., when `reversed`) blended onto
// dst[0 .. n): source-over or, with `add`, added, each modulated by `mod` (ARGB) as `kind` says.
// Every byte is what the one-pixel blend makes: each product of two bytes divided by 255 and
// truncated on its own.
void blend_span(SourceKind kind, bool add, bool reversed, const uint32_t* src, uint32_t* dst, int n, uint32_t mod);

// The straight-alpha pixels src[0 .. n) blended source-over onto `dst` one after another: the
// bytes every kernel makes.
uint32_t blend_over_each(uint32_t dst, const uint32_t* src, size_t n);

// The part `s` of a raster (`pixels`, `pitch` bytes a row, its runs `spans`) drawn with its
// top-left at (dx, dy) onto the rows at `base`, mirrored left to right when `flip`; only the
// pixels inside `a` (which lies inside both the output and the part's place) are written.
void blend_rows(const Spans& spans, const uint32_t* pixels, int pitch, const SDL_Rect& s, uint32_t* base,
                int base_pitch, int dx, int dy, const SDL_Rect& a, bool flip, SourceKind kind, bool add,
                uint32_t mod);

// A mask (white, coverage in its alpha: a glyph or a whole text) with its top-left at (x, y) on the
// output, in the straight-alpha colour `argb`.
struct MaskLayer {
  const Spans* spans;
  const uint32_t* pixels;
  int pitch;  // bytes
  int x, y, w, h;
  uint32_t argb;
};

// The layers blended source-over one after another onto the rows at `base`, only the pixels inside
// `a` (which lies inside the output): the bytes blend_rows gives drawing each in turn. Made for
// the many small masks of a text (an outlined text's nine copies, glyph by glyph), whose rows
// blend_rows would walk and fetch ahead one draw at a time.
void blend_mask_layers(const MaskLayer* layers, size_t n, uint32_t* base, int base_pitch, const SDL_Rect& a);

// Rect `a` of the rows at `base` filled with the straight-alpha colour `argb`, premultiplied once
// for the whole rect: the same bytes as blending a source of that colour pixel by pixel.
void fill_rows(uint32_t* base, int base_pitch, const SDL_Rect& a, uint32_t argb, BlendOp op);

}  // namespace eng
