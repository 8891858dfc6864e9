/*
 * Draws small scenes into offscreen renderers and checks the result by single pixels, by the
 * covered share of the frame and by the renderer's own counters. The pixel checks show that a draw
 * is right; the counters show what it cost, such as how many rasters were made and how many
 * entries a cache holds. A scene is drawn between begin_frame (or begin_partial_frame) and
 * end_frame, and its pixels and coverage are read after that. The fixture points the global
 * resource roots at the test sprites and restores them afterwards, so a test may switch roots or
 * clear the resource cache in between. Blending is compared byte for byte with a one-pixel
 * reference written here.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "platform/res/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::Color;
using eng::FillMethod;
using eng::Rect;
using eng::Renderer;
using eng::SpriteDraw;
using eng::TextStyle;

const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Alpha is not compared. The default tolerance of 0.03 allows about seven steps of 255 per
// channel, room for rounding and smoothed edges; tests that need exact bytes compare the channels
// themselves.
bool near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Resource roots are global state, so TearDown puts the game's roots back even when a test has
// pointed them at a temporary folder.
class OffscreenRenderer : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/render"}); }
  void TearDown() override { eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR}); }

  // A helper that returns a value cannot use ASSERT, so a failed creation is recorded and the null
  // pointer still reaches the caller.
  std::unique_ptr<Renderer> make(int w = 200, int h = 200) {
    auto r = Renderer::create_offscreen(w, h);
    EXPECT_NE(r, nullptr);
    return r;
  }
};

// The saved PNG is not only checked for its signature: it is loaded again as a sprite and must
// cover the same share of a frame.
TEST_F(OffscreenRenderer, DrawsAnSvgSpriteAndTextInLatinCyrillicAndHangulToANonBlankPng) {
  auto r = make(320, 240);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->width(), 320);
  EXPECT_EQ(r->height(), 240);
  r->begin_frame(kBlack);
  r->end_frame();
  EXPECT_EQ(r->coverage(), 0.0f) << "a cleared frame is blank";

  r->begin_frame(kBlack);
  r->draw_sprite("test/gem", {10, 10, 64, 64}, {});
  TextStyle style{.size = 24, .color = {1, 1, 1, 1}};
  const char* lines[] = {"Hello", "Привет", "안녕하세요", "漢字かな"};
  // Lines are stacked by line_height, starting below the gem, whose rect ends at y 74, so the
  // texts do not hide the pixel probed at (42, 30).
  float y = 90;
  for (const char* text : lines) {
    EXPECT_TRUE(r->has_glyphs(text, style)) << text;
    const auto size = r->measure_text(text, style);
    EXPECT_GT(size.w, 20) << text;
    EXPECT_GE(size.h, 24) << text;
    r->draw_text(text, 10, y, style);
    y += r->line_height(style);
  }
  r->end_frame();
  EXPECT_TRUE(near(r->read_pixel(42, 30), {0x2a / 255.0f, 0xd4 / 255.0f, 0xe8 / 255.0f, 1}))
      << "the gem's cyan face: " << describe(r->read_pixel(42, 30));
  const float covered = r->coverage();
  EXPECT_GT(covered, 0.05f);

  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The temporary folder later becomes a resource root, and sprites are looked up in its "sprite"
  // folder. That is why the file saved as sprite/shot.png can be drawn as "shot".
  std::filesystem::create_directories(dir.file("sprite"));
  const std::string png = dir.file("sprite/shot.png");
  ASSERT_TRUE(r->save_png(png));
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // The length is passed because `magic` has no terminating zero. A file shorter than eight bytes
  // leaves zeros in it and fails here.
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  {
    test::LogCapture log;
    EXPECT_FALSE(r->save_png(dir.file("no/such/folder/shot.png")));
    EXPECT_TRUE(log.has({"screenshot not written", "no/such/folder/shot.png"})) << log.dump();
  }

  // The PNG, drawn back as a sprite over the whole frame, covers what the original did.
  eng::Resources::set_roots({dir.path()});
  // A new renderer of the same size draws the picture one to one, so its coverage can be compared
  // directly with the original's.
  auto back = make(320, 240);
  back->begin_frame(kBlack);
  back->draw_sprite("shot", {0, 0, 320, 240}, {});
  back->end_frame();
  EXPECT_NEAR(back->coverage(), covered, 0.01f);
  EXPECT_EQ(back->sprite_size("shot").w, 320);
}

// Expected shares are plain geometry on a 200 x 200 frame. A 100 x 100 square is 10,000 of 40,000
// pixels, or 0.25, and a fill scales that: half of it gives 0.125, a quarter 0.0625.
TEST_F(OffscreenRenderer, FillsClipsAndRotationCoverTheExpectedShareOfTheFrame) {
  struct Case {
    const char* name;
    std::function<void(Renderer&)> draw;
    float coverage;
  } cases[] = {
      {"a sprite scaled into a quarter", [](Renderer& r) { r.draw_sprite("test/red_square", {50, 50, 100, 100}, {}); },
       0.25f},
      {"horizontal fill of one half",
       [](Renderer& r) { r.draw_sprite("test/red_square", {0, 0, 100, 100}, {.fill_amount = 0.5f}); }, 0.125f},
      {"vertical fill of a quarter",
       [](Renderer& r) {
         r.draw_sprite("test/red_square", {0, 0, 100, 100}, {.fill_amount = 0.25f, .fill = FillMethod::Vertical});
       },
       0.0625f},
      {"radial fill of a quarter",
       [](Renderer& r) {
         r.draw_sprite("test/red_square", {0, 0, 100, 100}, {.fill_amount = 0.25f, .fill = FillMethod::Radial360});
       },
       0.0625f},
      {"radial fill of three eighths from the left, past a corner",
       [](Renderer& r) {
         // Three eighths is a 135 degree sweep from the middle of the left edge: one full quarter
         // of the square, then half of the next, up to its corner. That is 0.375 of the area, so
         // 0.25 x 0.375 = 0.09375.
         r.draw_sprite("test/red_square", {0, 0, 100, 100},
                       {.fill_amount = 0.375f, .fill = FillMethod::Radial360, .fill_origin = 3});
       },
       0.09375f},
      {"an empty fill draws nothing",
       [](Renderer& r) { r.draw_sprite("test/red_square", {0, 0, 100, 100}, {.fill_amount = 0}); }, 0},
      {"a rotated square keeps its area",
       [](Renderer& r) { r.draw_sprite("test/red_square", {50, 50, 100, 100}, {.rotation = 45}); }, 0.25f},
      {"a plain colour rect",
       [](Renderer& r) { r.fill_rect({0, 0, 200, 50}, kBlue); }, 0.25f},
      {"a sprite without a path is a plain tinted rect with fill",
       [](Renderer& r) { r.draw_sprite("", {0, 0, 100, 100}, {.tint = kRed, .fill_amount = 0.5f}); }, 0.125f},
      {"a clip cuts the sprite",
       [](Renderer& r) {
         r.push_clip({0, 0, 50, 50});
         r.draw_sprite("test/red_square", {0, 0, 200, 200}, {});
         r.pop_clip();
       },
       0.0625f},
      {"nested clips intersect",
       [](Renderer& r) {
         r.push_clip({0, 0, 100, 100});
         r.push_clip({50, 50, 100, 100});
         // The inner clip spans 50 to 150 on both axes but is cut at 100 by the outer one. The 50
         // x 50 left over is 2,500 of 40,000 pixels, the 0.0625 expected below.
         EXPECT_EQ(r.clip(), (Rect{50, 50, 50, 50}));
         r.draw_sprite("test/red_square", {0, 0, 200, 200}, {});
         r.pop_clip();
         r.pop_clip();
       },
       0.0625f},
      {"disjoint clips draw nothing",
       [](Renderer& r) {
         // The two clips share no pixel, so the sprite, text and fill below must all be dropped.
         // An empty intersection must not be taken for "no clip".
         r.push_clip({0, 0, 50, 50});
         r.push_clip({100, 100, 50, 50});
         r.draw_sprite("test/red_square", {0, 0, 200, 200}, {});
         r.draw_text("Hello", 0, 0, {});
         r.fill_rect({0, 0, 200, 200}, kRed);
         r.pop_clip();
         r.pop_clip();
       },
       0},
      {"popping restores the outer clip",
       [](Renderer& r) {
         r.push_clip({0, 0, 100, 200});
         r.push_clip({0, 0, 10, 10});
         r.pop_clip();
         r.fill_rect({0, 0, 200, 200}, kRed);
         r.pop_clip();
       },
       0.5f},
  };
  // One renderer serves all the cases, so each begin_frame has to clear what the case before it
  // drew.
  auto r = make();
  for (auto& c : cases) {
    r->begin_frame(kBlack);
    c.draw(*r);
    r->end_frame();
    EXPECT_NEAR(r->coverage(), c.coverage, 0.01f) << c.name;
    // Every push in a case has its pop, so the clip must be the whole frame again. A leftover clip
    // would also spoil the cases after it.
    EXPECT_EQ(r->clip(), (Rect{0, 0, 200, 200})) << c.name;
  }
}

TEST_F(OffscreenRenderer, FlipFillOriginAndTintLandOnTheRightPixels) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  // `at` and `want` are parallel lists: the pixel at[i] must show want[i]. The sprite is stretched
  // to 200 x 100, so red and blue meet at x 100 and radial fills turn around (100, 50). Fill sides
  // are sides of the screen, not of the picture: filled from the left and flipped, the left half
  // shows blue.
  struct Case {
    const char* name;
    const char* sprite;
    SpriteDraw opts;
    std::vector<std::pair<int, int>> at;
    std::vector<Color> want;
  } cases[] = {
      {"as drawn", "test/red_blue", {}, {{50, 50}, {150, 50}}, {kRed, kBlue}},
      {"flipped", "test/red_blue", {.flip_x = true}, {{50, 50}, {150, 50}}, {kBlue, kRed}},
      {"half filled from the right",
       "test/red_blue",
       {.fill_amount = 0.5f, .fill_origin = 1},
       {{50, 50}, {150, 50}},
       {kBlack, kBlue}},
      {"half filled from the left, flipped",
       "test/red_blue",
       {.fill_amount = 0.5f, .flip_x = true},
       {{50, 50}, {150, 50}},
       {kBlue, kBlack}},
      {"half filled from the bottom",
       "test/red_blue",
       {.fill_amount = 0.5f, .fill = FillMethod::Vertical},
       {{50, 20}, {50, 80}},
       {kBlack, kRed}},
      {"half filled from the top",
       "test/red_blue",
       {.fill_amount = 0.5f, .fill = FillMethod::Vertical, .fill_origin = 1},
       {{50, 20}, {50, 80}},
       {kRed, kBlack}},
      {"a radial quarter from the top covers the top-right",
       "test/red_blue",
       {.fill_amount = 0.25f, .fill = FillMethod::Radial360},
       {{150, 20}, {50, 20}, {150, 80}},
       {kBlue, kBlack, kBlack}},
      {"a radial quarter from the left covers the top-left",
       "test/red_blue",
       {.fill_amount = 0.25f, .fill = FillMethod::Radial360, .fill_origin = 3},
       {{50, 20}, {150, 20}, {50, 80}},
       {kRed, kBlack, kBlack}},
      {"a radial fill keeps its tint",
       "test/red_blue",
       {.tint = {1, 1, 1, 0.5f}, .fill_amount = 0.25f, .fill = FillMethod::Radial360},
       {{150, 20}},
       {{0, 0, 0.5f, 1}}},
      {"half alpha", "test/red_blue", {.tint = {1, 1, 1, 0.5f}}, {{50, 50}}, {{0.5f, 0, 0, 1}}},
      {"a blue tint darkens red", "test/red_blue", {.tint = {0, 0, 1, 1}}, {{50, 50}, {150, 50}}, {kBlack, kBlue}},
      {"a tint above one brightens through an additive pass",
       "test/grey",
       {.tint = {1.5f, 1.5f, 1.5f, 1}},
       {{50, 50}},
       {{0.75f, 0.75f, 0.75f, 1}}},
      {"additive drawing adds to what is below", "test/grey", {.additive = true}, {{50, 50}}, {grey}},
  };
  auto r = make();
  for (auto& c : cases) {
    r->begin_frame(kBlack);
    r->draw_sprite(c.sprite, {0, 0, 200, 100}, c.opts);
    r->end_frame();
    for (size_t i = 0; i < c.at.size(); ++i) {
      const Color got = r->read_pixel(c.at[i].first, c.at[i].second);
      EXPECT_TRUE(near(got, c.want[i])) << c.name << " at " << c.at[i].first << "," << c.at[i].second
                                        << ": got " << describe(got) << ", want " << describe(c.want[i]);
    }
  }
  // Additive really adds: grey over grey is lighter than either.
  r->begin_frame(grey);
  // Grey 0.5 added to grey 0.5 saturates at white. An ordinary blend of the opaque sprite would
  // leave 0.5.
  r->draw_sprite("test/grey", {0, 0, 200, 100}, {.additive = true});
  r->end_frame();
  EXPECT_TRUE(near(r->read_pixel(50, 50), {1, 1, 1, 1})) << describe(r->read_pixel(50, 50));
}

TEST_F(OffscreenRenderer, AFlippedSpriteIsItsMirrorImagePixelForPixelInEveryBlend) {
  // Soft edges, a gradient of every alpha and runs of all lengths, drawn at its own size over a
  // coloured background: the mirrored draw reads its rows backwards and must land the same bytes.
  const Color ground{0.2f, 0.45f, 0.3f, 1};
  struct Case {
    const char* name;
    SpriteDraw opts;
  } cases[] = {
      {"plain", {}},
      {"tinted", {.tint = {0.8f, 0.5f, 1, 0.7f}}},
      {"additive", {.additive = true}},
      {"a tint above one", {.tint = {1.4f, 1.2f, 1, 1}}},
  };
  auto r = make(101, 40);
  // The options come in by value, so setting the flip here leaves the case's own copy unchanged.
  auto frame = [&](SpriteDraw o, bool flip) {
    o.flip_x = flip;
    r->begin_frame(ground);
    r->draw_sprite("test/fade", {0, 0, 101, 40}, o);
    r->end_frame();
    std::vector<Color> px;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 101; ++x) px.push_back(r->read_pixel(x, y));
    return px;
  };
  for (const Case& c : cases) {
    const std::vector<Color> upright = frame(c.opts, false), mirrored = frame(c.opts, true);
    int differing = 0, blended = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 101; ++x) {
        // Column x of the upright draw is compared with column 100 - x of the mirrored one, so
        // column 0 meets column 100 and column 50 meets itself.
        const Color a = upright[size_t(y * 101 + x)], b = mirrored[size_t(y * 101 + (100 - x))];
        // Exact comparison, alpha included: both draws blend the same source pixels over the same
        // ground, so no tolerance is needed.
        if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
        // Counts pixels that differ from the ground, out of 4,040. Without this, a sprite that
        // failed to draw would equal its mirror and pass.
        if (!near(a, ground, 0.01f)) ++blended;
      }
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_GT(blended, 1500) << c.name << ": the sprite must show for the comparison to mean anything";
  }
  // Half alpha over the ground is the mean of the two, whichever way it is read.
  const std::vector<Color> half = frame({.tint = {1, 1, 1, 0.5f}}, false);
  // Index 10 * 101 + 100 is row 10, last column. Green, for example, is the mean of the ground's
  // 0.45 and the sprite's 0.4, so 0.425 is expected.
  const Color right_edge = half[size_t(10 * 101 + 100)];  // the gradient's opaque blue end
  EXPECT_TRUE(near(right_edge, {(0.2f + 0.2f) / 2, (0.45f + 0.4f) / 2, (0.3f + 1) / 2, 1}, 0.02f)) << describe(right_edge);
}

// ARGB8888 pixels of a PNG file, row by row.
std::vector<uint32_t> argb_of(const std::string& file, int& w, int& h) {
  // On a failed load or conversion the result is empty and `w` and `h` keep the caller's values,
  // which is why callers start them at 0 and check sizes.
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return {};
  w = s->w, h = s->h;
  std::vector<uint32_t> px;
  // Rows are reached through the surface's pitch, which may be longer than w * 4; the returned
  // vector is tightly packed, so pixel (x, y) is at y * w + x.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x]);
  SDL_FreeSurface(s);
  return px;
}

// One pixel as the renderer's blends are defined: straight alpha, the tint multiplied in first,
// every product of two bytes divided by 255 and truncated.
uint32_t reference_blend(uint32_t d, uint32_t s, const uint32_t mod[4], bool additive) {
  const auto ch = [](uint32_t p, int shift) { return (p >> shift) & 0xFFu; };
  // `mod` is ordered red, green, blue, alpha, while a pixel holds alpha in its top byte.
  // Truncation matters: alpha 200 with a tint alpha of 128 gives 25,600 / 255, which is 100 and
  // not 100.4.
  uint32_t sa = ch(s, 24) * mod[3] / 255, sr = ch(s, 16) * mod[0] / 255, sg = ch(s, 8) * mod[1] / 255,
           sb = ch(s, 0) * mod[2] / 255;
  // A shortcut that changes no result: with source alpha 0 both formulas below give back `d`.
  if (sa == 0) return d;
  const uint32_t da = ch(d, 24), dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0);
  if (additive) {
    // The sum stops at 255 so it cannot carry into the next channel. Additive drawing leaves the
    // destination's alpha as it was.
    const auto add = [&](uint32_t sc, uint32_t dc) { return std::min<uint32_t>(255, sc * sa / 255 + dc); };
    return da << 24 | add(sr, dr) << 16 | add(sg, dg) << 8 | add(sb, db);
  }
  const uint32_t ia = 255 - sa;
  // The two products are truncated separately, so a blend can lose a step: 100 over 100 at alpha
  // 128 is 50 + 49 = 99. Adding first and dividing once would give 100 and no longer match.
  const auto over = [&](uint32_t sc, uint32_t dc) { return sc * sa / 255 + dc * ia / 255; };
  return (sa + da * ia / 255) << 24 | over(sr, dr) << 16 | over(sg, dg) << 8 | over(sb, db);
}

// The reference is applied to the bare background and to the sprite as decoded from its file, and
// each frame's bytes are then compared with that, for every combination of draw options and clip.
TEST_F(OffscreenRenderer, ABlendedSpriteMatchesTheOnePixelBlendOfEveryPixelWholeClippedAndFlipped) {
  // A picture of seeded runs: transparent gaps, opaque runs and partly covered runs of every
  // length from 1 to 13, in any order, up to both edges. The renderer draws it by its runs, with
  // vector paths, and these must land exactly the bytes the one-pixel blend gives.
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::filesystem::create_directories(dir.file("sprite/test"));
  constexpr int kW = 61, kH = 30;
  std::vector<uint32_t> art;
  {
    // The fixed seed makes the same picture on every run, so a reported pixel can be found again.
    std::mt19937 rng(7);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kW;) {
        // Kind 0 is a gap, 1 an opaque run and 2 a partly covered one. A run that reaches the
        // right edge is cut there, and neighbouring runs of the same kind join into longer ones.
        const int kind = int(rng() % 3), n = 1 + int(rng() % 13);
        for (int i = 0; i < n && x < kW; ++i, ++x) {
          // 1 + rng() % 254 gives 1 to 254, so a partly covered run never holds a clear or an
          // opaque pixel.
          const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
          // Clear pixels get random colours too, so a blend that let them through would leave a
          // visible mark.
          row[x] = a << 24 | (rng() & 0xFFFFFFu);
        }
      }
    }
    ASSERT_EQ(IMG_SavePNG(s, dir.file("sprite/test/runs.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    int w = 0, h = 0;
    // The reference reads the picture back from the file, the same source the renderer loads,
    // rather than relying on the surface it was saved from.
    art = argb_of(dir.file("sprite/test/runs.png"), w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  eng::Resources::set_roots({dir.path()});

  struct Case {
    const char* name;
    SpriteDraw opts;
  } cases[] = {
      {"plain", {}},
      {"tinted", {.tint = {0.8f, 0.5f, 1, 0.7f}}},
      {"additive", {.additive = true}},
      {"tinted and additive", {.tint = {0.3f, 1, 0.6f, 0.9f}, .additive = true}},
      {"flipped", {.flip_x = true}},
      {"tinted and flipped", {.tint = {1, 0.7f, 0.4f, 0.5f}, .flip_x = true}},
      {"additive and flipped", {.flip_x = true, .additive = true}},
  };
  // Clips that cut runs at odd columns, and none.
  const Rect clips[] = {{0, 0, 100, 40}, {10, 0, 33, 40}, {16, 3, 1, 20}, {21, 0, 40, 40}};
  // The ground's alpha is below 1 so that the blend of the destination's alpha is tested as well
  // as its colours.
  const Color ground{0.2f, 0.45f, 0.3f, 0.8f};
  const int ox = 7, oy = 5;  // the sprite's place in the 100 x 40 output
  auto r = make(100, 40);
  // Going through a PNG gives all four channels of the frame as bytes. A failed save or load
  // yields an empty list, which the size checks on the results catch.
  auto shot = [&](const std::string& name) {
    EXPECT_TRUE(r->save_png(dir.file(name)));
    int w = 0, h = 0;
    return argb_of(dir.file(name), w, h);
  };
  // This begins a frame and leaves it open, so the caller can draw on top and must call end_frame
  // itself.
  auto background = [&] {
    r->begin_frame(ground);
    r->fill_rect({0, 0, 30, 40}, {0.9f, 0.1f, 0.6f, 1});
    r->fill_rect({50, 0, 12, 40}, {1, 1, 0.2f, 0.4f});
  };
  background();
  r->end_frame();
  // The background alone is the destination that reference_blend starts from, and also the
  // expected value of every pixel outside the sprite or the clip.
  const std::vector<uint32_t> under = shot("under.png");
  ASSERT_EQ(under.size(), size_t(100 * 40));
  for (const Case& c : cases) {
    // The tint is rounded to a byte, not truncated: 0.5 is 127.5 and becomes 128. Only the
    // products after that are truncated.
    const auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint32_t mod[4] = {byte(c.opts.tint.r), byte(c.opts.tint.g), byte(c.opts.tint.b), byte(c.opts.tint.a)};
    for (const Rect& clip : clips) {
      background();
      r->push_clip(clip);
      r->draw_sprite("test/runs", {float(ox), float(oy), float(kW), float(kH)}, c.opts);
      r->pop_clip();
      r->end_frame();
      const std::vector<uint32_t> got = shot("got.png");
      ASSERT_EQ(got.size(), under.size());
      int wrong = 0, drawn = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
          uint32_t want = under[size_t(y * 100 + x)];
          const int sx = x - ox, sy = y - oy;
          const bool inside = sx >= 0 && sx < kW && sy >= 0 && sy < kH && x >= clip.x && x < clip.x + clip.w &&
                              y >= clip.y && y < clip.y + clip.h;
          if (inside) {
            // A flipped draw reads its row from the far end: with a width of 61, screen column 0
            // of the sprite takes source column 60.
            const uint32_t src = art[size_t(sy * kW + (c.opts.flip_x ? kW - 1 - sx : sx))];
            want = reference_blend(want, src, mod, c.opts.additive);
            if (want != under[size_t(y * 100 + x)]) ++drawn;
          }
          // The counter moves only on a mismatch, because && skips its right side otherwise. The
          // first three are described and the rest only counted, so a broken blend does not flood
          // the log.
          if (got[size_t(y * 100 + x)] != want && wrong++ < 3)
            ADD_FAILURE() << c.name << ", clip x " << clip.x << " w " << clip.w << ": pixel " << x << "," << y
                          << " is " << std::hex << got[size_t(y * 100 + x)] << ", want " << want;
        }
      EXPECT_EQ(wrong, 0) << c.name << ", clip x " << clip.x << " w " << clip.w;
      // The one-column clip leaves 18 sprite pixels, rows 5 to 22, and some of those may be gaps,
      // so its threshold is far lower than that of the wide clips.
      EXPECT_GT(drawn, clip.w >= 30 ? 400 : 5) << c.name << ": the sprite must show for the comparison to mean anything";
    }
  }
}

TEST_F(OffscreenRenderer, DrawsWhollyOutsideTheClipRasteriseNothingAndTheirEdgesStillShow) {
  // A 100 x 100 output; the red square is 40 x 40. What reaches in by a pixel is drawn; what stays
  // out, straight or turned, costs no rasterisation.
  struct Case {
    // Places are chosen around an edge: x -45 plus 40 ends at -5, outside, while -39 plus 40
    // reaches column 0. Turned by 45 degrees the square extends 28.3 pixels from its centre
    // instead of 20, so at x -45, centred on -25, its corner reaches about x 3. At x -70 it stops
    // near -22.
    const char* name;
    Rect at;
    float rotation;
    bool shows;
    std::pair<int, int> probe;  // a pixel it covers when it shows
  } cases[] = {
      {"left of the frame", {-45, 30, 40, 40}, 0, false, {0, 50}},
      {"its last column inside", {-39, 30, 40, 40}, 0, true, {0, 50}},
      {"below the frame", {30, 104, 40, 40}, 0, false, {50, 99}},
      {"its first row inside", {30, 99, 40, 40}, 0, true, {50, 99}},
      {"the same rect turned, its corner reaching in", {-45, 30, 40, 40}, 45, true, {1, 50}},
      {"turned, wholly out", {-70, 30, 40, 40}, 45, false, {0, 50}},
  };
  for (const Case& c : cases) {
    // A new renderer per case starts the counters at zero, and no raster cached by an earlier case
    // can hide a missing one.
    auto r = make(100, 100);
    r->begin_frame(kBlack);
    r->draw_sprite("test/red_square", c.at, {.rotation = c.rotation});
    r->end_frame();
    EXPECT_EQ(r->stats().sprite_rasters > 0, c.shows) << c.name;
    EXPECT_EQ(r->read_pixel(c.probe.first, c.probe.second).r > 0.5f, c.shows) << c.name;
  }
  // Text below or right of a clip rasterises no glyph; text reaching into it draws.
  auto r = make(100, 100);
  const TextStyle style{.size = 20};
  r->begin_frame(kBlack);
  r->push_clip({0, 0, 100, 50});
  // This text starts below the clip's bottom edge at 50; the next one starts to the right of the
  // 100-pixel frame.
  r->draw_text("88", 10, 75, style);
  r->draw_text("88", 130, 10, style);
  r->pop_clip();
  r->end_frame();
  EXPECT_EQ(r->stats().text_rasters, 0);
  EXPECT_EQ(r->coverage(), 0.0f);
  r->begin_frame(kBlack);
  r->push_clip({0, 0, 100, 50});
  // The text starts at y 40, so only its top ten rows fall inside the clip.
  r->draw_text("88", 10, 40, style);
  r->pop_clip();
  r->end_frame();
  EXPECT_GT(r->stats().text_rasters, 0);
  EXPECT_GT(r->coverage(), 0.0f) << "the top of the text shows inside the clip";
}

TEST_F(OffscreenRenderer, EveryDrawCountsItsAreaInsideTheClipAndTheClearCountsNone) {
  // A 100 x 100 output; the clip, when set, is its top half.
  struct Case {
    // Expected areas count only what lies inside the clip: the fill at x -10 keeps 10 of its 20
    // columns, so 10 x 10 = 100, and the sprite at y 30 keeps 20 of its 40 rows above y 50, so 20
    // x 40 = 800. A draw wholly outside adds nothing to either counter.
    const char* name;
    bool fill;  // a plain fill, else the 40 x 40 red square
    Rect at;
    bool clip_top;
    uint64_t draws, pixels;
  } cases[] = {
      {"fill inside", true, {10, 10, 20, 30}, false, 1, 600},
      {"fill half off the left edge", true, {-10, 0, 20, 10}, false, 1, 100},
      {"sprite inside", false, {30, 30, 40, 40}, false, 1, 1600},
      {"sprite cut by the clip", false, {30, 30, 40, 40}, true, 1, 800},
      {"sprite wholly outside", false, {130, 30, 40, 40}, false, 0, 0},
  };
  for (const Case& c : cases) {
    auto r = make(100, 100);
    r->begin_frame(kBlack);
    const eng::RenderStats before = r->stats();
    EXPECT_EQ(before.draws, 0u) << c.name << ": the clear is no draw";
    if (c.clip_top) r->push_clip({0, 0, 100, 50});
    if (c.fill)
      r->fill_rect(c.at, kRed);
    else
      r->draw_sprite("test/red_square", c.at, {});
    if (c.clip_top) r->pop_clip();
    r->end_frame();
    EXPECT_EQ(r->stats().draws, c.draws) << c.name;
    EXPECT_EQ(r->stats().covered_pixels, c.pixels) << c.name;
  }
}

TEST_F(OffscreenRenderer, AMissingOrBrokenSpriteDrawsAPlaceholderAndIsLoggedOncePerPath) {
  test::LogCapture log;
  auto r = make();
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  // Three frames ask for both bad sprites, so the single log line expected for each shows that the
  // failure is remembered and not reported every frame.
  for (int frame = 0; frame < 3; ++frame) {
    r->begin_frame(grey);
    r->draw_sprite("test/nope", {0, 0, 100, 100}, {});
    r->draw_sprite("test/broken", {100, 100, 100, 100}, {});
    r->end_frame();
  }
  EXPECT_EQ(log.count({"sprite missing", "\"test/nope\""}), 1) << log.dump();
  EXPECT_EQ(log.count({"sprite unreadable", "\"test/broken\"", "broken.svg"}), 1) << log.dump();
  // The clear colour is grey, unlike either placeholder colour, so magenta and black cells both
  // count as covered. Two 100 x 100 placeholders are half of the frame.
  EXPECT_NEAR(r->coverage(), 0.5f, 0.01f) << "both placeholders are fully visible";
  // The placeholder mixes magenta and black cells, so either colour is accepted here.
  const Color cell = r->read_pixel(20, 20);
  EXPECT_TRUE(near(cell, {1, 0, 1, 1}) || near(cell, kBlack)) << describe(cell);
  EXPECT_EQ(r->sprite_size("test/nope").w, 0);
  EXPECT_EQ(r->sprite_size("test/red_blue").w, 64);
  EXPECT_EQ(r->sprite_size("test/red_blue").h, 32);
}

TEST_F(OffscreenRenderer, TextIsMeasuredAndRasterisedOnceWhateverItsColour) {
  auto r = make();
  TextStyle white{.size = 20};
  TextStyle red{.size = 20, .color = kRed};
  const auto a = r->measure_text("Score 1200", white);
  const auto b = r->measure_text("Score 1200", red);
  EXPECT_EQ(a.w, b.w);
  // Two calls that differ only in colour count as one measurement, so colour must stay out of what
  // identifies a measured text.
  EXPECT_EQ(r->stats().text_measures, 1);
  EXPECT_EQ(r->stats().text_rasters, 0) << "measuring makes no texture";

  r->begin_frame(kBlack);
  r->draw_text("Score 1200", 0, 0, white);
  r->draw_text("Score 1200", 0, 50, red);
  r->end_frame();
  // White and red come from a single raster: the colour is applied when the text is drawn. Keying
  // the cache by colour would make this 2.
  EXPECT_EQ(r->stats().text_rasters, 1);
  EXPECT_EQ(r->stats().cached_texts, 1);
  EXPECT_EQ(r->measure_text("Score 1200", white).w, a.w);
  EXPECT_EQ(r->stats().text_measures, 1);

  TextStyle bigger{.size = 40};
  EXPECT_GT(r->measure_text("Score 1200", bigger).w, a.w);
  TextStyle bold{.size = 20, .bold = true};
  r->begin_frame(kBlack);
  r->draw_text("Score 1200", 0, 0, bold);
  r->end_frame();
  // Weight changes the letter shapes, so bold needs a raster of its own, unlike a change of
  // colour.
  EXPECT_EQ(r->stats().text_rasters, 2);
  EXPECT_GT(r->line_height(bigger), r->line_height(white));
}

TEST_F(OffscreenRenderer, TextsThatChangeEveryFrameKeepTheTextCacheAtItsCapAndAnEvictedTextDrawsTheSame) {
  auto r = make(300, 60);
  const TextStyle style{.size = 20, .color = {1, 0.9f, 0.6f, 1}};
  // The cap is read from the renderer, so the test still holds when that limit is changed.
  const int cap = r->stats().text_cache_cap;
  ASSERT_GT(cap, 0);
  // Labels with letters in them go through the text cache, a new text every draw.
  const int texts = cap * 3;
  // The highest count seen after any frame. Checking only the final count would miss a cache that
  // outgrew its cap and was trimmed later.
  int most = 0;
  for (int i = 0; i < texts; i += 10) {
    r->begin_frame(kBlack);
    for (int k = i; k < std::min(i + 10, texts); ++k) r->draw_text("Wave " + std::to_string(k) + " hp", 4, 4, style);
    r->end_frame();
    most = std::max(most, r->stats().cached_texts);
  }
  EXPECT_EQ(most, cap) << "the cache fills to its cap and no further";
  EXPECT_EQ(r->stats().cached_texts, cap);
  // Every text was new, so each cost exactly one raster: nothing was wrongly reused and nothing
  // was made twice.
  EXPECT_EQ(r->stats().text_rasters, texts);

  // The first text was evicted long ago: drawn again it is made again, pixel for pixel as a
  // fresh renderer draws it.
  auto draw_first = [&](Renderer& on) {
    on.begin_frame(kBlack);
    on.draw_text("Wave 0 hp", 4, 4, style);
    on.end_frame();
  };
  draw_first(*r);
  EXPECT_EQ(r->stats().text_rasters, texts + 1);
  // Making the first text again pushes another entry out, so the count stays at the cap.
  EXPECT_EQ(r->stats().cached_texts, cap);
  // A renderer with no history gives the picture to compare with, so leftovers from the evicted
  // entries would show as differing pixels.
  auto fresh = make(300, 60);
  draw_first(*fresh);
  int differing = 0, lit = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 300; ++x) {
      const Color a = r->read_pixel(x, y), b = fresh->read_pixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      if (b.r > 0.5f) ++lit;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 50) << "the text must show for the comparison to mean anything";
}

TEST_F(OffscreenRenderer, AMissingFontIsLoggedOnceAndTheDefaultFontDrawsInstead) {
  test::LogCapture log;
  auto r = make();
  TextStyle style{.font = "nope", .size = 20};
  // The unknown font must measure exactly as the default one. Together with the draw below, the
  // missing font is needed more than once, yet only one log line is allowed.
  EXPECT_EQ(r->measure_text("Привет", style).w, r->measure_text("Привет", TextStyle{.size = 20}).w);
  r->begin_frame(kBlack);
  r->draw_text("Привет", 0, 0, style);
  r->end_frame();
  EXPECT_GT(r->coverage(), 0.0f);
  EXPECT_EQ(log.count({"font missing", "\"nope\""}), 1) << log.dump();
}

TEST_F(OffscreenRenderer, AFontAliasStandsForTheDefaultFontInItsWeightWithoutAnError) {
  test::LogCapture log;
  auto r = make();
  const std::string text = "Hold 123";
  const int regular = r->measure_text(text, TextStyle{.size = 30}).w;
  const int bold = r->measure_text(text, TextStyle{.size = 30, .bold = true}).w;
  ASSERT_NE(regular, bold) << "the weights must differ for this check to mean anything";
  EXPECT_EQ(r->measure_text(text, TextStyle{.font = "plain", .size = 30}).w, regular);
  // The style does not ask for bold; the weight comes from the alias itself.
  EXPECT_EQ(r->measure_text(text, TextStyle{.font = "heavy", .size = 30}).w, bold);
  EXPECT_EQ(log.count({"font missing"}), 0) << log.dump();
}

TEST_F(OffscreenRenderer, SvgSpritesAreRasterisedOnceAtEachDrawnSize) {
  auto r = make(400, 400);
  auto frame = [&](std::initializer_list<float> sides) {
    r->begin_frame(kBlack);
    for (float side : sides) r->draw_sprite("test/red_square", {0, 0, side, side}, {});
    r->end_frame();
  };
  frame({100});
  // 100.4 rounds to 100 pixels, so this frame must find the raster made by the frame before.
  frame({100.4f});
  EXPECT_EQ(r->stats().sprite_rasters, 1) << "the same whole-pixel size reuses its raster";
  // A still screen showing the sprite at two sizes keeps both rasters, frame after frame.
  for (int i = 0; i < 10; ++i) frame({100, 300});
  // The sizes are 100 and 300. The first was already there from the frames above, so twenty more
  // draws add only one raster.
  EXPECT_EQ(r->stats().sprite_rasters, 2);
  EXPECT_EQ(r->stats().cached_sprites, 2);
  // A new root set drops what was resolved, so files are looked up again.
  eng::Resources::clear_cache();
  frame({100});
  // The size is unchanged, so the extra raster can only come from the cleared cache.
  EXPECT_EQ(r->stats().sprite_rasters, 3);
}

TEST_F(OffscreenRenderer, ASpriteDrawnEveryFrameKeepsItsRasterWhileLargeNewSizesPushOlderOnesOut) {
  auto r = make(400, 400);
  // Every other frame a new size of 2,100 px a side (17.6 MB): the sprite cache's 128 MB hold a
  // few, so older ones go while the small one, drawn every frame, stays.
  int big = 0;
  // Big sizes appear on even frames only, so the sprite is not treated as one that resizes every
  // frame and each big size gets its own exact raster. Twelve of them come to about 212 MB, well
  // past what the cache holds.
  for (int i = 0; i < 24; ++i) {
    r->begin_frame(kBlack);
    if (i % 2 == 0) {
      const float side = 2100.0f + static_cast<float>(big++);
      r->draw_sprite("test/red_square", {-1000, -1000, side, side}, {});
    }
    // Drawing the small size in every frame keeps it recently used, which is what should save it
    // from eviction.
    r->draw_sprite("test/red_square", {300, 300, 50, 50}, {});
    r->end_frame();
  }
  EXPECT_EQ(r->stats().sprite_rasters, 1 + big) << "the small size is never rasterised again";
  EXPECT_LT(r->stats().cached_sprites, big) << "the large sizes did push each other out";
  EXPECT_GT(r->read_pixel(325, 325).r, 0.9f);
  // A big square would cover this pixel, since it starts at -1000 and ends beyond the 400-pixel
  // frame. The last frame has an odd index and draws none.
  EXPECT_LT(r->read_pixel(50, 50).r, 0.1f) << "the last frame drew only the small one";
  // A size pushed out draws right when it comes back.
  r->begin_frame(kBlack);
  r->draw_sprite("test/red_square", {-1000, -1000, 2100, 2100}, {});
  r->end_frame();
  // The 2,100-pixel size was the first one made and has been pushed out, so it costs one more
  // raster: the small one, `big` large ones and this.
  EXPECT_EQ(r->stats().sprite_rasters, 2 + big);
  EXPECT_GT(r->read_pixel(200, 200).r, 0.9f);
  EXPECT_LT(r->read_pixel(200, 200).g, 0.1f);
}

TEST_F(OffscreenRenderer, ASpriteThatResizesEveryFrameTakesSizeStepsInsteadOfARasterAFrame) {
  auto r = make(400, 400);
  // The side grows by one pixel a frame, from 100 to 139. An exact raster for each would cost 40.
  for (int i = 0; i < 40; ++i) {
    r->begin_frame(kBlack);
    r->draw_sprite("test/red_square", {0, 0, 100.0f + i, 100.0f + i}, {});
    r->end_frame();
  }
  // A few exact rasters before the resizing shows, then one raster per size step (100..139 spans
  // four steps of 8 pixels).
  EXPECT_LE(r->stats().sprite_rasters, 10);
  // Scaled from its step, it still fills its drawn rect.
  EXPECT_GT(r->read_pixel(137, 137).r, 0.9f);
  // The last square ends at 139, so a raster from a larger size step that was not scaled down
  // would spill over this pixel.
  EXPECT_LT(r->read_pixel(141, 141).r, 0.1f);
}

TEST_F(OffscreenRenderer, ACrowdOfOneSpriteAtManyNewSizesInOneFrameRasterisesAFewAndDrawsThemAll) {
  auto r = make(400, 400);
  r->begin_frame(kBlack);
  // Twenty sizes from 30 to 49 pixels, in a 5 x 4 grid.
  for (int i = 0; i < 20; ++i)
    r->draw_sprite("test/red_square", {float(i % 5) * 80, float(i / 5) * 80, 30.0f + i, 30.0f + i}, {});
  // All twenty sizes fall within one frame, so the switch to size steps cannot wait for the next
  // frame to notice them.
  r->end_frame();
  // A few exact rasters, then the rest stretched from their size steps (30..49 spans five steps
  // of 4 pixels): fewer than one rasterisation per size.
  EXPECT_LE(r->stats().sprite_rasters, 9);
  for (int i = 0; i < 20; ++i) {
    // Cells are 80 pixels apart and the largest square is 49, so the probe two pixels past a
    // corner lies in an empty gap and not in a neighbour.
    const int x = (i % 5) * 80, y = (i / 5) * 80, side = 30 + i;
    EXPECT_GT(r->read_pixel(x + side / 2, y + side / 2).r, 0.9f) << "square " << i;
    // The centre alone would pass even if a stretched raster came out too small, so a pixel near
    // the far corner is checked as well.
    EXPECT_GT(r->read_pixel(x + side - 2, y + side - 2).r, 0.9f) << "square " << i << " fills its rect";
    EXPECT_LT(r->read_pixel(x + side + 2, y + side + 2).r, 0.1f) << "square " << i << " stays in its rect";
  }
}

TEST_F(OffscreenRenderer, APartialFrameRedrawsItsDamageAndKeepsTheRest) {
  auto r = make(100, 100);
  r->begin_frame(kBlack);
  r->fill_rect({0, 0, 100, 100}, {1, 0, 0, 1});
  r->end_frame();
  // The damage covers columns and rows 10 to 29. The clear must keep to it too, or the red outside
  // would turn black.
  r->begin_partial_frame(kBlack, {10, 10, 20, 20});
  r->fill_rect({0, 0, 100, 100}, {0, 0, 1, 1});  // clipped to the damage
  r->end_frame();
  EXPECT_GT(r->read_pixel(15, 15).b, 0.9f);
  EXPECT_GT(r->read_pixel(50, 50).r, 0.9f) << "outside the damage the last frame stays";
  // Columns 9 and 30 lie just outside the damage on either side, so an edge that is off by one
  // pixel shows here.
  EXPECT_GT(r->read_pixel(9, 15).r, 0.9f);
  EXPECT_GT(r->read_pixel(30, 15).r, 0.9f);
}

// set_current takes a plain pointer and ownership stays with the unique_ptr. Destroying the
// renderer must reset current(), or later callers would get a dangling pointer.
TEST(RendererCurrent, IsWhatWasSetAndClearsWhenThatRendererGoes) {
  auto r = Renderer::create_offscreen(8, 8);
  ASSERT_TRUE(r);
  Renderer::set_current(r.get());
  EXPECT_EQ(Renderer::current(), r.get());
  r.reset();
  EXPECT_EQ(Renderer::current(), nullptr);
  // A frame with no width is refused with a null pointer, so callers have to check what
  // create_offscreen returns.
  EXPECT_EQ(Renderer::create_offscreen(0, 10), nullptr);
}

}  // namespace

namespace {

// A kept draw answers from its keep only while the entry it names is cached: pushed out by large
// new sizes, dropped with the sprite roots, or asked at another size or for another path, the
// sprite is found (and rasterised) again and draws what it shows.
TEST_F(OffscreenRenderer, AKeptSpriteDrawIsFoundAgainOnceItsRasterLeftTheCache) {
  auto r = make(400, 400);
  eng::SpriteKeep keep, turn_keep;
  const std::string square = "test/red_square", split = "test/red_blue";
  // Turned and upright draws use separate keeps, so neither replaces what the other remembers.
  // Each call is a whole frame holding just this sprite.
  const auto draw = [&](const std::string& sprite, float side, float rotation = 0) {
    r->begin_frame(kBlack);
    r->draw_sprite(sprite, {100, 100, side, side}, {.rotation = rotation}, rotation != 0 ? turn_keep : keep);
    r->end_frame();
  };
  draw(square, 80);
  draw(square, 80);
  // The second draw asks for the same path and size, so it costs no new raster.
  EXPECT_EQ(r->stats().sprite_rasters, 1);
  EXPECT_TRUE(near(r->read_pixel(140, 140), kRed));

  // Eight sizes of 2,100 px a side (17.6 MB each), every other frame so none counts as resizing,
  // fill the 128 MB sprite cache past the kept one.
  for (int i = 0; i < 16; ++i) {
    r->begin_frame(kBlack);
    const float side = 2100.0f + float(i);
    if (i % 2 == 0) r->draw_sprite(square, {-1000, -1000, side, side}, {});
    r->end_frame();
  }
  // The counter is read after the large sizes are made, so the check below sees only what the kept
  // draw itself costs.
  const int before = r->stats().sprite_rasters;
  draw(square, 80);
  EXPECT_EQ(r->stats().sprite_rasters, before + 1) << "the kept raster was pushed out: made again";
  EXPECT_TRUE(near(r->read_pixel(140, 140), kRed)) << describe(r->read_pixel(140, 140));
  // The small square begins at 100, while a large raster drawn by mistake in its place could reach
  // this pixel.
  EXPECT_TRUE(near(r->read_pixel(60, 60), kBlack)) << "only the small square is drawn";

  // Another path through the same keep: red on the left, blue on the right.
  draw(split, 80);
  // The sprite spans 100 to 180, so x 170 is in its blue half. A keep that ignored the changed
  // path would still draw red here.
  EXPECT_TRUE(near(r->read_pixel(170, 140), kBlue)) << describe(r->read_pixel(170, 140));
  // Another size through the same keep.
  draw(split, 120);
  // x 210 lies beyond the old 80-pixel draw, which ended at 180, so blue here shows that the new
  // size was used.
  EXPECT_TRUE(near(r->read_pixel(210, 140), kBlue)) << describe(r->read_pixel(210, 140));

  // A turn kept, then the roots dropped: every raster is made again, the turn too.
  draw(square, 80, 45);
  draw(square, 80, 45);
  const int turned = r->stats().sprite_rasters;
  EXPECT_TRUE(near(r->read_pixel(140, 140), kRed));
  // The turned square's tips lie straight above, below and beside its centre at (140, 140), 56.6
  // pixels away. (103, 103) is about 52 pixels off along the diagonal, where the side is only 40
  // away, so it is empty.
  EXPECT_TRUE(near(r->read_pixel(103, 103), kBlack)) << "turned, the corner is empty";
  eng::Resources::clear_cache();
  draw(square, 80, 45);
  // A turned draw needs two rasters, the upright picture and the turned copy made from it.
  // Clearing the cache drops both, although the keep still names the old one.
  EXPECT_EQ(r->stats().sprite_rasters, turned + 2) << "the upright raster and its turn, made again";
  EXPECT_TRUE(near(r->read_pixel(140, 140), kRed));
}

}  // namespace

namespace {

// One open face serves every size: texts and glyph texts asked for in turn at different sizes
// each measure and draw at their own size, the same every time they come back.
TEST_F(OffscreenRenderer, TextsInTurnAtDifferentSizesEachTakeTheirOwnSize) {
  auto r = make(400, 200);
  struct Draw {
    std::string text;
    int size;
    bool bold;
  };
  // A glyph text (digits only) and a whole text, regular and bold, at sizes asked in turn.
  const Draw draws[] = {{"12345", 20, false}, {"12345", 40, false}, {"Score", 20, true},
                        {"Score", 40, true},  {"Score", 20, false}, {"12345", 20, true}};
  // Returns the covered share of the frame as a compact measure of the drawn text. White on black
  // keeps the counting independent of colour.
  const auto pixels_of = [&](const Draw& d) {
    r->begin_frame(kBlack);
    r->draw_text(d.text, 10, 10, {.size = d.size, .bold = d.bold, .color = {1, 1, 1, 1}});
    r->end_frame();
    return r->coverage();
  };
  std::vector<int> widths, heights;
  std::vector<float> covered;
  // Both rounds append to the same lists, so the second result of draw i sits at i + n.
  for (int round = 0; round < 2; ++round)
    for (const Draw& d : draws) {
      const eng::TextSize s = r->measure_text(d.text, {.size = d.size, .bold = d.bold});
      widths.push_back(s.w);
      heights.push_back(r->line_height({.size = d.size, .bold = d.bold}));
      covered.push_back(pixels_of(d));
    }
  const size_t n = std::size(draws);
  for (size_t i = 0; i < n; ++i) {
    // The second round follows a draw of another size, so equal values mean the size was set again
    // and not inherited.
    EXPECT_EQ(widths[i], widths[i + n]) << draws[i].text << " at " << draws[i].size;
    EXPECT_EQ(heights[i], heights[i + n]) << draws[i].text << " at " << draws[i].size;
    EXPECT_EQ(covered[i], covered[i + n]) << draws[i].text << " at " << draws[i].size;
    EXPECT_GT(covered[i], 0.0f) << draws[i].text << " at " << draws[i].size;
  }
  // Twice the size is about twice as wide and high, and covers about four times the pixels.
  for (auto [small, large] : {std::pair{0, 1}, std::pair{2, 3}}) {
    EXPECT_NEAR(double(widths[large]) / widths[small], 2.0, 0.25) << draws[small].text;
    EXPECT_NEAR(double(heights[large]) / heights[small], 2.0, 0.25) << draws[small].text;
    // Doubling both width and height gives four times the area. The margin is wide because hinting
    // and smoothed edges weigh more on small letters.
    EXPECT_NEAR(covered[large] / covered[small], 4.0, 1.2) << draws[small].text;
  }
  // Entries 2 and 4 are the same word at size 20, differing only in weight.
  EXPECT_NE(widths[2], widths[4]) << "bold and regular are their own faces";
}

}  // namespace
