// The ranking window drawn headless at the phone shapes it is laid out for, kept as screenshots
// beside the test binary (screenshots/rank_window_*.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "data/userData.h"
#include "online/Rank.h"
#include "platform/app/screen.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "tests/online/rank_world.h"

namespace {

using game::Rank;
using test::RankWorld;

// Builds a cached record the way the window reads it, with the score held as text. The extra field
// joins leader id, age and country with "_", so "1_-3000_KR" is leader 1 in 3000 BC under the
// Korean flag.
Rank::Record rec(const std::string& id, const std::string& score, const std::string& extra) {
  return {{"RotationCount", "1"}, {"RecordId", id}, {"Score", score}, {"ExtraData", extra}};
}

// Allows half a unit on each edge, so a fractional layout position such as x = -0.4 against a
// screen starting at 0 still counts as inside.
bool inside(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

TEST(RankWindowRender, TheWindowFitsAndDrawsOnATallAndAShortPhone) {
  struct Shape {
    int w, h;
  } shapes[] = {{720, 1280}, {720, 1560}, {1080, 1920}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    RankWorld w;
    eng::Screen::set_view(s.w, s.h, {0, 0});
    game::userData::data_outgame["MAPS"] = "0*c.1*c";
    // The rows mix the awkward cases: typed markup, Hangul, a missing country, an unknown leader,
    // a long name and a gap at rank 6.
    Rank::data_total = {{1, rec("Ace", "9000", "1_-3000_KR")},   {2, rec("<b>Bold</b>", "5000", "0_250_US")},
                        {3, rec("김철수", "4000", "2_1900_JP")}, {4, rec("Lone", "2310", "0_-5500")},
                        {5, rec("Ghost", "100", "99_1200_de")}, {7, rec("ABCDEFGHIJKLMNOP", "50", "3_0_FR")}};
    Rank::data_personal = {{"Rank", "4"}, {"RecordId", "Lone"}};
    Rank::Show();
    w.frames(30);

    const eng::Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    const eng::Rect panel = eng::UiSystem::screen_rect(Rank::tr->find("layout"));
    EXPECT_TRUE(inside(panel, screen));
    const eng::Rect view = eng::UiSystem::screen_rect(Rank::tr->find("layout/scrollView/viewport"));
    EXPECT_TRUE(inside(view, panel));
    // Rows are named after their rank, so "1" is the top row.
    const eng::Rect first = eng::UiSystem::screen_rect(Rank::trContent->find("1"));
    EXPECT_TRUE(inside(first, view)) << "the first row shows without scrolling";
    for (const char* label : {"layout/t_rank", "layout/t_score", "layout/nickname", "layout/t_desc"})
      EXPECT_TRUE(inside(eng::UiSystem::screen_rect(Rank::tr->find(label)), panel)) << label;

    auto renderer = eng::Renderer::create_offscreen(s.w, s.h);
    ASSERT_NE(renderer, nullptr);
    eng::Renderer::set_current(renderer.get());
    for (int i = 0; i < 2; ++i) {
      renderer->begin_frame({0.1f, 0.1f, 0.1f, 1});
      eng::UiSystem::render(*renderer);
      renderer->end_frame();
    }
    std::filesystem::create_directories("screenshots");
    const std::string shot = "screenshots/rank_window_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    EXPECT_TRUE(renderer->save_png(shot));
    // The current renderer is a raw pointer to an object this pass owns, so it is cleared before
    // the unique_ptr destroys it.
    eng::Renderer::set_current(nullptr);
    // The view is shared state that outlives this pass; it goes back to 720x1280 for whatever runs
    // next.
    eng::Screen::set_view(720, 1280, {0, 0});
  }
}

}  // namespace
