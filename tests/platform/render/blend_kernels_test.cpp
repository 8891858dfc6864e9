// Every blend kernel the processor has lands the bytes of the one-pixel kernel, which lands the
// one-pixel blend written out here: spans of every length, whole rasters clipped and flipped, fills.
#include "platform/render/blend_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/res/resources.h"

namespace {

using eng::BlendKernel;
using eng::BlendOp;
using eng::SourceKind;

constexpr BlendKernel kKernels[] = {BlendKernel::Scalar, BlendKernel::Sse2, BlendKernel::Avx2};

const char* name_of(BlendKernel k) {
  switch (k) {
    case BlendKernel::Scalar: return "scalar";
    case BlendKernel::Sse2: return "SSE2";
    case BlendKernel::Avx2: return "AVX2";
  }
  return "?";
}

// The vector kernels this processor runs; the scalar one is the reference they are held to.
std::vector<BlendKernel> vector_kernels() {
  std::vector<BlendKernel> out;
  for (BlendKernel k : kKernels)
    if (k != BlendKernel::Scalar && eng::blend_kernel_supported(k)) out.push_back(k);
  return out;
}

// Each test leaves the widest kernel in use, as the renderer starts with, and the shipped roots.
class BlendKernels : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::force_blend_kernel(eng::widest_blend_kernel());
    eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
  }

  static void use(BlendKernel k) { ASSERT_TRUE(eng::force_blend_kernel(k)) << name_of(k); }
};

// One pixel as the blends are defined: straight alpha, the colour multiplied in first (a mask's
// colour stands for its own), every product of two bytes divided by 255 and truncated.
uint32_t one_pixel(uint32_t d, uint32_t s, SourceKind kind, uint32_t mod, bool add) {
  const auto ch = [](uint32_t p, int shift) { return (p >> shift) & 0xFFu; };
  uint32_t sa = ch(s, 24), sr = ch(s, 16), sg = ch(s, 8), sb = ch(s, 0);
  if (kind == SourceKind::Mask) sr = ch(mod, 16), sg = ch(mod, 8), sb = ch(mod, 0);
  if (kind == SourceKind::Modulated) sr = sr * ch(mod, 16) / 255, sg = sg * ch(mod, 8) / 255, sb = sb * ch(mod, 0) / 255;
  if (kind != SourceKind::Plain) sa = sa * ch(mod, 24) / 255;
  if (sa == 0) return d;
  const uint32_t da = ch(d, 24), dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0);
  if (add) {
    const auto sum = [&](uint32_t sc, uint32_t dc) { return std::min<uint32_t>(255, sc * sa / 255 + dc); };
    return da << 24 | sum(sr, dr) << 16 | sum(sg, dg) << 8 | sum(sb, db);
  }
  const uint32_t ia = 255 - sa;
  const auto over = [&](uint32_t sc, uint32_t dc) { return sc * sa / 255 + dc * ia / 255; };
  return (sa + da * ia / 255) << 24 | over(sr, dr) << 16 | over(sg, dg) << 8 | over(sb, db);
}

enum class Cover { Opaque, Transparent, Partial, Mixed };

// `n` seeded pixels of random colour whose alphas are as `cover` says; Mixed is short stretches
// of opaque, transparent and partly covered pixels in any order.
std::vector<uint32_t> pixels(Cover cover, int n, std::mt19937& rng) {
  std::vector<uint32_t> out;
  out.reserve(size_t(n));
  Cover stretch = cover;
  int left = 0;
  while (int(out.size()) < n) {
    if (cover == Cover::Mixed && left-- <= 0) {
      stretch = Cover(rng() % 3);
      left = int(rng() % 6);
    }
    const uint32_t a = stretch == Cover::Opaque ? 255 : stretch == Cover::Transparent ? 0 : 1 + rng() % 254;
    out.push_back(a << 24 | (rng() & 0xFFFFFFu));
  }
  return out;
}

struct SourceCase {
  const char* name;
  SourceKind kind;
  uint32_t mod;  // ARGB; a plain source is drawn in white
  Cover cover;
  bool add;
};

const SourceCase kSourceCases[] = {
    {"opaque", SourceKind::Plain, 0xFFFFFFFF, Cover::Opaque, false},
    {"transparent", SourceKind::Plain, 0xFFFFFFFF, Cover::Transparent, false},
    {"partial alpha", SourceKind::Plain, 0xFFFFFFFF, Cover::Partial, false},
    {"mixed", SourceKind::Plain, 0xFFFFFFFF, Cover::Mixed, false},
    {"mixed, added", SourceKind::Plain, 0xFFFFFFFF, Cover::Mixed, true},
    {"opaque, added", SourceKind::Plain, 0xFFFFFFFF, Cover::Opaque, true},
    {"opaque, tinted translucent", SourceKind::Modulated, 0xB0CC80FF, Cover::Opaque, false},
    {"mixed, tinted opaque", SourceKind::Modulated, 0xFF40E0A0, Cover::Mixed, false},
    {"mixed, tinted and added", SourceKind::Modulated, 0xE64DFF99, Cover::Mixed, true},
    {"text mask in an opaque colour", SourceKind::Mask, 0xFF3366CC, Cover::Mixed, false},
    {"opaque text mask in an opaque colour", SourceKind::Mask, 0xFFF0E0D0, Cover::Opaque, false},
    {"text mask in a translucent colour", SourceKind::Mask, 0x803366CC, Cover::Mixed, false},
    {"opaque text mask in a translucent colour", SourceKind::Mask, 0x80FFFFFF, Cover::Opaque, false},
    {"text mask, added", SourceKind::Mask, 0xC0FF8020, Cover::Mixed, true},
};

TEST_F(BlendKernels, ForcingAKernelTakesWhenTheProcessorHasItAndChangesNothingWhenItHasNot) {
  EXPECT_TRUE(eng::blend_kernel_supported(BlendKernel::Scalar));
  EXPECT_TRUE(eng::blend_kernel_supported(eng::widest_blend_kernel()));
  EXPECT_EQ(eng::blend_kernel(), eng::widest_blend_kernel()) << "the widest kernel is used unless one is forced";
  for (BlendKernel k : kKernels) {
    const BlendKernel before = eng::blend_kernel();
    const bool took = eng::force_blend_kernel(k);
    EXPECT_EQ(took, eng::blend_kernel_supported(k)) << name_of(k);
    EXPECT_EQ(eng::blend_kernel(), took ? k : before) << name_of(k);
  }
}

TEST_F(BlendKernels, EverySpanFromOneToFortyPixelsBlendsAsTheScalarKernelForwardsAndBackwards) {
  // Lengths 1 to 40 take every mix of eights, fours and single pixels. The destination has guard
  // pixels either side that no kernel may touch; the source is exactly the span, so a read past
  // it shows under the address sanitizer.
  constexpr int kGuard = 9;
  constexpr uint32_t kGuardPixel = 0x5A5A5A5A;
  std::mt19937 rng(11);
  for (const SourceCase& c : kSourceCases)
    for (bool reversed : {false, true})
      for (int n = 1; n <= 40; ++n) {
        const std::vector<uint32_t> src = pixels(c.cover, n, rng);
        std::vector<uint32_t> under = pixels(Cover::Mixed, n + 2 * kGuard, rng);
        std::fill_n(under.begin(), kGuard, kGuardPixel);
        std::fill_n(under.end() - kGuard, kGuard, kGuardPixel);
        const uint32_t* from = reversed ? src.data() + n - 1 : src.data();
        const auto draw = [&](BlendKernel k) {
          use(k);
          std::vector<uint32_t> out = under;
          eng::blend_span(c.kind, c.add, reversed, from, out.data() + kGuard, n, c.mod);
          return out;
        };
        std::vector<uint32_t> want = under;
        for (int i = 0; i < n; ++i)
          want[size_t(kGuard + i)] = one_pixel(under[size_t(kGuard + i)], reversed ? src[size_t(n - 1 - i)] : src[size_t(i)],
                                               c.kind, c.mod, c.add);
        const std::vector<uint32_t> scalar = draw(BlendKernel::Scalar);
        ASSERT_EQ(scalar, want) << c.name << ", " << n << " pixels" << (reversed ? ", backwards" : "")
                                << ": the scalar kernel is the one-pixel blend";
        for (BlendKernel k : vector_kernels())
          ASSERT_EQ(draw(k), scalar) << name_of(k) << ", " << c.name << ", " << n << " pixels"
                                     << (reversed ? ", backwards" : "");
      }
}

TEST_F(BlendKernels, AWholeRasterClippedOrFlippedBlendsAsTheScalarKernelThroughItsRuns) {
  // A raster of mixed stretches, drawn through its runs (which leave transparent gaps out and pad
  // some runs with transparent pixels), part of it, clipped at odd columns, and mirrored.
  constexpr int kW = 37, kH = 6, kOutW = 52, kOutH = 12;
  std::mt19937 rng(5);
  std::vector<uint32_t> img;
  for (int y = 0; y < kH; ++y) {
    const std::vector<uint32_t> row = pixels(Cover::Mixed, kW, rng);
    img.insert(img.end(), row.begin(), row.end());
  }
  const eng::Spans spans = eng::make_spans(img.data(), kW, kH, kW * 4);
  const std::vector<uint32_t> under = pixels(Cover::Mixed, kOutW * kOutH, rng);
  struct Place {
    const char* name;
    SDL_Rect s;  // the raster's part drawn
    int dx, dy;
    SDL_Rect a;  // what the clip leaves of its place
  } places[] = {
      {"whole", {0, 0, kW, kH}, 3, 2, {3, 2, kW, kH}},
      {"whole, clipped at odd columns", {0, 0, kW, kH}, 5, 1, {10, 3, 13, 3}},
      {"one column", {0, 0, kW, kH}, 0, 0, {21, 0, 1, kH}},
      {"a part", {5, 1, 20, 4}, 30, 7, {30, 7, 20, 4}},
      {"a part, clipped on both sides", {7, 0, 29, kH}, 11, 4, {14, 4, 19, 5}},
  };
  for (const SourceCase& c : kSourceCases) {
    if (c.cover != Cover::Mixed) continue;  // a raster's runs are what gives the cover here
    for (const Place& p : places)
      for (bool flip : {false, true}) {
        std::vector<uint32_t> want = under;
        for (int y = p.a.y; y < p.a.y + p.a.h; ++y)
          for (int x = p.a.x; x < p.a.x + p.a.w; ++x) {
            const int j = x - p.dx, sx = flip ? p.s.x + p.s.w - 1 - j : p.s.x + j, sy = p.s.y + y - p.dy;
            uint32_t& d = want[size_t(y * kOutW + x)];
            d = one_pixel(d, img[size_t(sy * kW + sx)], c.kind, c.mod, c.add);
          }
        const auto draw = [&](BlendKernel k) {
          use(k);
          std::vector<uint32_t> out = under;
          eng::blend_rows(spans, img.data(), kW * 4, p.s, out.data(), kOutW * 4, p.dx, p.dy, p.a, flip, c.kind, c.add,
                          c.mod);
          return out;
        };
        const std::vector<uint32_t> scalar = draw(BlendKernel::Scalar);
        ASSERT_EQ(scalar, want) << c.name << ", " << p.name << (flip ? ", flipped" : "")
                                << ": the scalar kernel is the one-pixel blend of every pixel";
        for (BlendKernel k : vector_kernels())
          ASSERT_EQ(draw(k), scalar) << name_of(k) << ", " << c.name << ", " << p.name << (flip ? ", flipped" : "");
      }
  }
}

TEST_F(BlendKernels, MaskLayersDrawnTogetherLandTheOnePixelBlendOfEachLayerInTurn) {
  // An outlined text's nine copies: glyph-like masks (empty rows above and below, mixed stretches)
  // at the rim's offsets and then the text's place, overlapping each other, in opaque and
  // translucent colours, clipped at odd columns and rows and reaching past the output's edges.
  constexpr int kOutW = 67, kOutH = 31;
  std::mt19937 rng(23);
  struct Mask {
    int w, h;
    std::vector<uint32_t> img;
    eng::Spans spans;
  };
  const auto mask = [&](int w, int h, int blank_top, int blank_bottom) {
    Mask m{w, h, {}, {}};
    for (int y = 0; y < h; ++y) {
      const bool blank = y < blank_top || y >= h - blank_bottom;
      const std::vector<uint32_t> row = pixels(blank ? Cover::Transparent : Cover::Mixed, w, rng);
      m.img.insert(m.img.end(), row.begin(), row.end());
    }
    m.spans = eng::make_spans(m.img.data(), w, h, w * 4);
    return m;
  };
  const Mask glyphs[] = {mask(13, 19, 4, 3), mask(22, 17, 0, 5), mask(5, 12, 2, 0), mask(40, 9, 1, 1)};
  constexpr int kRing[8][2] = {{-3, 0}, {2, 0}, {0, -2}, {0, 3}, {-2, -2}, {2, -1}, {-1, 2}, {2, 2}};
  struct Look {
    const char* name;
    uint32_t rim, text;
  } looks[] = {
      {"opaque", 0xFF1B130C, 0xFFFFF4E0},
      {"fading", 0x991B130C, 0x99FFF4E0},
      {"nearly gone", 0x031B130C, 0x03FFF4E0},
      {"translucent rim under an opaque text", 0x40FF0000, 0xFF20FF20},
  };
  struct Place {
    const char* name;
    int x, y;
    SDL_Rect a;  // the clip, inside the output
    bool shows;
  } places[] = {
      {"inside", 9, 6, {0, 0, kOutW, kOutH}, true},
      {"clipped at odd columns and rows", 7, 3, {12, 5, 31, 13}, true},
      {"over the left and top edges", -6, -8, {0, 0, kOutW, kOutH}, true},
      {"over the right and bottom edges", 35, 20, {0, 0, kOutW, kOutH}, true},
      {"beside the clip", 9, 6, {0, 0, 4, 3}, false},
  };
  std::vector<BlendKernel> kernels = vector_kernels();
  kernels.insert(kernels.begin(), BlendKernel::Scalar);
  for (const Look& look : looks)
    for (const Place& p : places) {
      // Copy-major, glyph by glyph within a copy, as the renderer lays the copies out.
      std::vector<eng::MaskLayer> layers;
      const auto copy = [&](int ox, int oy, uint32_t argb) {
        int pen = 0;
        for (const Mask& g : glyphs) {
          layers.push_back({&g.spans, g.img.data(), g.w * 4, p.x + ox + pen, p.y + oy, g.w, g.h, argb});
          pen += g.w - 3;  // neighbours overlap
        }
      };
      for (const auto& o : kRing) copy(o[0], o[1], look.rim);
      copy(0, 0, look.text);
      const std::vector<uint32_t> under = pixels(Cover::Mixed, kOutW * kOutH, rng);
      std::vector<uint32_t> want = under;
      for (const eng::MaskLayer& l : layers)
        for (int y = std::max(l.y, p.a.y); y < std::min(l.y + l.h, p.a.y + p.a.h); ++y)
          for (int x = std::max(l.x, p.a.x); x < std::min(l.x + l.w, p.a.x + p.a.w); ++x) {
            uint32_t& d = want[size_t(y * kOutW + x)];
            d = one_pixel(d, l.pixels[size_t((y - l.y) * l.w + (x - l.x))], SourceKind::Mask, l.argb, false);
          }
      ASSERT_EQ(want != under, p.shows) << look.name << ", " << p.name;
      for (BlendKernel k : kernels) {
        use(k);
        std::vector<uint32_t> got = under;
        eng::blend_mask_layers(layers.data(), layers.size(), got.data(), kOutW * 4, p.a);
        ASSERT_EQ(got, want) << name_of(k) << ", " << look.name << ", " << p.name;
      }
    }
}

TEST_F(BlendKernels, APremultipliedFillLandsTheScalarBlendOfItsColourPixelByPixel) {
  struct Fill {
    const char* name;
    uint32_t argb;
    BlendOp op;
  } fills[] = {
      {"opaque", 0xFF2080C0, BlendOp::Over},
      {"translucent", 0x9AF03010, BlendOp::Over},
      {"nearly transparent", 0x01FFFFFF, BlendOp::Over},
      {"transparent", 0x00FF0000, BlendOp::Over},
      {"translucent, added", 0x70A0FF40, BlendOp::Add},
      {"opaque, added", 0xFF402010, BlendOp::Add},
      {"transparent, added", 0x00FFFFFF, BlendOp::Add},
      {"translucent, copied", 0x40102030, BlendOp::Copy},
  };
  constexpr int kOutW = 48, kOutH = 5;
  std::mt19937 rng(3);
  // Every kernel: the AVX2 one fills eight pixels at a time and its last few through a lane mask.
  std::vector<BlendKernel> kernels = vector_kernels();
  kernels.insert(kernels.begin(), BlendKernel::Scalar);
  for (const Fill& f : fills)
    for (int w = 1; w <= 40; ++w)
      for (BlendKernel k : kernels) {
        const std::vector<uint32_t> under = pixels(Cover::Mixed, kOutW * kOutH, rng);
        const SDL_Rect a{w % 7, 1, w, 3};
        std::vector<uint32_t> got = under;
        use(k);
        eng::fill_rows(got.data(), kOutW * 4, a, f.argb, f.op);
        // The same colour as a plain source, blended by the one-pixel kernel row by row.
        use(BlendKernel::Scalar);
        std::vector<uint32_t> want = under;
        const std::vector<uint32_t> colour(size_t(w), f.argb);
        for (int y = a.y; y < a.y + a.h; ++y) {
          uint32_t* row = want.data() + y * kOutW + a.x;
          if (f.op == BlendOp::Copy)
            std::copy(colour.begin(), colour.end(), row);
          else
            eng::blend_span(SourceKind::Plain, f.op == BlendOp::Add, false, colour.data(), row, w, 0xFFFFFFFF);
        }
        ASSERT_EQ(got, want) << name_of(k) << ", " << f.name << ", " << w << " pixels wide";
      }
}

TEST_F(BlendKernels, ARastersRunsCoverEveryCoveredPixelInOrderWithinItsRow) {
  constexpr int kW = 61, kH = 9;
  std::mt19937 rng(17);
  std::vector<uint32_t> img;
  for (int y = 0; y < kH; ++y) {
    const std::vector<uint32_t> row = pixels(y == 0 ? Cover::Transparent : Cover::Mixed, kW, rng);
    img.insert(img.end(), row.begin(), row.end());
  }
  const eng::Spans spans = eng::make_spans(img.data(), kW, kH, kW * 4);
  ASSERT_EQ(spans.rows.size(), size_t(kH + 1));
  EXPECT_EQ(spans.rows[1], spans.rows[0]) << "a transparent row has no runs";
  for (int y = 0; y < kH; ++y) {
    std::vector<bool> in_run(size_t(kW), false);
    int end = 0;
    for (uint32_t k = spans.rows[size_t(y)]; k < spans.rows[size_t(y) + 1]; ++k) {
      const eng::Spans::Run r = spans.runs[k];
      EXPECT_GE(int(r.x), end) << "row " << y << ": runs in order, apart";
      EXPECT_LE(int(r.x) + int(r.n), kW) << "row " << y;
      EXPECT_NE(img[size_t(y * kW + r.x)] >> 24, 0u) << "row " << y << ": a run starts on a covered pixel";
      for (int x = r.x; x < r.x + r.n; ++x) in_run[size_t(x)] = true;
      end = r.x + r.n;
    }
    for (int x = 0; x < kW; ++x) {
      if (img[size_t(y * kW + x)] >> 24) {
        EXPECT_TRUE(in_run[size_t(x)]) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(BlendKernels, TheRendererDrawsTheSameFrameWithEveryKernel) {
  // Tinted, added, flipped, turned and clipped sprites, text in opaque and translucent colours and
  // fills, through the renderer's direct drawing.
  eng::Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/render"});
  const auto frame = [&](BlendKernel k) {
    use(k);
    auto r = eng::Renderer::create_offscreen(160, 120);
    EXPECT_TRUE(r);
    if (!r) return std::vector<uint32_t>{};
    r->begin_frame({0.2f, 0.3f, 0.25f, 1});
    r->fill_rect({5, 5, 90, 40}, {0.9f, 0.2f, 0.4f, 0.6f});
    r->push_clip({3, 0, 141, 117});
    int i = 0;
    for (const char* sprite : {"test/gem", "test/fade", "test/red_blue", "test/grey"})
      for (const eng::SpriteDraw& d : {eng::SpriteDraw{}, eng::SpriteDraw{.tint = {0.7f, 1, 0.4f, 0.8f}, .flip_x = true},
                                       eng::SpriteDraw{.rotation = 33, .additive = true},
                                       eng::SpriteDraw{.tint = {1.4f, 1, 1, 1}, .fill_amount = 0.6f}}) {
        r->draw_sprite(sprite, {float(7 + (i % 6) * 25), float(3 + (i / 6) * 27), 29, 23}, d);
        ++i;
      }
    r->pop_clip();
    r->draw_text("Score 1234", 10, 80, {.size = 20, .color = {1, 1, 1, 1}});
    r->draw_text("+56", 100, 85, {.size = 18, .bold = true, .color = {1, 0.8f, 0.2f, 0.5f}});
    r->end_frame();
    std::vector<uint32_t> px;
    for (int y = 0; y < r->height(); ++y)
      for (int x = 0; x < r->width(); ++x) {
        const eng::Color c = r->read_pixel(x, y);
        const auto b = [](float v) { return uint32_t(v * 255.0f + 0.5f); };
        px.push_back(b(c.a) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b));
      }
    return px;
  };
  const std::vector<uint32_t> scalar = frame(BlendKernel::Scalar);
  ASSERT_EQ(scalar.size(), size_t(160 * 120));
  const uint32_t clear = scalar.back();
  EXPECT_GT(std::count_if(scalar.begin(), scalar.end(), [&](uint32_t p) { return p != clear; }), 4000)
      << "the frame must show its drawing for the comparison to mean anything";
  for (BlendKernel k : vector_kernels()) EXPECT_EQ(frame(k), scalar) << name_of(k);
}

}  // namespace
