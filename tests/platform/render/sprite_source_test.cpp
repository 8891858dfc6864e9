// Sprite sizes come from the SVG's header; they must be the sizes SDL_image rasterises at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/sprite_source.h"
#include "platform/res/resources.h"

namespace {

// Compares two sizes for each .svg below the sprite folder: the one find_sprite_source reports and
// the one of the surface IMG_Load produces. The folder is walked at run time, so a newly added
// sprite is covered without touching the test.
TEST(SpriteSource, TheHeaderSizeOfEveryShippedSvgIsTheSizeItRasterisesAt) {
  eng::ensure_image_support();
  const std::filesystem::path root = std::filesystem::path(GAME_ASSETS_DIR) / "sprite";
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".svg") continue;
    // Sprites are looked up by their path below the sprite folder without the extension, so
    // sprite/a/b.svg is asked for as "a/b".
    std::string rel = std::filesystem::relative(entry.path(), root).replace_extension().string();
    const eng::SpriteSource* src = eng::find_sprite_source(rel);
    ASSERT_NE(src, nullptr) << rel;
    SDL_Surface* s = IMG_Load(entry.path().c_str());
    ASSERT_NE(s, nullptr) << rel;
    EXPECT_EQ(src->w, s->w) << rel;
    EXPECT_EQ(src->h, s->h) << rel;
    SDL_FreeSurface(s);
    ++checked;
  }
  // Without a floor on the count, a folder holding no SVGs would pass with nothing compared.
  EXPECT_GT(checked, 10);
}

TEST(SpriteSource, HeadersInOtherUnitsOrOnlyAViewBoxStillGiveTheRasterisedSize) {
  struct Case {
    const char* name;
    const char* header;
  };
  // Each header is only an opening tag; the rect and the closing tag are added when the file is
  // written. No expected numbers are listed, because IMG_Load on the same file supplies them,
  // including whatever 10.5 x 7.2 rounds to.
  const Case cases[] = {
      {"px", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40px" height="20px">)"},
      {"viewbox", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33 17">)"},
      {"fraction", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.5" height="7.2" viewBox="0 0 10.5 7.2">)"},
      {"percent", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 24 12">)"},
      {"single", R"(<svg xmlns='http://www.w3.org/2000/svg' width='12' height='30'>)"},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korveland-svg-header";
  std::filesystem::create_directories(dir / "sprite" / "h");
  const std::vector<std::string> saved = eng::Resources::roots();
  eng::Resources::set_roots({dir.string()});
  eng::ensure_image_support();
  for (const Case& c : cases) {
    const auto file = dir / "sprite" / "h" / (std::string(c.name) + ".svg");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the lookups below read it.
    std::ofstream(file) << c.header << R"(<rect x="0" y="0" width="5" height="5" fill="#f00"/></svg>)";
  }
  eng::Resources::clear_cache();
  for (const Case& c : cases) {
    const auto file = dir / "sprite" / "h" / (std::string(c.name) + ".svg");
    const eng::SpriteSource* src = eng::find_sprite_source(std::string("h/") + c.name);
    ASSERT_NE(src, nullptr) << c.name;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(src->w, s->w) << c.name;
    EXPECT_EQ(src->h, s->h) << c.name;
    SDL_FreeSurface(s);
  }
  std::filesystem::remove_all(dir);
  eng::Resources::set_roots(saved);
}

}  // namespace
