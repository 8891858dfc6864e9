/*
 * Checks where vertical, horizontal and grid groups place their children, how a fitter and wrapped
 * labels feed sizes into a layout, and when layouts are brought up to date. Children start with
 * arbitrary positions, so a correct rect can only come from the group. Most tests call
 * force_rebuild and compare world rects, in canvas units with y growing upward; the last one
 * relies on the tap and the render call to trigger the layout.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::GameObject;
using eng::Rect;
using nlohmann::json;

// The ASSERT leaves this helper before an empty result is dereferenced, but the calling test goes
// on; what tells which check failed.
void expect_world(const GameObject* o, Rect want, const std::string& what) {
  auto r = eng::UiSystem::world_rect(o);
  ASSERT_TRUE(r) << what;
  EXPECT_NEAR(r->x, want.x, 1e-3) << what;
  EXPECT_NEAR(r->y, want.y, 1e-3) << what;
  EXPECT_NEAR(r->w, want.w, 1e-3) << what;
  EXPECT_NEAR(r->h, want.h, 1e-3) << what;
}

// A child with its own size, anchored somewhere arbitrary: the group re-pins it.
GameObject* child(test::UiScene& ui, GameObject* parent, const std::string& name, float w, float h) {
  GameObject* o = ui.scene.create(name, parent);
  eng::RectTransform& rt = o->ensure_rect();
  rt.anchor_min = rt.anchor_max = {0.5f, 0.5f};
  rt.size_delta = {w, h};
  rt.anchored_position = {123, -45};
  return o;
}

template <class G>
G* group_on(GameObject* o, json props) {
  auto* g = o->add_component<G>();
  g->configure(props);
  return g;
}

TEST(LayoutGroup, AVerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
  struct Case {
    const char* name;
    json props;
    std::vector<Rect> want;
  };
  // The list's top is at 100 + 600 = 700, so in the first case a lies at 700 - 20 - 100 = 580 and
  // b at 580 - 8 - 50 = 522. Centred, x is 110 + (380 - 200) / 2 = 200. At the bottom, the 230
  // tall block starts at 100 with a still on top.
  const Case cases[] = {
      {"placed as they are",
       {{"padding", {{"left", 10}, {"right", 10}, {"top", 20}, {"bottom", 5}}}, {"spacing", 8}},
       {{110, 580, 200, 100}, {110, 522, 200, 50}, {110, 434, 200, 80}}},
      {"centred across",
       {{"padding", {{"left", 10}, {"right", 10}, {"top", 20}}}, {"spacing", 8}, {"child_alignment", "upper_center"}},
       {{200, 580, 200, 100}, {200, 522, 200, 50}, {200, 434, 200, 80}}},
      {"stretched across",
       {{"padding", 10}, {"control_child_width", true}, {"child_force_expand_width", true}},
       {{110, 590, 380, 100}, {110, 540, 380, 50}, {110, 460, 380, 80}}},
      {"the block sits at the bottom", {{"child_alignment", "lower_right"}},
       {{300, 230, 200, 100}, {300, 180, 200, 50}, {300, 100, 200, 80}}},
  };
  for (const Case& c : cases) {
    test::UiScene ui;
    GameObject* list = ui.node("list", {100, 100, 400, 600});
    group_on<eng::VerticalLayoutGroup>(list, c.props);
    GameObject* kids[] = {child(ui, list, "a", 200, 100), child(ui, list, "b", 200, 50), child(ui, list, "c", 200, 80)};
    eng::LayoutRebuilder::force_rebuild(list);
    for (int i = 0; i < 3; ++i) expect_world(kids[i], c.want[i], std::string(c.name) + " child " + kids[i]->name());
  }
}

TEST(LayoutGroup, AHorizontalGroupLaysARowAndSkipsInactiveChildren) {
  test::UiScene ui;
  GameObject* row = ui.node("row", {100, 100, 400, 100});
  // Three active children take 3 * 50 + 2 * 10 = 170, so the row starts at 100 + (400 - 170) / 2 =
  // 215. Were the hidden child counted, it would start at 185.
  group_on<eng::HorizontalLayoutGroup>(row, {{"spacing", 10}, {"child_alignment", "middle_center"}});
  GameObject* a = child(ui, row, "a", 50, 50);
  GameObject* hidden = child(ui, row, "hidden", 50, 50);
  GameObject* b = child(ui, row, "b", 50, 50);
  GameObject* c = child(ui, row, "c", 50, 50);
  hidden->set_active(false);
  eng::LayoutRebuilder::force_rebuild(row);
  expect_world(a, {215, 125, 50, 50}, "a");
  expect_world(b, {275, 125, 50, 50}, "b");
  expect_world(c, {335, 125, 50, 50}, "c");
}

TEST(LayoutGroup, ForceExpandSharesTheRowAmongControlledChildren) {
  test::UiScene ui;
  GameObject* row = ui.node("row", {0, 0, 400, 100});
  group_on<eng::HorizontalLayoutGroup>(row, {{"control_child_width", true},
                                             {"child_force_expand_width", true},
                                             {"control_child_height", true},
                                             {"child_force_expand_height", true}});
  // These children have no layout content, so their own widths of 10 and 30 act as preferred
  // widths and the final shares stay unequal.
  GameObject* a = child(ui, row, "a", 10, 10);
  GameObject* b = child(ui, row, "b", 30, 10);
  eng::LayoutRebuilder::force_rebuild(row);
  expect_world(a, {0, 0, 190, 100}, "a");   // preferred 10 + half of the 360 left over
  expect_world(b, {190, 0, 210, 100}, "b");
}

TEST(LayoutGroup, AGridFillsRowsOfCellsFromTheTopLeft) {
  struct Case {
    const char* name;
    json props;
    float first_x;
  };
  // Three 100 wide cells with two gaps take 320 of the 400 units, and a fourth would need 430, so
  // both cases get three columns. Centring adds (400 - 320) / 2 = 40 to the first x.
  const Case cases[] = {
      {"three fixed columns", {{"constraint", "fixed_column_count"}, {"constraint_count", 3}}, 100},
      {"as many columns as fit, centred", {{"child_alignment", "upper_center"}}, 140},
  };
  for (const Case& c : cases) {
    test::UiScene ui;
    GameObject* grid = ui.node("grid", {100, 100, 400, 600});
    json props = c.props;
    props["cell_size"] = {100, 100};
    props["spacing"] = {10, 10};
    auto* g = group_on<eng::GridLayoutGroup>(grid, props);
    std::vector<GameObject*> kids;
    for (int i = 0; i < 7; ++i) kids.push_back(child(ui, grid, "c" + std::to_string(i), 30, 30));
    eng::LayoutRebuilder::force_rebuild(grid);
    for (int i = 0; i < 7; ++i)
      expect_world(kids[i], {c.first_x + (i % 3) * 110.0f, 600 - (i / 3) * 110.0f, 100, 100},
                   std::string(c.name) + " cell " + std::to_string(i));
    EXPECT_FLOAT_EQ(g->preferred(1, {100, 100, 400, 600}, {}), 320) << c.name;
  }
}

TEST(LayoutGroup, AFitterGrowsScrollContentToItsRows) {
  test::UiScene ui;
  GameObject* content = ui.scene.create("content", ui.root);
  eng::RectTransform& rt = content->ensure_rect();
  rt.anchor_min = {0, 1};
  rt.anchor_max = {1, 1};
  // With the top edge fixed, growth goes downwards. The height becomes 20 + 100 + 8 + 50 + 8 + 80
  // + 5 = 271 in place of the initial 10.
  rt.pivot = {0.5f, 1};
  rt.size_delta = {0, 10};
  group_on<eng::VerticalLayoutGroup>(content, {{"padding", {{"top", 20}, {"bottom", 5}}}, {"spacing", 8}});
  content->add_component<eng::ContentSizeFitter>()->configure({{"vertical_fit", "preferred"}});
  for (float h : {100.0f, 50.0f, 80.0f}) child(ui, content, "row", 200, h);
  eng::LayoutRebuilder::force_rebuild(content);
  expect_world(content, {0, 1280 - 271, 720, 271}, "content");
}

TEST(LayoutGroup, LabelsAskForTheHeightOfTheirWrappedText) {
  test::UiScene ui;
  test::RecordingRenderer r;  // 10 px per character and 25 px per line at size 20
  // Labels measure their text with the current renderer. It points at a local here, so it has to
  // be cleared before the test returns; put no ASSERT in between.
  eng::Renderer::set_current(&r);
  GameObject* col = ui.node("col", {0, 0, 80, 600});
  group_on<eng::VerticalLayoutGroup>(col, {{"control_child_width", true},
                                           {"child_force_expand_width", true},
                                           {"control_child_height", true}});
  GameObject* a = child(ui, col, "a", 10, 10);
  // Nine characters are 90 px, too wide for the 80 unit column, so the text wraps into two lines
  // of 25. The width must be settled before the height is asked for.
  a->add_component<eng::Label>()->configure({{"text", "aaaa bbbb"}, {"size", 20}});
  GameObject* b = child(ui, col, "b", 10, 10);
  b->add_component<eng::Label>()->configure({{"text", "cc"}, {"size", 20}});
  eng::LayoutRebuilder::force_rebuild(col);
  eng::Renderer::set_current(nullptr);
  expect_world(a, {0, 550, 80, 50}, "two lines");
  expect_world(b, {0, 525, 80, 25}, "one line");
}

TEST(LayoutRebuilder, LayoutsFollowTheirChildrenBeforePointersAreRoutedAndBeforeDrawing) {
  test::UiScene ui;
  GameObject* list = ui.node("list", {0, 0, 400, 1280});
  // No force_rebuild in this test: the tap has to bring the layout up to date. Where child() puts
  // it, the button would span canvas y 545..645, and the tap at y 1130 would miss.
  group_on<eng::VerticalLayoutGroup>(list, {});
  child(ui, list, "first", 400, 100);
  GameObject* added = child(ui, list, "added", 400, 100);
  added->add_component<eng::Image>();
  int clicks = 0;
  added->add_component<eng::Button>()->on_click.add([&] { ++clicks; });
  // Laid out, "added" spans canvas y 1080..1180, i.e. screen y 100..200.
  ui.tap(eng::Vec2{200, 150});
  EXPECT_EQ(clicks, 1);

  GameObject* late = child(ui, list, "late", 400, 100);
  late->add_component<eng::Image>();
  test::RecordingRenderer r;
  eng::UiSystem::render(r);
  const auto sprites = r.of(test::RecordingRenderer::Kind::Fill);
  // Two fills, as "first" has no Image; the ASSERT guards the index below.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_FLOAT_EQ(sprites[1].px.y, 200);  // the third row, drawn where the layout put it
}

}  // namespace
