/*
 * Builds UI from JSON templates and checks that the resulting components carry the template's
 * values and work together. The fixture registers the component types and clears the log before
 * each test, then build() parses a template and instantiates it under the scene's root. One test
 * goes through a full window, from single properties to scrolling and a click on its close button;
 * another feeds values of the wrong type and expects logged messages and untouched defaults. Log
 * checks rely on that clearing, since they search the accumulated history.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::GameObject;
using nlohmann::json;

// A window that uses a wide spread of component types and value forms: colours as hex strings and
// as arrays, padding as one number and as an object with four sides. The slider names its fill
// node, while the input field and the scroll view name no children and must find theirs. The text
// must stay strict JSON, because json::parse throws on comments or trailing commas.
const char* kWindow = R"({
  "name": "window", "rect": {"fill": true},
  "components": [
    {"type": "CanvasGroup", "alpha": 0.9, "blocks_raycasts": true, "interactable": true},
    {"type": "Animator", "states": {"show": {"tweens": [
      {"property": "scale", "target": "layout", "from": [0.8, 0.8], "to": [1, 1], "duration": 0.2, "ease": "out_back"}]}}}
  ],
  "children": [{"name": "layout", "rect": {"fill": true}, "children": [
    {"name": "btn_close",
     "rect": {"anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "pos": [-10, -10], "size": [80, 80]},
     "components": [{"type": "Image", "sprite": "ui/btn_close", "color": "#FF8800", "preserve_aspect": true},
                    {"type": "Button", "pressed_color": [0.5, 0.5, 0.5, 1]}],
     "children": [{"name": "t", "rect": {"fill": true}, "components": [
       {"type": "Label", "text": "<b>X</b>", "size": 30, "bold": true, "alignment": "middle_center", "wrap": false,
        "line_spacing": 1.2, "font": "_font/Maplestory", "raycast_target": false}]}]},
    {"name": "slider", "rect": {"size": [400, 40]},
     "components": [{"type": "Image"},
                    {"type": "Slider", "min": 100, "max": 2000, "value": 150, "whole_numbers": true, "fill_rect": "fill"}],
     "children": [{"name": "fill", "rect": {"fill": true}, "components": [
       {"type": "Image", "fill_method": "vertical", "fill_origin": 1, "fill_amount": 0.5}]}]},
    {"name": "email", "rect": {"pos": [0, -200], "size": [400, 60]},
     "components": [{"type": "Image"}, {"type": "InputField", "character_limit": 30, "content_type": "password"}],
     "children": [{"name": "Text", "rect": {"fill": true}, "components": [{"type": "Label"}]},
                  {"name": "Placeholder", "rect": {"fill": true}, "components": [{"type": "Label", "text": "E-MAIL"}]}]},
    {"name": "scrollView", "rect": {"pos": [0, 300], "size": [600, 400]},
     "components": [{"type": "Image"}, {"type": "ScrollRect", "horizontal": true, "vertical": false, "inertia": false,
                                         "scroll_sensitivity": 25, "deceleration_rate": 0.2}],
     "children": [{"name": "viewport", "rect": {"fill": true}, "components": [{"type": "Mask", "show_mask_graphic": false}],
       "children": [{"name": "content", "rect": {"anchor_min": [0, 0], "anchor_max": [0, 1], "pivot": [0, 1], "size": [10, 0]},
         "components": [{"type": "HorizontalLayoutGroup", "spacing": 12, "padding": 4, "child_alignment": "middle_left",
                         "control_child_height": true, "child_force_expand_height": true},
                        {"type": "ContentSizeFitter", "horizontal_fit": "preferred"}],
         "children": [{"name": "a", "rect": {"size": [310, 10]}}, {"name": "b", "rect": {"size": [310, 10]}}]}]}]},
    {"name": "grid", "rect": {"size": [300, 300]}, "components": [
      {"type": "GridLayoutGroup", "cell_size": [64, 64], "spacing": [8, 8], "constraint": "fixed_row_count",
       "constraint_count": 2}]},
    {"name": "column", "rect": {"size": [300, 300]}, "components": [
      {"type": "VerticalLayoutGroup", "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "spacing": 5,
       "control_child_width": true, "child_force_expand_width": true}]}
  ]}]
})";

// GoogleTest makes a new fixture for each test, so each one starts with its own scene. The scene
// is a member and therefore exists before SetUp runs.
class UiTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before any build(), as templates refer to components by their registered names.
    eng::register_ui_components();
    // Without this, messages logged by an earlier test could satisfy or break the Log::seen
    // checks.
    eng::Log::clear_history();
  }
  // Parents the result to the scene's root, which is why the paths in log messages begin with
  // "canvas/".
  GameObject* build(const char* text) { return eng::Resources::instantiate_json(json::parse(text), ui.root, "test"); }
  test::UiScene ui;
};

// These names form the template format: renaming one would break each template that uses it, even
// if the C++ class kept its name.
TEST_F(UiTemplates, EveryToolkitTypeIsRegisteredByItsTemplateName) {
  for (const char* type : {"Canvas", "Image", "Label", "Button", "Slider", "InputField", "ScrollRect", "Mask",
                           "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter",
                           "CanvasGroup", "Animator"})
    EXPECT_TRUE(eng::ComponentRegistry::has(type)) << type;
}

TEST_F(UiTemplates, AWindowTemplateBuildsConfiguredComponentsThatWork) {
  GameObject* w = build(kWindow);
  // Fatal, since everything after this goes through the window's pointer.
  ASSERT_TRUE(w);
  EXPECT_FLOAT_EQ(w->get_component<eng::CanvasGroup>()->alpha, 0.9f);
  auto* anim = w->get_component<eng::Animator>();
  ASSERT_TRUE(anim->has_state("show"));

  GameObject* close = w->find("layout/btn_close");
  auto* img = close->get_component<eng::Image>();
  EXPECT_EQ(img->sprite(), "ui/btn_close");
  // The template's #FF8800 gives green 0x88 = 136 out of 255, and alpha becomes 1 when the string
  // has no fourth pair.
  EXPECT_EQ(img->color, (eng::Color{1, 136 / 255.0f, 0, 1}));
  EXPECT_TRUE(img->preserve_aspect);
  EXPECT_FLOAT_EQ(close->get_component<eng::Button>()->pressed_color.r, 0.5f);
  auto* t = close->find("t")->get_component<eng::Label>();
  // The label keeps its source text with the tags in it; they are not stripped on loading.
  EXPECT_EQ(t->text(), "<b>X</b>");
  EXPECT_EQ(t->size(), 30);
  EXPECT_TRUE(t->bold());
  EXPECT_EQ(t->alignment(), eng::Alignment::MiddleCenter);
  EXPECT_FALSE(t->wrap());
  EXPECT_FLOAT_EQ(t->line_spacing(), 1.2f);
  EXPECT_EQ(t->font(), "_font/Maplestory");
  EXPECT_FALSE(t->raycast_target);

  auto* slider = w->find("layout/slider")->get_component<eng::Slider>();
  EXPECT_FLOAT_EQ(slider->min_value(), 100);
  EXPECT_FLOAT_EQ(slider->max_value(), 2000);
  EXPECT_FLOAT_EQ(slider->value(), 150);
  EXPECT_TRUE(slider->whole_numbers());
  // The value 150 lies 50 above the minimum in a range of 2000 - 100 = 1900, so the fill's right
  // anchor sits at about 0.026.
  EXPECT_NEAR(w->find("layout/slider/fill")->rect()->anchor_max.x, 50 / 1900.0f, 1e-6);  // wired on awake
  auto* fill = w->find("layout/slider/fill")->get_component<eng::Image>();
  EXPECT_EQ(fill->fill_method, eng::FillMethod::Vertical);
  EXPECT_EQ(fill->fill_origin, 1);
  // The slider moves the anchor of its fill node and leaves the image's own fill_amount as the
  // template set it.
  EXPECT_FLOAT_EQ(fill->fill_amount, 0.5f);

  auto* field = w->find("layout/email")->get_component<eng::InputField>();
  EXPECT_EQ(field->character_limit, 30);
  EXPECT_EQ(field->content_type, eng::ContentType::Password);
  // The template gives the field no reference to this label, so the link shows that the field
  // found its child "Text" by itself. The sibling "Placeholder" holds a label too and must not be
  // taken instead.
  EXPECT_EQ(field->text_label(), w->find("layout/email/Text")->get_component<eng::Label>());

  GameObject* view = w->find("layout/scrollView");
  auto* scroll = view->get_component<eng::ScrollRect>();
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
  EXPECT_FALSE(scroll->inertia);
  EXPECT_FLOAT_EQ(scroll->scroll_sensitivity, 25);
  EXPECT_FLOAT_EQ(scroll->deceleration_rate, 0.2f);
  // Content and viewport are likewise absent from the ScrollRect's properties and have to be found
  // among its descendants.
  EXPECT_EQ(scroll->content(), view->find("viewport/content"));
  EXPECT_EQ(scroll->viewport(), view->find("viewport"));
  EXPECT_FALSE(view->find("viewport")->get_component<eng::Mask>()->show_mask_graphic);
  auto* row = view->find("viewport/content")->get_component<eng::HorizontalLayoutGroup>();
  EXPECT_FLOAT_EQ(row->spacing, 12);
  // A single number for padding applies to the sides alike; the column below uses the object form,
  // with a separate value for each side.
  EXPECT_FLOAT_EQ(row->padding.top, 4);
  EXPECT_EQ(row->child_alignment, eng::Alignment::MiddleLeft);
  EXPECT_TRUE(row->control_child_height);
  auto* grid = w->find("layout/grid")->get_component<eng::GridLayoutGroup>();
  EXPECT_EQ(grid->constraint, eng::GridLayoutGroup::Constraint::FixedRowCount);
  EXPECT_EQ(grid->constraint_count, 2);
  EXPECT_EQ(grid->cell_size, (eng::Vec2{64, 64}));
  auto* column = w->find("layout/column")->get_component<eng::VerticalLayoutGroup>();
  EXPECT_FLOAT_EQ(column->padding.bottom, 4);
  EXPECT_TRUE(column->child_force_expand_width);

  // The content sizes itself to its two rows, and the list scrolls to the second.
  eng::LayoutRebuilder::force_rebuild(w);
  // Padding, two cells of 310 and one gap add up to 640. The template gives the content a width of
  // 10, so this figure can only come from the layout group and the fitter working together.
  EXPECT_FLOAT_EQ(eng::UiSystem::world_rect(view->find("viewport/content"))->w, 4 + 310 + 12 + 310 + 4);
  scroll->set_horizontal_normalized_position(1);
  // Position 1 is the far right end. The viewport fills the 600 wide view, so content of 640 has
  // to move left by 40.
  EXPECT_FLOAT_EQ(view->find("viewport/content")->rect()->anchored_position.x, 600 - 640);

  int closed = 0;
  // The callback captures a local by reference, which is fine here because the tap happens while
  // that local is still alive.
  close->get_component<eng::Button>()->on_click.add([&] { ++closed; });
  ui.tap(close);
  EXPECT_EQ(closed, 1);
  // Messages about properties of the wrong type contain "should be", as the next test shows, so
  // finding none means that no value in the window was turned down for its type. It comes last to
  // cover the whole test.
  EXPECT_FALSE(eng::Log::seen("should be"));
}

// A bad property must not stop the build: the node and its components still exist and can be
// queried. Values are not converted either, so the number 5 is refused as a label's text instead
// of becoming "5".
TEST_F(UiTemplates, PropertiesOfTheWrongTypeAreLoggedAndKeepTheirDefaults) {
  GameObject* o = build(R"({"name": "bad", "components": [
      {"type": "Label", "size": "big", "color": "crimson", "alignment": "centre", "text": 5},
      {"type": "Slider", "max": "lots", "direction": "sideways"},
      {"type": "GridLayoutGroup", "padding": [1, 2], "cell_size": [1]}]})");
  auto* l = o->get_component<eng::Label>();
  // The numbers here are the components' own defaults, so changing a default in Label or Slider
  // means changing this test.
  EXPECT_EQ(l->size(), 28);
  EXPECT_EQ(l->color, (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(l->alignment(), eng::Alignment::UpperLeft);
  EXPECT_EQ(l->text(), "");
  EXPECT_FLOAT_EQ(o->get_component<eng::Slider>()->max_value(), 1);
  // This message is checked with its component and node path, so that a template's author can find
  // the faulty entry. The checks below match only the part that differs.
  EXPECT_TRUE(eng::Log::seen("Label on 'canvas/bad': property 'size' should be an integer"));
  EXPECT_TRUE(eng::Log::seen("property 'color' should be a colour"));
  EXPECT_TRUE(eng::Log::seen("property 'alignment' should be an alignment"));
  EXPECT_TRUE(eng::Log::seen("property 'text' should be a string"));
  // An unrecognised direction is reported in other words than a value of the wrong type, and the
  // message quotes the value.
  EXPECT_TRUE(eng::Log::seen("unknown direction \"sideways\""));
  // Two numbers are not a valid padding, although a two-number array is the proper form for
  // cell_size, where one number is too few.
  EXPECT_TRUE(eng::Log::seen("property 'padding' should be a number or {left, right, top, bottom}"));
  EXPECT_TRUE(eng::Log::seen("property 'cell_size' should be [x, y]"));
}

}  // namespace
