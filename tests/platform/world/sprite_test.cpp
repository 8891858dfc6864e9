/*
 * Tests how world sprites turn into draw calls and pixels. Each test builds a WorldScene, adds
 * sprites and calls the static eng::World::render, mostly into a RecordingRenderer, so order,
 * rectangles, flips and clips can be read back as data. The last two tests draw into an offscreen
 * renderer instead and compare pixels within a tolerance. A camera has to exist before render or
 * nothing is drawn, and sprites that share a scene accumulate, so the table-driven tests over
 * recorded draws destroy each sprite before the next case.
 */
#include "platform/world/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "tests/platform/world/world_scene.h"
#include "tests/support/recording_renderer.h"

namespace {

using eng::Rect;
using eng::SpriteRenderer;
using eng::Vec2;
using test::RecordingRenderer;

// The sprite key is "test/" plus the object's name, so a recorded draw can be traced back to the
// object that made it; drawn() relies on this prefix. The order goes on the game object, not on
// the component.
SpriteRenderer* sprite(test::WorldScene& w, const char* name, Vec2 at, int order = 0) {
  auto* o = w.object(name, at);
  o->sorting_order = order;
  auto* s = o->add_component<SpriteRenderer>();
  s->set_sprite(std::string("test/") + name);
  return s;
}

// Cuts the five characters of "test/" from each recorded key: "test/a" becomes "a". A key shorter
// than five characters would make substr throw, so use it only with sprites named through
// sprite().
std::vector<std::string> drawn(RecordingRenderer& r) {
  std::vector<std::string> out;
  for (const auto& op : r.of(RecordingRenderer::Kind::Sprite)) out.push_back(op.text.substr(5));
  return out;
}

// Each call starts with an empty recorder, so the result holds the draws of this one render and
// none from earlier ones.
std::vector<std::string> render(test::WorldScene& w) {
  RecordingRenderer r;
  r.begin_frame({});
  eng::World::render(r);
  return drawn(r);
}

TEST(WorldSprites, DrawBySortingOrderThenCreationOrderAndFollowOrderChangesEachFrame) {
  test::WorldScene w;
  w.camera();
  // a and c share order 5, and a was created first, so it must come out first; b and d are created
  // out of order to show that sorting moves them.
  auto* a = sprite(w, "a", {0, 0}, 5);
  sprite(w, "b", {0, 0}, 1);
  sprite(w, "c", {0, 0}, 5);
  auto* d = sprite(w, "d", {0, 0}, -2);
  EXPECT_EQ(render(w), (std::vector<std::string>{"d", "b", "a", "c"}));

  a->game_object().sorting_order = 0;  // depth by y, as the battle does every frame
  d->game_object().sorting_order = 9;
  EXPECT_EQ(render(w), (std::vector<std::string>{"a", "b", "c", "d"}));

  // One sprite leaves by being disabled and the other by destroying its object. The scene is
  // stepped before the next render, so the test speaks only of the state after a frame.
  d->set_enabled(false);
  w.scene.destroy(&a->game_object());
  w.frame();
  EXPECT_EQ(render(w), (std::vector<std::string>{"b", "c"}));
}

TEST(WorldSprites, PlaceTheirRectFromPositionSizePivotAndScale) {
  test::WorldScene w;  // 720 x 1280 view, half-height 5: 128 pixels a unit, (0, 0) at (360, 640)
  w.camera();
  struct Case {
    const char* what;
    Vec2 at, size, pivot, scale;
    Rect px;
  };
  // First case: (1, 2) lands at pixel (360 + 128, 640 - 256) = (488, 384), and a centred 128-pixel
  // square starts 64 less each way, at (424, 320). With pivot y 0 the position is the bottom edge,
  // so the top is 384 - 128 = 256. The mirrored case has its pivot on the left edge, and scale -1
  // makes it extend left from 360, to 232, with a width that stays positive.
  const Case cases[] = {
      {"centred", {1, 2}, {1, 1}, {0.5f, 0.5f}, {1, 1}, {424, 320, 128, 128}},
      {"feet pivot", {1, 2}, {1, 1}, {0.5f, 0}, {1, 1}, {424, 256, 128, 128}},
      {"scaled twice", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {2, 2}, {232, 576, 256, 128}},
      {"mirrored keeps its pivot", {0, 0}, {1, 1}, {0, 0}, {-1, 1}, {232, 512, 128, 128}},
  };
  for (const Case& c : cases) {
    auto* s = sprite(w, "x", c.at);
    s->size = c.size;
    s->pivot = c.pivot;
    s->game_object().transform().scale = c.scale;
    RecordingRenderer r;
    eng::World::render(r);
    auto ops = r.of(RecordingRenderer::Kind::Sprite);
    ASSERT_EQ(ops.size(), 1u) << c.what;
    EXPECT_EQ(ops[0].px, c.px) << c.what << ": " << ops[0].px.x << "," << ops[0].px.y << " " << ops[0].px.w << "x"
                               << ops[0].px.h;
    // Without this the next case would record two sprites and fail the count of one.
    w.scene.destroy(&s->game_object());
    w.frame();
  }
}

// A vertical flip equals a horizontal mirror plus a half turn, so the renderer needs only flip_x
// and a rotation. The mirror is on when an odd number of flip_x, flip_y and a negative x scale
// apply; the rotation is 180 exactly when flip_y is set. So flip_x with scale -1 cancels out, and
// both flips together leave a pure half turn.
TEST(WorldSprites, FlipsAndNegativeScalesBecomeMirrorsAndHalfTurns) {
  test::WorldScene w;
  w.camera();
  struct Case {
    bool flip_x, flip_y;
    float scale_x;
    bool want_mirror;
    float want_rotation;
  };
  const Case cases[] = {
      {false, false, 1, false, 0},  {true, false, 1, true, 0},  {false, false, -1, true, 0},
      {true, false, -1, false, 0},  {false, true, 1, true, 180}, {true, true, 1, false, 180},
  };
  for (const Case& c : cases) {
    auto* s = sprite(w, "x", {0, 0});
    s->flip_x = c.flip_x;
    s->flip_y = c.flip_y;
    s->game_object().transform().scale = {c.scale_x, 1};
    RecordingRenderer r;
    eng::World::render(r);
    auto ops = r.of(RecordingRenderer::Kind::Sprite);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].sprite.flip_x, c.want_mirror) << c.flip_x << c.flip_y << c.scale_x;
    EXPECT_EQ(ops[0].sprite.rotation, c.want_rotation) << c.flip_x << c.flip_y << c.scale_x;
    w.scene.destroy(&s->game_object());
    w.frame();
  }
}

TEST(WorldSprites, OutsideTheCameraViewAreCulledAndInsideDrawClippedToTheViewport) {
  test::WorldScene w;
  // The viewport is 720 x 640 pixels, so the half-width is 5 * 720 / 640 = 5.625 units and the
  // view spans x 4.375 to 15.625. "far" at 0 lies well outside. "edge" is centred at 16.075 and,
  // being half a unit wide on each side, starts at 15.575, just inside.
  eng::Camera* cam = w.camera(5, {10, 0});
  cam->viewport = {0, 0.25f, 1, 0.5f};  // the middle half of the view: 360 x 640 pixels tall... 720 x 640
  sprite(w, "near", {10, 0});
  sprite(w, "far", {0, 0});
  sprite(w, "edge", {10 + 5 * 720.0f / 640 + 0.45f, 0});  // overlaps the right edge by 0.05
  RecordingRenderer r;
  eng::World::render(r);
  EXPECT_EQ(drawn(r), (std::vector<std::string>{"near", "edge"}));
  EXPECT_EQ(eng::World::stats().culled, 1u);
  EXPECT_EQ(eng::World::stats().drawn, 2u);
  auto clips = r.of(RecordingRenderer::Kind::PushClip);
  ASSERT_EQ(clips.size(), 1u);
  // The clip is the viewport in pixels: 0.25 * 1280 = 320 down and 0.5 * 1280 = 640 high.
  EXPECT_EQ(clips[0].px, (Rect{0, 320, 720, 640}));
  // The push must be matched by a pop, or the clip would also cut whatever is drawn after the
  // world.
  EXPECT_EQ(r.clip_depth(), 0);
}

TEST(WorldSprites, DrawNothingWithoutACamera) {
  test::WorldScene w;
  sprite(w, "a", {0, 0});
  EXPECT_TRUE(render(w).empty());
}

TEST(WorldSprites, ComeFromTemplateKeys) {
  test::WorldScene w;
  w.camera();
  auto* o = w.instantiate(nlohmann::json::parse(R"({
    "name": "unit", "sorting_order": 3,
    "components": [{"type": "SpriteRenderer", "sprite": "unit/soldier", "size": [0.8, 1.2], "pivot": [0.5, 0],
                    "color": [5, 5, 5, 1], "flip_x": true, "flip_y": false}]})"));
  auto* s = o->get_component<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sprite(), "unit/soldier");
  EXPECT_EQ(s->size, (Vec2{0.8f, 1.2f}));
  EXPECT_EQ(s->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(s->color, (eng::Color{5, 5, 5, 1}));
  EXPECT_TRUE(s->flip_x);
  RecordingRenderer r;
  eng::World::render(r);
  auto ops = r.of(RecordingRenderer::Kind::Sprite);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].sprite.tint, (eng::Color{5, 5, 5, 1})) << "the renderer adds the pass above 1";
}

// Real pixels: a hit flash [5, 5, 5, 1] over a mid-grey sprite draws it white; a spawn glow
// [1, 10, 1, 1] saturates only green; a plain tint below 1 darkens.
TEST(WorldSprites, TintsAbove1AddAnAdditivePassOnTheSoftwareRenderer) {
  // The resource roots are shared by the whole process, so they are put back at the end; the inner
  // block makes the scene and the renderer go away before that.
  eng::Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/render"});
  {
    // The sprite of one unit covers pixels 50 to 150 on both axes, so (100, 100) reads its centre
    // and (20, 20) the cleared background.
    test::WorldScene w(200, 200);
    w.camera(1);  // 100 pixels a unit
    auto r = eng::Renderer::create_offscreen(200, 200);
    ASSERT_NE(r, nullptr);
    auto* s = w.object("s")->add_component<SpriteRenderer>();
    s->set_sprite("test/grey");  // #808080
    s->size = {1, 1};
    constexpr float g = 128 / 255.0f;
    struct Case {
      const char* what;
      eng::Color tint;
      eng::Color want;
    };
    // The grey is 128 / 255, about 0.502. Times 5 it passes 1 and clamps to white; times 10 in
    // green alone it clamps only that channel; times 1.5 it gives about 0.753, which shows that
    // the extra light is added in proportion and not merely saturated.
    const Case cases[] = {
        {"plain", {1, 1, 1, 1}, {g, g, g, 1}},
        {"darkened", {0.5f, 0.5f, 0.5f, 1}, {g / 2, g / 2, g / 2, 1}},
        {"hit flash", {5, 5, 5, 1}, {1, 1, 1, 1}},
        {"spawn glow", {1, 10, 1, 1}, {g, 1, g, 1}},
        {"half again", {1.5f, 1.5f, 1.5f, 1}, {g * 1.5f, g * 1.5f, g * 1.5f, 1}},
    };
    for (const Case& c : cases) {
      s->color = c.tint;
      r->begin_frame({0, 0, 0, 1});
      eng::World::render(*r);
      r->end_frame();
      const eng::Color got = r->read_pixel(100, 100);
      EXPECT_NEAR(got.r, c.want.r, 0.02f) << c.what;
      EXPECT_NEAR(got.g, c.want.g, 0.02f) << c.what;
      EXPECT_NEAR(got.b, c.want.b, 0.02f) << c.what;
      EXPECT_NEAR(r->read_pixel(20, 20).r, 0, 0.01f) << c.what << ": outside the sprite stays clear";
    }
  }
  eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
}

}  // namespace

namespace {

// Real pixels: the renderer keeps a world sprite's rasters between draws; a new path, even one of
// the same length written into the same string, a new size and a turn each draw what they show.
TEST(WorldSprites, ASpriteDrawsItsNewPathSizeAndTurnAfterItsRastersWereKept) {
  eng::Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/render"});
  {
    test::WorldScene w(200, 200);
    w.camera(1);  // 100 pixels a unit
    auto r = eng::Renderer::create_offscreen(200, 200);
    ASSERT_NE(r, nullptr);
    auto* s = w.object("s")->add_component<SpriteRenderer>();
    // Draws a whole new frame before reading, so the later read_pixel(30, 30) calls see the frame
    // of the centre() call just before them.
    const auto centre = [&] {
      r->begin_frame({0, 0, 0, 1});
      eng::World::render(*r);
      r->end_frame();
      return r->read_pixel(100, 100);
    };
    constexpr float g = 128 / 255.0f;
    s->set_sprite("test/grey");  // #808080
    // Repeating the same draw gives the later frames a chance to use a kept raster, and it must
    // look like the first.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre().r, g, 0.02f) << "frame " << i;
    s->set_sprite("test/fade");  // the same length: the same characters' place
    const eng::Color fade = centre();
    EXPECT_GT(std::fabs(fade.r - g) + std::fabs(fade.g - g) + std::fabs(fade.b - g), 0.1f)
        << "the new path draws, not the kept raster of the old one";
    s->set_sprite("test/red_square");
    // The square is now 150 pixels wide and covers 25 to 175, so (30, 30) is just inside; at size
    // 1 it began at 50.
    s->size = {1.5f, 1.5f};
    EXPECT_GT(centre().r, 0.9f);
    EXPECT_GT(r->read_pixel(30, 30).r, 0.9f) << "the new size reaches further out";
    // After a turn of 45 degrees the square's edge lies 75 pixels from the centre along the
    // diagonal, while (30, 30) is about 99 away, so it falls outside.
    s->game_object().transform().rotation = 45;
    EXPECT_GT(centre().r, 0.9f);
    EXPECT_LT(r->read_pixel(30, 30).r, 0.1f) << "turned, the square's corner has moved away";
  }
  eng::Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR});
}

}  // namespace
