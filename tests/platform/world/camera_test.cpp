/*
 * Checks the camera's mapping between world units, viewport fractions and screen pixels, first at
 * hand-worked points, then by round trips. World and viewport y grow upwards while screen y grows
 * downwards, so the vertical axis flips on the way to pixels. The size given to a camera is half
 * the visible height. The view's pixel size and origin are shared state set through Screen, so
 * tests that shift the origin do so before they convert anything.
 */
#include "platform/world/camera.h"

#include <gtest/gtest.h>

#include "platform/res/resources.h"
#include "tests/platform/world/world_scene.h"

namespace {

using eng::Camera;
using eng::Rect;
using eng::Vec2;

void expect_near(Vec2 got, Vec2 want, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
}

TEST(WorldCamera, ConvertsBetweenScreenViewportAndWorldAtKnownPoints) {
  test::WorldScene w;  // 720 x 1280
  Camera* cam = w.camera(9.1f, {0, 0.6f});
  // Size 9.1 shows 18.2 units over 1280 pixels, about 70.3 pixels per unit on both axes.
  const float ppu = 1280 / 18.2f;
  EXPECT_NEAR(cam->pixels_per_unit(), ppu, 1e-3f);
  expect_near(cam->world_to_screen({0, 0.6f}), {360, 640}, "the centre");
  expect_near(cam->world_to_viewport({0, 0.6f}), {0.5f, 0.5f}, "the centre's viewport point");
  expect_near(cam->world_to_screen({1, 1.6f}), {360 + ppu, 640 - ppu}, "up is up the screen");
  // Pixel (0, 1280) is 360 left of and 640 below the centre: 360 / 70.3 = 5.12 and 640 / 70.3 =
  // 9.1 units, so the world point is about (-5.12, -8.5).
  expect_near(cam->screen_to_world({0, 1280}), {-360 / ppu, 0.6f - 9.1f}, "the lower-left corner");
  expect_near(cam->viewport_to_world({1, 1}), {360 / ppu, 0.6f + 9.1f}, "the upper-right corner");
  expect_near(cam->screen_to_viewport({0, 0}), {0, 1}, "the top-left pixel is viewport (0, 1)");
  const Rect v = cam->view_bounds();
  EXPECT_NEAR(v.h, 18.2f, 1e-4f);
  EXPECT_NEAR(v.w, 18.2f * 720 / 1280, 1e-4f);
}

TEST(WorldCamera, AProjectionTakenOnceConvertsEveryPointAsTheCameraDoes) {
  test::WorldScene w;
  eng::Screen::set_view(720, 1280, {40, 0});
  Camera* cam = w.camera(6.5f, {1.25f, -2});
  cam->viewport = {0.1f, 0.05f, 0.8f, 0.9f};
  const Camera::Projection project = cam->projection();
  for (Vec2 p : {Vec2{0, 0}, Vec2{3.3f, -7.1f}, Vec2{-12.5f, 4}, Vec2{1e4f, 1e4f}}) {
    const Vec2 want = cam->viewport_to_screen(cam->world_to_viewport(p));
    // Equality is exact, so the projection has to round just as the two-step conversion does, even
    // at (10000, 10000), far outside the view.
    EXPECT_EQ(project(p).x, want.x);
    EXPECT_EQ(project(p).y, want.y);
    EXPECT_EQ(cam->world_to_screen(p).x, want.x);
    EXPECT_EQ(cam->world_to_screen(p).y, want.y);
  }
  eng::Screen::set_view(720, 1280, {0, 0});
}

TEST(WorldCamera, RoundTripsEveryConversionWithOrWithoutAViewportAndLetterbox) {
  struct Case {
    const char* what;
    Rect viewport;
    Vec2 origin;
    float size;
    Vec2 at;
  };
  const Case cases[] = {
      {"whole view", {0, 0, 1, 1}, {0, 0}, 5, {0, 0}},
      {"safe area", {0, 0.05f, 1, 0.9f}, {0, 0}, 9.1f, {2, -1}},
      {"letterboxed view, moved camera", {0.1f, 0, 0.8f, 1}, {120, 0}, 3, {-7, 4}},
  };
  const Vec2 points[] = {{0, 0}, {3.25f, -1.5f}, {-10, 8}};
  for (const Case& c : cases) {
    test::WorldScene w;
    eng::Screen::set_view(720, 1280, c.origin);
    Camera* cam = w.camera(c.size, c.at);
    cam->viewport = c.viewport;
    for (Vec2 p : points) {
      expect_near(cam->screen_to_world(cam->world_to_screen(p)), p, std::string(c.what) + ": world-screen-world");
      expect_near(cam->viewport_to_world(cam->world_to_viewport(p)), p, std::string(c.what) + ": world-viewport");
      // Here the points serve as pixels: (-10, 8) becomes (-500, 400), which is off the view and
      // must still survive the trip.
      expect_near(cam->viewport_to_screen(cam->screen_to_viewport(p * 50)), p * 50, std::string(c.what) + ": screen");
    }
    // The viewport's corners are the pixel rect's corners.
    const Rect px = cam->pixel_rect();
    EXPECT_NEAR(px.x, c.origin.x + c.viewport.x * 720, 1e-3f) << c.what;
    // The viewport is measured from the bottom and the pixel rect from the top. For the safe area,
    // 1 - 0.05 - 0.9 = 0.05, which puts the top edge at pixel 64.
    EXPECT_NEAR(px.y, (1 - c.viewport.y - c.viewport.h) * 1280, 1e-3f) << c.what;
    expect_near(cam->viewport_to_screen({0, 0}), {px.x, px.y + px.h}, std::string(c.what) + ": lower-left");
    expect_near(cam->world_to_viewport(cam->position()), {0.5f, 0.5f}, std::string(c.what) + ": centre");
  }
}

TEST(WorldCamera, MainIsTheFirstEnabledCameraAndComesFromTemplateKeys) {
  test::WorldScene w;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* o = w.instantiate(nlohmann::json::parse(R"({"name": "_camera", "components": [{"type": "Camera", "size": 9.1, "viewport": [0, 0.1, 1, 0.8]}]})"));
  Camera* cam = o->get_component<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_FLOAT_EQ(cam->size, 9.1f);
  EXPECT_EQ(cam->viewport, (Rect{0, 0.1f, 1, 0.8f}));
  // A later camera does not displace the first; it becomes main once the first one's object is
  // inactive.
  Camera* other = w.camera();
  EXPECT_EQ(Camera::main(), cam);
  o->set_active(false);
  EXPECT_EQ(Camera::main(), other);
}

}  // namespace
