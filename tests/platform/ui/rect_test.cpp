/*
 * Checks the arithmetic that turns anchors, pivots and offsets into rects, and the canvas scale
 * that carries those rects to screen pixels. The first tests call the pure functions on plain
 * RectTransform values; the later ones build a scene and go through the canvas and UiSystem.
 * Canvas rects have their origin at the lower left, screen rects at the top left, so the expected
 * y values flip between the two groups.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;

void expect_rect(const Rect& got, const Rect& want, const char* name) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << name;
  EXPECT_NEAR(got.y, want.y, 1e-3) << name;
  EXPECT_NEAR(got.w, want.w, 1e-3) << name;
  EXPECT_NEAR(got.h, want.h, 1e-3) << name;
}

RectTransform rt(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
  RectTransform r;
  r.anchor_min = amin;
  r.anchor_max = amax;
  r.pivot = pivot;
  r.anchored_position = pos;
  r.size_delta = size;
  return r;
}

TEST(RectResolution, AnchorsPivotAndOffsetsPlaceARectInItsParent) {
  struct Case {
    const char* name;
    Rect parent;
    RectTransform t;
    Rect want;
  };
  const Rect screen{0, 0, 720, 1280};
  // Size is the anchor span plus size_delta: the top bar is 720 - 40 = 680 wide, and its top lies
  // 5 below 1280, so y is 1275 - 80 = 1195. In the offset parent the anchors span 100 + 0.25 * 300
  // = 175 to 325, hence 150 wide.
  const Case cases[] = {
      {"centred default", screen, RectTransform{}, {310, 590, 100, 100}},
      {"lower-left corner", screen, rt({0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}), {10, 20, 50, 60}},
      {"fill", screen, rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), screen},
      {"fill with a margin", screen, rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}), {10, 20, 700, 1240}},
      {"top-left pinned", screen, rt({0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}), {10, 1220, 100, 50}},
      {"top bar stretched across", screen, rt({0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-40, 80}), {20, 1195, 680, 80}},
      {"pivot at the lower-right", screen, rt({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}), {610, 10, 100, 100}},
      {"partial anchors in an offset parent", {100, 200, 300, 400},
       rt({0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 50}), {175, 375, 150, 50}},
      {"pivot moves with the anchored position", screen, rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-50, 30}, {100, 40}),
       {310, 670, 100, 40}},
  };
  for (const Case& c : cases) expect_rect(eng::resolve_rect(c.parent, c.t), c.want, c.name);
}

TEST(RectResolution, OffsetsRoundTripAndParkALayoutOffScreen) {
  RectTransform t = rt({0, 0}, {1, 1}, {0.5f, 1}, {3, -4}, {-10, -20});
  const Vec2 mn = eng::offset_min(t), mx = eng::offset_max(t);
  RectTransform u = t;
  // Spoils both fields so that set_offsets has to restore them from mn (8, 16) and mx (-2, -4),
  // the distances of the corners from their anchors.
  u.anchored_position = {99, 99};
  u.size_delta = {1, 1};
  eng::set_offsets(u, mn, mx);
  EXPECT_EQ(u.anchored_position, t.anchored_position);
  EXPECT_EQ(u.size_delta, t.size_delta);

  const Rect parent{0, 0, 720, 1280};
  // Equal shifts of both offsets move the rect without resizing it: 200 widths of 720 put it at x
  // -144000.
  eng::set_offsets(u, {-200 * 720.0f, 0}, {-200 * 720.0f, 0});
  expect_rect(eng::resolve_rect(parent, u), {-144000, 0, 720, 1280}, "parked");
  eng::set_offsets(u, {0, 0}, {0, 0});
  expect_rect(eng::resolve_rect(parent, u), parent, "shown");
}

TEST(CanvasScale, MatchBlendsWidthAndHeightOnALogScale) {
  struct Case {
    float w, h, match, want;
  };
  // At 1080 x 2400 the width ratio is 1.5 and the height ratio 1.875. Halfway on a log scale is
  // their geometric mean, sqrt(1.5 * 1.875) = 1.677051, not the average 1.6875. Match is clamped
  // to 0..1, so 1.4 acts as 1.
  const Case cases[] = {
      {720, 1280, 0, 1},          {720, 1280, 1, 1},         {1080, 1920, 0, 1.5f},      {1080, 1920, 0.5f, 1.5f},
      {1080, 2400, 0, 1.5f},      {1080, 2400, 1, 1.875f},   {1080, 2400, 0.5f, 1.677051f}, {720, 1600, 0, 1},
      {720, 1600, 0.5f, 1.118034f}, {720, 1600, 1, 1.25f},   {900, 1280, 0.5f, 1.118034f}, {1440, 2560, 0.5f, 2},
      {1080, 2400, 1.4f, 1.875f}, {1080, 2400, -0.3f, 1.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(eng::Canvas::scale_for({c.w, c.h}, {720, 1280}, c.match), c.want, 1e-4)
        << c.w << "x" << c.h << " match " << c.match;
}

TEST(CanvasScale, NodesLandOnTheScreenAtEveryMatchAndSize) {
  struct Case {
    int w, h;
    float match;
    Vec2 origin;
    Rect want;  // output pixels, top-left origin
  };
  // A 100 x 100 node pinned 50 units below the top centre of the canvas.
  const Case cases[] = {
      {720, 1280, 0, {0, 0}, {310, 50, 100, 100}},
      {1080, 2400, 0, {0, 0}, {465, 75, 150, 150}},
      {1080, 2400, 1, {0, 0}, {446.25f, 93.75f, 187.5f, 187.5f}},
      {1080, 2400, 0.5f, {0, 0}, {456.1469f, 83.8525f, 167.7051f, 167.7051f}},
      {540, 960, 0.5f, {100, 20}, {332.5f, 57.5f, 75, 75}},
  };
  // With match 1 the scale is 2400 / 1280 = 1.875 and the canvas is 1080 / 1.875 = 576 wide, so
  // the node starts at (576 - 100) / 2 * 1.875 = 446.25. The last case also adds the view's
  // origin.
  for (const Case& c : cases) {
    test::UiScene ui(c.w, c.h, c.origin);
    ui.canvas->match = c.match;
    eng::GameObject* o = ui.scene.create("box", ui.root);
    o->ensure_rect() = rt({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {100, 100});
    expect_rect(eng::UiSystem::screen_rect(o), c.want, "screen rect");
    const Vec2 mid = eng::UiSystem::screen_rect(o).center();
    EXPECT_EQ(eng::UiSystem::hit_test(mid), nullptr) << "no graphic, no hit";
    const Vec2 back = ui.canvas->canvas_to_screen(ui.canvas->screen_to_canvas(mid));
    EXPECT_NEAR(back.x, mid.x, 1e-3);
    EXPECT_NEAR(back.y, mid.y, 1e-3);
  }
}

TEST(CanvasScale, TheCanvasRootSpansTheViewInCanvasUnits) {
  test::UiScene ui(1080, 2400);
  ui.canvas->match = 0;
  EXPECT_NEAR(ui.canvas->size().x, 720, 1e-3);
  EXPECT_NEAR(ui.canvas->size().y, 1600, 1e-3);
  // Brings the root's rect in line with the canvas size, 2400 / 1.5 = 1600 tall, after match was
  // changed.
  ui.canvas->sync_rect();
  EXPECT_NEAR(ui.root->rect()->size_delta.y, 1600, 1e-3);
  expect_rect(eng::UiSystem::screen_rect(ui.root), {0, 0, 1080, 2400}, "root");
}

TEST(RectResolution, ScaledParentsScaleTheirSubtreeAboutTheirPivot) {
  test::UiScene ui;
  eng::GameObject* panel = ui.scene.create("panel", ui.root);
  panel->ensure_rect() = rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  panel->transform().scale = {0.5f, 0.5f};
  eng::GameObject* child = ui.node("child", {0, 0, 100, 100}, panel);
  auto world = eng::UiSystem::world_rect(child);
  ASSERT_TRUE(world);
  // The panel spans 260..460 x 540..740 unscaled; halved about its centre (360, 640).
  expect_rect(*world, {310, 590, 50, 50}, "child of a half-scale panel");
  // A node outside the canvas tree has no world rect, so callers must test the result before using
  // it.
  EXPECT_FALSE(eng::UiSystem::world_rect(ui.scene.create("elsewhere")));
}

}  // namespace
