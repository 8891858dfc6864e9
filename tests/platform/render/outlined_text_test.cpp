// Outlined texts kept as one picture draw the bytes their nine copies draw, and a changed text,
// colour, size or rim never shows an old picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/res/resources.h"

namespace {

using eng::Color;
using eng::Renderer;
using eng::TextStyle;

constexpr int kW = 160, kH = 80;

struct Outlined {
  std::string text;
  TextStyle style;
  Color rim;
  float offset;
  float x, y;
};

// A ground of opaque and translucent colours (the frame's alpha below 255 in places), so every
// blend's destination matters.
void ground(Renderer& r) {
  r.begin_frame({0.2f, 0.3f, 0.4f, 0.5f});
  r.fill_rect({0, 0, 70, 80}, {0.9f, 0.1f, 0.2f, 1});
  r.fill_rect({50, 10, 60, 50}, {0.1f, 0.8f, 0.3f, 0.45f});
  r.fill_rect({100, 0, 60, 40}, {1, 1, 1, 0.2f});
}

// Draws `o` on the ground; `nine` draws it as the nine copies, bypassing any kept picture.
void frame(Renderer& r, const Outlined& o, bool nine, bool clip = false) {
  ground(r);
  if (clip) r.push_clip({30, 20, 50, 25});
  if (nine)
    r.Renderer::draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
  else
    r.draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
  if (clip) r.pop_clip();
  r.end_frame();
}

std::vector<uint32_t> pixels(Renderer& r) {
  std::vector<uint32_t> out;
  out.reserve(size_t(kW) * kH);
  const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color c = r.read_pixel(x, y);
      out.push_back(byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
    }
  return out;
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

std::vector<uint32_t> nine_copies(const Outlined& o, bool clip = false) {
  auto r = Renderer::create_offscreen(kW, kH);
  frame(*r, o, true, clip);
  return pixels(*r);
}

class OutlinedText : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/render"}); }
  void TearDown() override { eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR}); }
};

const Color kRim{0x1B / 255.0f, 0x13 / 255.0f, 0x0C / 255.0f, 1};
const Color kCream{1, 0xF4 / 255.0f, 0xE0 / 255.0f, 1};
const Color kGold{1, 0xC8 / 255.0f, 0x3A / 255.0f, 1};

TEST_F(OutlinedText, AKeptPictureDrawsTheSameBytesAsTheNineCopies) {
  // Digits drawn glyph by glyph and words drawn whole, at whole and fractional places (each gives
  // its own whole-pixel placing of the rim), thin and thick rims, clipped and translucent.
  struct Case {
    Outlined o;
    bool clip;
  };
  const Case cases[] = {
      {{"123.4", {.size = 30, .bold = true, .color = kCream}, kRim, 2.5f, 20, 10}, false},
      {{"123.4", {.size = 30, .bold = true, .color = kCream}, kRim, 2.5f, 20.3f, 10.6f}, false},
      {{"123.4", {.size = 30, .bold = true, .color = kCream}, kRim, 2.5f, 20.5f, 10.5f}, false},
      {{"-57", {.size = 41, .bold = true, .color = kGold}, kRim, 3.5f, 30.75f, 8.25f}, false},
      {{"x2 (9)", {.size = 20, .color = kGold}, {0.9f, 0.9f, 1, 1}, 1, 12.2f, 30.9f}, false},
      {{"Miss", {.size = 28, .bold = true, .color = kCream}, kRim, 2.5f, 40.4f, 20.2f}, false},
      {{"Miss", {.size = 28, .bold = true, .color = kCream}, kRim, 2.5f, 40.4f, 20.2f}, true},
      {{"88", {.size = 30, .bold = true, .color = kCream}, kRim, 2.5f, 25.1f, 12.7f}, true},
      {{"88", {.size = 30, .bold = true, .color = {1, 1, 1, 0.6f}}, {0, 0, 0, 0.6f}, 2.5f, 25.1f, 12.7f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.o.text + " at " + std::to_string(c.o.x) + ", " + std::to_string(c.o.y) +
                 (c.clip ? " clipped" : ""));
    const std::vector<uint32_t> want = nine_copies(c.o, c.clip);
    auto r = Renderer::create_offscreen(kW, kH);
    // The first draw of a key draws the copies, the second makes the picture, the third reuses it.
    for (int i = 0; i < 3; ++i) {
      frame(*r, c.o, false, c.clip);
      EXPECT_EQ(differing(pixels(*r), want), 0) << "draw " << i;
    }
    const bool opaque = c.o.rim.a >= 1 && c.o.style.color.a >= 1;
    EXPECT_EQ(r->stats().outlined_rasters, opaque ? 1 : 0) << "made once, then drawn from the cache";
    EXPECT_EQ(r->stats().cached_outlined, opaque ? 1 : 0);
  }
}

TEST_F(OutlinedText, AFadingTextsCopiesDrawnTogetherLandTheBytesAndCountsOfItsNineTexts) {
  // Translucent colours are never kept as pictures: the copies are blended in one call, which must
  // give what nine draw_text calls give, pixel for pixel, draws and covered area alike.
  struct Case {
    Outlined o;
    bool clip;
  };
  const Color fading_cream{kCream.r, kCream.g, kCream.b, 0.55f}, fading_rim{kRim.r, kRim.g, kRim.b, 0.55f};
  const Case cases[] = {
      {{"123.4", {.size = 30, .bold = true, .color = fading_cream}, fading_rim, 2.5f, 20.3f, 10.6f}, false},
      {{"-57", {.size = 41, .bold = true, .color = fading_cream}, fading_rim, 3.5f, 30.75f, 8.25f}, true},
      {{"9071", {.size = 36, .bold = true, .color = {1, 1, 1, 0.02f}}, {0, 0, 0, 0.02f}, 2.5f, 118.5f, 50.4f}, false},
      {{"88", {.size = 30, .bold = true, .color = kCream}, {0.2f, 0.4f, 1, 0.3f}, 2.5f, -9.6f, -12.2f}, false},
      {{"Miss", {.size = 28, .bold = true, .color = fading_cream}, fading_rim, 2.5f, 40.4f, 20.2f}, false},
      {{"Miss", {.size = 28, .bold = true, .color = fading_cream}, fading_rim, 2.5f, 40.4f, 20.2f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.o.text + " at " + std::to_string(c.o.x) + ", " + std::to_string(c.o.y) +
                 (c.clip ? " clipped" : ""));
    auto nine = Renderer::create_offscreen(kW, kH);
    frame(*nine, c.o, true, c.clip);
    auto together = Renderer::create_offscreen(kW, kH);
    frame(*together, c.o, false, c.clip);
    const std::vector<uint32_t> want = pixels(*nine);
    auto ground_only = Renderer::create_offscreen(kW, kH);
    ground(*ground_only);
    ground_only->end_frame();
    ASSERT_GT(differing(want, pixels(*ground_only)), 0) << "the text must show for the comparison to mean anything";
    EXPECT_EQ(differing(pixels(*together), want), 0);
    EXPECT_EQ(together->stats().draws, nine->stats().draws);
    EXPECT_EQ(together->stats().covered_pixels, nine->stats().covered_pixels);
    EXPECT_EQ(together->stats().outlined_rasters, 0);
  }
}

TEST_F(OutlinedText, AChangedTextColourSizeOrRimDrawsItsOwnPicture) {
  const Outlined base{"123.4", {.size = 30, .bold = true, .color = kCream}, kRim, 2.5f, 20.3f, 10.6f};
  auto changed = [&](auto edit) {
    Outlined o = base;
    edit(o);
    return o;
  };
  const Outlined changes[] = {
      changed([](Outlined& o) { o.text = "123.5"; }),
      changed([](Outlined& o) { o.style.color = kGold; }),
      changed([](Outlined& o) { o.style.size = 31; }),
      changed([](Outlined& o) { o.style.bold = false; }),
      changed([](Outlined& o) { o.rim = {0.2f, 0.1f, 0.5f, 1}; }),
      changed([](Outlined& o) { o.offset = 3.5f; }),
      changed([](Outlined& o) { o.x += 0.5f; }),
  };
  const std::vector<uint32_t> before = nine_copies(base);
  for (const Outlined& o : changes) {
    SCOPED_TRACE(o.text + " size " + std::to_string(o.style.size) + " offset " + std::to_string(o.offset));
    auto r = Renderer::create_offscreen(kW, kH);
    for (int i = 0; i < 3; ++i) frame(*r, base, false);
    const std::vector<uint32_t> want = nine_copies(o);
    ASSERT_GT(differing(want, before), 0) << "the change must show for the comparison to mean anything";
    for (int i = 0; i < 3; ++i) {
      frame(*r, o, false);
      EXPECT_EQ(differing(pixels(*r), want), 0) << "draw " << i;
    }
    EXPECT_EQ(r->stats().outlined_rasters, 2);
    // And the first picture is still the first text's.
    frame(*r, base, false);
    EXPECT_EQ(differing(pixels(*r), before), 0);
  }
}

TEST_F(OutlinedText, PicturesPastTheCapAreEvictedAndAnEvictedTextIsMadeAgainTheSame) {
  auto r = Renderer::create_offscreen(kW, kH);
  const int cap = r->stats().outlined_cache_cap;
  ASSERT_GT(cap, 0);
  EXPECT_GT(r->stats().outlined_cache_cap_bytes, 0u);
  auto number = [](int i) {
    return Outlined{std::to_string(i), {.size = 12, .bold = true, .color = kCream}, kRim, 1.5f, 10, 10};
  };
  const int texts = cap + 40;
  int most = 0;
  for (int i = 0; i < texts; i += 8) {
    ground(*r);
    // Each drawn often enough to be made into a picture and to pay for it.
    for (int k = i; k < std::min(i + 8, texts); ++k)
      for (int draw = 0; draw < 12; ++draw) {
        const Outlined o = number(k);
        r->draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
      }
    r->end_frame();
    most = std::max(most, r->stats().cached_outlined);
    EXPECT_LE(r->stats().outlined_cache_bytes, r->stats().outlined_cache_cap_bytes);
  }
  EXPECT_EQ(r->stats().outlined_rasters, texts);
  EXPECT_EQ(most, cap) << "the cache fills to its cap and no further";
  EXPECT_EQ(r->stats().cached_outlined, cap);

  // The first number left long ago: drawn again it is made again, byte for byte.
  const Outlined first = number(0);
  const std::vector<uint32_t> want = nine_copies(first);
  for (int i = 0; i < 3; ++i) {
    frame(*r, first, false);
    EXPECT_EQ(differing(pixels(*r), want), 0) << "draw " << i;
  }
  EXPECT_EQ(r->stats().outlined_rasters, texts + 1);
  // The newest pictures are still drawn from the cache.
  const Outlined last = number(texts - 1);
  frame(*r, last, false);
  EXPECT_EQ(differing(pixels(*r), nine_copies(last)), 0);
  EXPECT_EQ(r->stats().outlined_rasters, texts + 1);
}

TEST_F(OutlinedText, TextsThatSeldomRepeatStopBeingMadeIntoPicturesAndStillDrawTheSame) {
  auto r = Renderer::create_offscreen(kW, kH);
  auto number = [](int i) {
    return Outlined{std::to_string(i), {.size = 14, .bold = true, .color = kCream}, kRim, 1.5f, 10.4f, 10.6f};
  };
  // A stream of numbers each drawn twice (a picture made on the second draw is never drawn again):
  // the pictures stop while the nine copies still draw every number.
  const int texts = 600;
  for (int i = 0; i < texts; ++i) {
    const Outlined o = number(i);
    ground(*r);
    r->draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
    r->draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
    r->end_frame();
    if (i % 97 == 0) {
      SCOPED_TRACE(o.text);
      ground(*r);
      r->draw_outlined_text(o.text, o.x, o.y, o.style, o.rim, o.offset);
      r->end_frame();
      EXPECT_EQ(differing(pixels(*r), nine_copies(o)), 0);
    }
  }
  const int made = r->stats().outlined_rasters;
  EXPECT_GT(made, 0);
  EXPECT_LT(made, texts / 2) << "made " << made << " pictures for " << texts << " numbers";

  // A text drawn again and again earns its picture back.
  const Outlined again = number(12345);
  for (int i = 0; i < 200; ++i) {
    ground(*r);
    r->draw_outlined_text(again.text, again.x, again.y, again.style, again.rim, again.offset);
    r->end_frame();
  }
  EXPECT_EQ(r->stats().outlined_rasters, made + 1);
  EXPECT_EQ(differing(pixels(*r), nine_copies(again)), 0);
}

}  // namespace
