/*
 * Renders small UI trees through eng::UiSystem::render into a recording renderer and checks the
 * operations it leaves behind: their kind, order, pixel rectangle, colour, clip and text. Nodes
 * are placed in units measured up from the lower-left corner, while recorded rectangles count
 * pixels down from the top, so an expected y is the screen height minus the node's y minus its
 * height. On the default 720 by 1280 screen one unit is one pixel. The recorder appends to ops on
 * each render, so a test that inspects ops after a second render clears it first.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Rect;
using Kind = test::RecordingRenderer::Kind;

constexpr Color kRed{1, 0, 0, 1};

// Makes a node holding one Image. The rectangle is relative to the parent's lower-left corner, and
// the returned component also gives access to its node through game_object().
eng::Image* image(test::UiScene& ui, const std::string& name, Rect r, GameObject* parent = nullptr,
                  Color c = {1, 1, 1, 1}) {
  auto* img = ui.node(name, r, parent)->add_component<eng::Image>();
  img->color = c;
  return img;
}

// Each side is compared on its own with a non-fatal check, so one failure shows every side that
// differs. Float comparison absorbs the rounding left by scaling and flipping.
void expect_px(const Rect& got, const Rect& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(got.h, want.h);
}

// The child is created after b yet must be drawn before it, which shows that the order comes from
// the tree and not from creation. The expected sequence is a, a_child, b.
TEST(UiRender, NodesDrawInTreeOrderEachBeforeItsChildren) {
  test::UiScene ui;
  eng::Image* a = image(ui, "a", {100, 100, 200, 200}, nullptr, kRed);
  image(ui, "b", {150, 150, 200, 200}, nullptr, {0, 0, 1, 1});
  image(ui, "a_child", {10, 10, 50, 50}, &a->game_object(), {0, 1, 0, 1});
  // An inactive node and a disabled component are two separate ways to drop out of drawing.
  // Neither may leave an operation, which is why only three are expected from five images.
  image(ui, "hidden", {0, 0, 10, 10})->game_object().set_active(false);
  image(ui, "off", {0, 0, 10, 10})->set_enabled(false);
  // Having a sprite turns the recorded operation from Fill into Sprite, with the sprite's name in
  // its text.
  a->set_sprite("ui/panel");
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  ASSERT_EQ(r.ops.size(), 3u);
  EXPECT_EQ(r.ops[0].kind, Kind::Sprite);
  EXPECT_EQ(r.ops[0].text, "ui/panel");
  // The top edge is at 100 + 200 = 300 units, so y is 1280 - 300 = 980.
  expect_px(r.ops[0].px, {100, 980, 200, 200});
  EXPECT_EQ(r.ops[1].color, (Color{0, 1, 0, 1}));
  // The child's offset adds to its parent's: 100 + 10 = 110 on both axes, and 1280 - 110 - 50 =
  // 1120 from the top.
  expect_px(r.ops[1].px, {110, 1120, 50, 50});
  EXPECT_EQ(r.ops[2].color, (Color{0, 0, 1, 1}));
}

TEST(UiRender, CanvasGroupAlphaMultipliesDownAndZeroSkipsTheSubtree) {
  test::UiScene ui;
  GameObject* outer = ui.fill("outer");
  outer->add_component<eng::CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = ui.fill("inner", outer);
  auto* inner_group = inner->add_component<eng::CanvasGroup>();
  inner_group->alpha = 0.5f;
  image(ui, "img", {0, 0, 10, 10}, inner, {1, 1, 1, 0.8f});
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  ASSERT_EQ(r.ops.size(), 1u);
  // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(r.ops[0].color.a, 0.2f);
  // Zero alpha must remove the drawing altogether, not record a fully transparent operation.
  inner_group->alpha = 0;
  r.ops.clear();
  eng::UiSystem::render(r);
  EXPECT_TRUE(r.ops.empty());
}

TEST(UiRender, MasksClipTheirChildrenAndNestedMasksIntersect) {
  test::UiScene ui;
  eng::Image* outer = image(ui, "outer", {100, 100, 400, 400});
  outer->game_object().add_component<eng::Mask>();
  GameObject* inner = ui.node("inner", {200, 200, 400, 400}, &outer->game_object());
  inner->add_component<eng::Mask>();
  image(ui, "seen", {0, 0, 50, 50}, inner);
  // This child lies far to the left of both masks, so it must leave no operation at all; the
  // sequence below has only one Fill between the clips.
  image(ui, "outside", {-1000, 0, 50, 50}, inner);
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  std::vector<Kind> kinds;
  for (auto& op : r.ops) kinds.push_back(op.kind);
  // The outer mask draws its own image before it pushes its clip, so it does not clip itself. The
  // inner node has no image and adds only a clip. Each push needs its pop after the children, in
  // reverse order.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Fill, Kind::PushClip, Kind::PushClip,
                                      Kind::Fill, Kind::PopClip, Kind::PopClip}));
  // The outer mask spans 100 to 500 units on both axes. The inner one starts at 100 + 200 = 300
  // and would reach 700, so the overlap runs from 300 to 500, with its top at 1280 - 500 = 780.
  expect_px(r.ops[1].px, {100, 780, 400, 400});
  expect_px(r.ops[2].px, {300, 780, 200, 200});  // the inner mask cut down to the outer one
  expect_px(r.ops[3].clip, {300, 780, 200, 200});
  EXPECT_EQ(r.clip_depth(), 0);
}

TEST(UiRender, AButtonTintsItsGraphicByState) {
  test::UiScene ui;
  eng::Image* img = image(ui, "btn", {100, 100, 200, 100}, nullptr, {1, 0.5f, 1, 1});
  auto* button = img->game_object().add_component<eng::Button>();
  button->pressed_color = {0.5f, 0.5f, 0.5f, 1};
  button->disabled_color = {0.5f, 0.5f, 0.5f, 0.5f};
  test::RecordingRenderer r;
  // Clears, renders and returns the colour of the first operation. The at() call throws if nothing
  // was drawn, instead of reading past the end.
  auto drawn = [&] {
    r.ops.clear();
    eng::UiSystem::render(r);
    return r.ops.at(0).color;
  };
  EXPECT_EQ(drawn(), (Color{1, 0.5f, 1, 1}));
  // Pointer positions count down from the top: 1280 - 1130 = 150 units, which with x = 200 is the
  // middle of the button.
  ui.down({200, 1130});
  ui.frame();
  // The state colour multiplies the image's own colour, channel by channel: green becomes 0.5 *
  // 0.5 = 0.25.
  EXPECT_EQ(drawn(), (Color{0.5f, 0.25f, 0.5f, 1}));
  ui.up({200, 1130});
  ui.frame();
  // The pointer is released before this, so the pressed state cannot mix with the disabled tint.
  button->interactable = false;
  EXPECT_EQ(drawn(), (Color{0.5f, 0.25f, 0.5f, 0.5f}));
  button->interactable = true;
  // The button's own flag is on again here, so the disabled tint can only come from the group on
  // the same node.
  img->game_object().add_component<eng::CanvasGroup>()->interactable = false;
  EXPECT_EQ(drawn(), (Color{0.5f, 0.25f, 0.5f, 0.5f}));
}

TEST(UiRender, LabelsDrawTheirRunsAlignedScaledAndColouredByTheirTags) {
  test::UiScene ui(1080, 1920);  // 1.5 pixels per unit
  auto* label = ui.node("t", {0, 0, 200, 100})->add_component<eng::Label>();
  label->configure({{"text", "ab<color=#ff0000>c</color>"}, {"size", 20}, {"alignment", "middle_center"},
                    {"color", "#FFFFFF80"}});
  test::RecordingRenderer r(1080, 1920);
  eng::UiSystem::render(r);
  const auto texts = r.of(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ab");
  // The style reaches the renderer in pixels: 20 units * 1.5 = 30.
  EXPECT_EQ(texts[0].style.size, 30);
  // 30 px type: 15 px a character, 37 px a line, centred in 300 x 150 px at the bottom-left.
  EXPECT_FLOAT_EQ(texts[0].px.x, (300 - 45) / 2.0f);
  EXPECT_FLOAT_EQ(texts[0].px.y, 1920 - 150 + (150 - 37) / 2.0f);
  // The second run starts where the first ends, two characters of 15 px further on. Centring uses
  // the width of all three characters, not of each run.
  EXPECT_FLOAT_EQ(texts[1].px.x, (300 - 45) / 2.0f + 30);
  EXPECT_NEAR(texts[0].color.a, 128 / 255.0f, 1e-5);
  EXPECT_EQ(texts[1].color.r, 1);
  EXPECT_EQ(texts[1].color.g, 0);
  EXPECT_NEAR(texts[1].color.a, 128 / 255.0f, 1e-5);  // a tag's colour fades with the label
}

TEST(UiRender, ALabelIsLaidOutOnceUntilItChanges) {
  test::UiScene ui;
  auto* label = ui.node("t", {0, 0, 200, 100})->add_component<eng::Label>();
  label->set_text("hello world");
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  const int first = r.measures;
  // Makes sure that the first render did measure something; otherwise equal counts later on would
  // prove nothing.
  EXPECT_GT(first, 0);
  for (int i = 0; i < 5; ++i) eng::UiSystem::render(r);
  EXPECT_EQ(r.measures, first);
  label->color = kRed;  // colour needs no layout
  eng::UiSystem::render(r);
  EXPECT_EQ(r.measures, first);
  label->set_text("changed");
  eng::UiSystem::render(r);
  EXPECT_GT(r.measures, first);
}

TEST(UiRender, ImagesFillPartlyAndKeepTheirAspect) {
  test::UiScene ui;
  eng::Image* bar = image(ui, "bar", {0, 0, 200, 20});
  bar->fill_amount = 0.25f;
  eng::Image* right = image(ui, "right", {0, 100, 200, 20});
  right->fill_amount = 0.5f;
  // With origin 1 the fill is anchored at the right end, so half of 200 leaves a 100 px strip
  // starting at x = 100.
  right->fill_origin = 1;
  eng::Image* icon = image(ui, "icon", {0, 200, 200, 100});
  icon->set_sprite("icon/gem");
  icon->preserve_aspect = true;
  icon->fill_method = eng::FillMethod::Radial360;
  icon->fill_amount = 0.3f;
  image(ui, "empty", {0, 300, 10, 10})->fill_amount = 0;
  test::RecordingRenderer r;
  // The recorder has to be told the sprite's native size, since preserving the aspect depends on
  // it.
  r.sprite_sizes = {{"icon/gem", {64, 64}}};
  eng::UiSystem::render(r);
  ASSERT_EQ(r.ops.size(), 3u);
  expect_px(r.ops[0].px, {0, 1260, 50, 20});
  expect_px(r.ops[1].px, {100, 1160, 100, 20});
  EXPECT_EQ(r.ops[2].kind, Kind::Sprite);
  // A square sprite in a 200 by 100 box shrinks to 100 by 100 and is centred, hence x = 50. A
  // radial fill leaves the rectangle whole and is passed on in the sprite's parameters.
  expect_px(r.ops[2].px, {50, 980, 100, 100});
  EXPECT_FLOAT_EQ(r.ops[2].sprite.fill_amount, 0.3f);
  EXPECT_EQ(r.ops[2].sprite.fill, eng::FillMethod::Radial360);
}

TEST(UiRender, AScaledSubtreeDrawsSmallerTextAndRects) {
  test::UiScene ui;
  GameObject* layout = ui.node("layout", {0, 0, 400, 400});
  layout->transform().scale = {0.5f, 0.5f};
  image(ui, "bg", {0, 0, 400, 400}, layout);
  ui.node("t", {0, 0, 400, 100}, layout)->add_component<eng::Label>()->configure({{"text", "x"}, {"size", 40}});
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  ASSERT_EQ(r.ops.size(), 2u);
  expect_px(r.ops[0].px, {0, 1280 - 200, 200, 200});  // halved about its lower-left pivot
  // Text follows the scale of its ancestors through its type size: 40 * 0.5 = 20.
  EXPECT_EQ(r.ops[1].style.size, 20);
}

TEST(UiRender, TheFocusedInputFieldShowsACaretAfterItsText) {
  test::UiScene ui;
  ui.scene.begin_batch();
  GameObject* node = ui.node("field", {100, 100, 400, 60});
  node->add_component<eng::Image>();
  auto* text = ui.fill("Text", node)->add_component<eng::Label>();
  text->configure({{"size", 20}, {"alignment", "middle_left"}});
  auto* field = node->add_component<eng::InputField>();
  ui.scene.end_batch();
  field->set_text("abc");
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  EXPECT_EQ(r.of(Kind::Fill).size(), 1u);  // just the background
  ui.tap(node);
  r.ops.clear();
  eng::UiSystem::render(r);
  const auto fills = r.of(Kind::Fill);
  ASSERT_EQ(fills.size(), 2u);
  // The text starts at the field's left edge, x = 100, and three characters of 10 px put the caret
  // at 130. Its height is the 25 px line of size 20 type, not the field's 60.
  EXPECT_FLOAT_EQ(fills[1].px.x, 100 + 30);
  EXPECT_FLOAT_EQ(fills[1].px.h, 25);
  EXPECT_EQ(r.all_text(), "abc");
}

TEST(UiRender, CanvasesDrawInTheOrderOfTheirRootsAndDisabledOnesNot) {
  test::UiScene ui;
  image(ui, "first", {0, 0, 10, 10}, nullptr, kRed);
  GameObject* overlay = ui.scene.create("overlay");
  overlay->ensure_rect();
  auto* second_canvas = overlay->add_component<eng::Canvas>();
  auto* top = ui.scene.create("top", overlay)->add_component<eng::Image>();
  // The image fills its canvas, so its recorded rectangle must be the whole screen.
  top->game_object().ensure_rect().fill();
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  ASSERT_EQ(r.ops.size(), 2u);
  EXPECT_EQ(r.ops[0].color, kRed);
  expect_px(r.ops[1].px, {0, 0, 720, 1280});
  // Only the sibling position of the canvas root changes, and this alone must put the overlay
  // first and the red image second.
  overlay->set_as_first_sibling();
  r.ops.clear();
  eng::UiSystem::render(r);
  EXPECT_EQ(r.ops[1].color, kRed);
  second_canvas->set_enabled(false);
  r.ops.clear();
  eng::UiSystem::render(r);
  EXPECT_EQ(r.ops.size(), 1u);
}

}  // namespace
