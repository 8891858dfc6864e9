// Texts the style's font lacks letters of are drawn with the fallback face, and still measure as drawn.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"

namespace {

using eng::Color;
using eng::TextStyle;
using nlohmann::json;

constexpr std::array<const char*, 10> kLanguages = {"en", "kr", "jp", "hk", "pt", "es", "pl", "de", "fr", "ru"};

struct Text {
  std::string where, text;
};

void collect(const json& j, const std::string& key, const std::string& where, std::vector<Text>& out) {
  if (j.is_object()) {
    for (const auto& [k, v] : j.items()) collect(v, k, where + "/" + k, out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) collect(j[i], key, where + "/" + std::to_string(i), out);
  } else if (j.is_string()) {
    for (const char* lang : kLanguages)
      if (key.size() > 3 && key.ends_with(std::string("_") + lang)) out.push_back({where, j.get<std::string>()});
  }
}

// Every text of every shipped language in the game's tables.
std::vector<Text> shipped_texts() {
  std::vector<Text> out;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_ASSETS_DIR) + "/tables")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    collect(json::parse(in), "", entry.path().filename().string(), out);
  }
  return out;
}


class FontFallback : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR}); }
};

TEST_F(FontFallback, EveryCodePointOfEveryShippedTextIsProvidedByTheFaceItIsDrawnWith) {
  ASSERT_FALSE(eng::default_font_file(false).empty());
  ASSERT_FALSE(eng::fallback_font_file(false).empty());
  auto r = eng::Renderer::create_offscreen(64, 64);
  ASSERT_TRUE(r);
  const std::vector<Text> texts = shipped_texts();
  ASSERT_GT(texts.size(), 1000u);
  // The default face in both weights and the game's own font names, which alias to them.
  const TextStyle styles[] = {{.size = 24},
                              {.size = 24, .bold = true},
                              {.font = "_font/Maplestory", .size = 30},
                              {.font = "_font/Pangolin-Regular", .size = 18}};
  std::vector<eng::FontRun> runs;
  for (const TextStyle& style : styles) {
    int fell_back = 0;
    std::vector<std::string> missing;
    for (const Text& t : texts) {
      if (!r->has_glyphs(t.text, style)) missing.push_back(t.where + " \"" + t.text + "\"");
      eng::font_runs(style.font, style.size, style.bold, t.text, runs);
      const eng::FontAt primary = eng::open_font(style.font, style.size, style.bold);
      for (const eng::FontRun& run : runs) fell_back += run.font.face != primary.face;
    }
    EXPECT_TRUE(missing.empty()) << style.font << (style.bold ? " bold" : "") << ": " << missing.size()
                                 << " texts with letters no face draws, first " << missing.front();
    // The tables hold Polish letters the default face lacks, so the fallback is what passes them.
    EXPECT_GT(fell_back, 10) << style.font;
  }
}

// The mask a text draws, as on/off per pixel in a w x h box at (x, y).
std::vector<bool> drawn(eng::Renderer& r, const std::string& text, int size, int w, int h) {
  r.begin_frame({0, 0, 0, 1});
  r.draw_text(text, 4, 4, {.size = size, .color = {1, 1, 1, 1}});
  r.end_frame();
  std::vector<bool> on;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) on.push_back(r.read_pixel(x, y).r > 0.3f);
  return on;
}

TEST_F(FontFallback, PolishLettersDrawAsLettersNotAsTheMissingGlyphBox) {
  auto r = eng::Renderer::create_offscreen(120, 120);
  ASSERT_TRUE(r);
  // U+10FFFD is in no face: what the default face draws for it is its missing-glyph box.
  const std::vector<bool> box = drawn(*r, "\U0010FFFD", 64, 120, 120);
  ASSERT_GT(std::count(box.begin(), box.end(), true), 50) << "the box draws";
  for (const char* letter : {"ł", "ę", "ć", "ż", "Ł", "Ż"}) {
    const std::vector<bool> got = drawn(*r, letter, 64, 120, 120);
    const auto lit = std::count(got.begin(), got.end(), true);
    EXPECT_GT(lit, 50) << letter;
    EXPECT_NE(got, box) << letter << " draws as the missing-glyph box";
  }
}

TEST_F(FontFallback, WordsTheDefaultFaceLacksAreOneFallbackRunAndMeasureAsTheyDraw) {
  struct Case {
    const char* text;
    std::vector<bool> fallback;  // per run, in order
  };
  const Case cases[] = {
      {"Żołnierze", {true}},
      {"Narzędzia kamienne", {true, false}},
      {"Atak: Łowiectwo 3", {false, true, false}},
      {"Steinwerkzeuge Äxte", {false}},  // the default face has these: one run, as before
      {"Каменные орудия", {false}},
  };
  auto r = eng::Renderer::create_offscreen(600, 80);
  ASSERT_TRUE(r);
  const TextStyle style{.size = 28, .color = {1, 1, 1, 1}};
  const eng::FontAt primary = eng::open_font("", 28, false);
  std::vector<eng::FontRun> runs;
  for (const Case& c : cases) {
    eng::font_runs("", 28, false, c.text, runs);
    std::vector<bool> fell_back;
    for (const eng::FontRun& run : runs) fell_back.push_back(run.font.face != primary.face);
    EXPECT_EQ(fell_back, c.fallback) << c.text;
    EXPECT_TRUE(r->has_glyphs(c.text, style)) << c.text;

    // The height is the default face's, so a line of mixed texts stays level, and every lit
    // pixel lies inside the measured box.
    const eng::TextSize size = r->measure_text(c.text, style);
    EXPECT_EQ(size.h, primary.height()) << c.text;
    r->begin_frame({0, 0, 0, 1});
    r->draw_text(c.text, 10, 10, style);
    r->end_frame();
    int right = -1, bottom = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 600; ++x)
        if (r->read_pixel(x, y).r > 0.3f) right = std::max(right, x), bottom = std::max(bottom, y);
    EXPECT_GT(right, 10 + size.w * 3 / 4) << c.text << ": the drawing fills its measured width";
    EXPECT_LE(right, 10 + size.w + 1) << c.text;
    EXPECT_LT(bottom, 10 + size.h) << c.text;
  }
}

}  // namespace
