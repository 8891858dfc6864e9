/*
 * Drives sliders, input fields and scroll views with simulated pointers, text, keys and wheel
 * steps, then checks the values, events and rects that result. Each rig builds a small node tree
 * inside a batch, configures the control, and subscribes after the batch has ended, so its vectors
 * record what happens after setup. Positions are written in canvas units and turned into screen
 * points by px. Separately pushed moves, ups and wheel steps are followed by a frame before their
 * outcome is read. The rigs borrow the scene, which has to be declared first so that it outlives
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using nlohmann::json;

// Canvas y grows upward and screen y downward, so canvas (300, 500) becomes screen (300, 780) in a
// scene 1280 pixels tall.
Vec2 px(float x, float y) { return {x, 1280 - y}; }

// A slider 400 wide at (100, 100) with "fill_area/fill", built the way a template builds it:
// configured first, awake once the tree exists.
struct SliderRig {
  test::UiScene& ui;
  GameObject* node;
  GameObject* fill;
  eng::Slider* slider;
  // Filled by a listener that captures this, so the rig must not be copied or moved.
  std::vector<float> changes;

  SliderRig(test::UiScene& s, json props) : ui(s) {
    ui.scene.begin_batch();
    node = ui.node("slider", {100, 100, 400, 40});
    node->add_component<eng::Image>();
    GameObject* area = ui.fill("fill_area", node);
    fill = ui.fill("fill", area);
    slider = node->add_component<eng::Slider>();
    props["fill_rect"] = "fill_area/fill";
    slider->configure(props);
    ui.scene.end_batch();
    slider->on_value_changed.add([this](float v) { changes.push_back(v); });
  }
  Vec2 at(float fraction) { return px(100 + 400 * fraction, 120); }
};

TEST(Slider, ATapOnTheTrackSetsTheValueThereAndMovesTheFill) {
  test::UiScene ui;
  SliderRig s(ui, {{"min", 0}, {"max", 10}, {"value", 5}});
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_max.x, 0.5f);
  ui.tap(s.at(0.25f));
  EXPECT_FLOAT_EQ(s.slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_min.x, 0);
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_max.x, 0.25f);
  EXPECT_EQ(s.changes, std::vector<float>{2.5f});
}

TEST(Slider, DraggingFollowsThePointerAndClampsAtTheEnds) {
  test::UiScene ui;
  // Halfway through 100..2000 is 100 + 0.5 * 1900 = 1050. The press at fraction 0 lands on the
  // value the slider already has, so it adds nothing to changes.
  SliderRig s(ui, {{"min", 100}, {"max", 2000}, {"value", 100}, {"whole_numbers", true}});
  ui.down(s.at(0));
  ui.move(s.at(0.5f));
  ui.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 1050);
  // Fraction 1.7 is x 780, past the track's end at 500; the value stops at 2000, and the up at the
  // same point raises nothing more.
  ui.move(s.at(1.7f));
  ui.up(s.at(1.7f));
  ui.frame();
  EXPECT_FLOAT_EQ(s.slider->value(), 2000);
  EXPECT_EQ(s.changes, (std::vector<float>{1050, 2000}));
}

TEST(Slider, ValuesAreClampedRoundedAndOnlyChangesAreAnnounced) {
  test::UiScene ui;
  SliderRig s(ui, {{"min", 0}, {"max", 10}, {"whole_numbers", true}});
  // With whole numbers 2.5 rounds up to 3, so the following set_value(3) changes nothing and is
  // silent. 20 and -5 are clamped to 10 and 0.
  s.slider->set_value(2.5f);
  s.slider->set_value(3);
  s.slider->set_value(20);
  s.slider->set_value(-5);
  // The silent 7 is still the current value, so lowering the maximum to 5 clamps it and announces
  // 5; the fill then reaches anchor 1.
  s.slider->set_value_without_notify(7);
  s.slider->set_max_value(5);
  EXPECT_EQ(s.changes, (std::vector<float>{3, 10, 0, 5}));
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_max.x, 1);
}

// The value is one minus the tapped fraction, 1 - 0.25 = 0.75, and anchor_min.x moves while the
// right edge holds.
TEST(Slider, AReversedSliderFillsFromTheOtherEnd) {
  test::UiScene ui;
  SliderRig s(ui, {{"direction", "right_to_left"}});
  ui.tap(s.at(0.25f));
  EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_min.x, 0.25f);
  EXPECT_FLOAT_EQ(s.fill->rect()->anchor_max.x, 1);
}

TEST(Slider, ANonInteractableSliderIgnoresThePlayer) {
  test::UiScene ui;
  SliderRig s(ui, {{"interactable", false}});
  ui.tap(s.at(0.8f));
  EXPECT_FLOAT_EQ(s.slider->value(), 0);
  EXPECT_TRUE(s.changes.empty());
}

// An input field at (100, 600) with "Text" and "Placeholder" labels, and a button elsewhere.
struct FieldRig {
  test::UiScene& ui;
  GameObject* node;
  eng::InputField* field;
  eng::Label* text;
  eng::Label* placeholder;
  std::vector<std::string> changes, ends;

  FieldRig(test::UiScene& s, json props = json::object()) : ui(s) {
    ui.scene.begin_batch();
    node = ui.node("email", {100, 600, 400, 60});
    node->add_component<eng::Image>();
    text = ui.fill("Text", node)->add_component<eng::Label>();
    placeholder = ui.fill("Placeholder", node)->add_component<eng::Label>();
    placeholder->set_text("E-MAIL");
    field = node->add_component<eng::InputField>();
    field->configure(props);
    ui.scene.end_batch();
    ui.node("elsewhere", {100, 100, 100, 100})->add_component<eng::Image>();
    field->on_value_changed.add([this](const std::string& t) { changes.push_back(t); });
    field->on_end_edit.add([this](const std::string& t) { ends.push_back(t); });
  }
  // The rig dies before the scene. A field still focused then can raise on_end_edit as it goes
  // away, and the listeners would write into dead vectors.
  ~FieldRig() {
    field->on_value_changed.clear();
    field->on_end_edit.clear();
  }
  void type(const std::string& t) {
    eng::Input::push_text(t);
    ui.frame();
  }
  void key(const std::string& k) {
    eng::Input::push_key(k);
    ui.frame();
  }
};

TEST(InputField, ATapFocusesItAndTypedTextGoesIntoTheLabel) {
  test::UiScene ui;
  FieldRig f(ui);
  EXPECT_TRUE(f.placeholder->enabled());
  f.type("ignored");
  EXPECT_EQ(f.field->text(), "");
  ui.tap(f.node);
  EXPECT_TRUE(f.field->focused());
  EXPECT_TRUE(eng::UiSystem::text_input_active());
  f.type("ab");
  // Tab and newline are stripped from pushed text. The newline doesn't end editing either; that
  // takes the return key, so ends stays empty.
  f.type("c\t\n");
  EXPECT_EQ(f.field->text(), "abc");
  EXPECT_EQ(f.text->text(), "abc");
  EXPECT_FALSE(f.placeholder->enabled());
  EXPECT_EQ(f.changes, (std::vector<std::string>{"ab", "abc"}));
  EXPECT_TRUE(f.ends.empty());
}

// A Hangul syllable is one code point but three bytes in UTF-8, so the limit of 3 keeps nine bytes
// here. A push refused in full raises no event, and backspace removes a whole code point.
TEST(InputField, TheCharacterLimitCountsCodePointsAndRefusesTheRest) {
  test::UiScene ui;
  FieldRig f(ui, {{"character_limit", 3}});
  ui.tap(f.node);
  f.type("안녕하세요");
  EXPECT_EQ(f.field->text(), "안녕하");
  f.type("x");
  EXPECT_EQ(f.field->text(), "안녕하");
  EXPECT_EQ(f.changes.size(), 1u);
  f.key("backspace");
  EXPECT_EQ(f.field->text(), "안녕");
  f.field->set_text("abcdef");
  EXPECT_EQ(f.field->text(), "abc");
}

TEST(InputField, ReturnEndsEditingWithTheText) {
  test::UiScene ui;
  FieldRig f(ui);
  ui.tap(f.node);
  f.type("me@x.io");
  f.key("return");
  EXPECT_EQ(f.ends, std::vector<std::string>{"me@x.io"});
  EXPECT_FALSE(f.field->focused());
  f.type("more");
  EXPECT_EQ(f.field->text(), "me@x.io");
}

TEST(InputField, ATapElsewhereOrTheFieldGoingAwayEndsEditing) {
  test::UiScene ui;
  FieldRig f(ui);
  ui.tap(f.node);
  ui.tap(f.node);  // tapping the field again keeps editing
  EXPECT_TRUE(f.ends.empty());
  f.type("a");
  ui.tap(px(150, 150));
  EXPECT_EQ(f.ends, std::vector<std::string>{"a"});
  EXPECT_FALSE(eng::UiSystem::text_input_active());

  ui.tap(f.node);
  f.type("b");
  // Deactivating the node ends editing at once, with no frame in between. The second session went
  // on from the kept text, so it reports "ab".
  f.node->set_active(false);
  EXPECT_EQ(f.ends, (std::vector<std::string>{"a", "ab"}));
  EXPECT_FALSE(f.field->focused());
}

TEST(InputField, APasswordShowsStarsAndSetTextNotifiesUnlessAskedNotTo) {
  test::UiScene ui;
  FieldRig f(ui, {{"content_type", "password"}});
  f.field->set_text("pässword");
  EXPECT_EQ(f.text->text(), "********");
  f.field->set_text_without_notify("");
  EXPECT_EQ(f.changes, std::vector<std::string>{"pässword"});
  EXPECT_TRUE(f.placeholder->enabled());
}

TEST(InputField, ANonInteractableFieldCannotBeFocused) {
  test::UiScene ui;
  FieldRig f(ui, {{"interactable", false}});
  ui.tap(f.node);
  EXPECT_FALSE(f.field->focused());
}

// A vertical scroll view at (100, 200), 400 x 600, whose content is 1800 tall and starts at the top.
struct ScrollRig {
  test::UiScene& ui;
  GameObject* view;
  GameObject* content;
  eng::ScrollRect* scroll;
  std::vector<Vec2> changes;

  ScrollRig(test::UiScene& s, float content_height = 1800, json props = json::object()) : ui(s) {
    ui.scene.begin_batch();
    view = ui.node("scrollView", {100, 200, 400, 600});
    view->add_component<eng::Image>();
    GameObject* viewport = ui.fill("viewport", view);
    viewport->add_component<eng::Mask>();
    content = ui.scene.create("content", viewport);
    eng::RectTransform& rt = content->ensure_rect();
    // Anchored to the top edge with its pivot on top, the content rests at y 0 and scrolls up as y
    // grows. The range is content less view height: 1800 - 600 = 1200.
    rt.anchor_min = {0, 1};
    rt.anchor_max = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.size_delta = {0, content_height};
    rt.anchored_position = {0, 0};
    scroll = view->add_component<eng::ScrollRect>();
    scroll->configure(props);
    ui.scene.end_batch();
    scroll->on_value_changed.add([this](Vec2 v) { changes.push_back(v); });
  }
  float y() const { return content->rect()->anchored_position.y; }
  // Presses at canvas (300, 500), moves past the drag threshold, then by `dy` canvas units up.
  void drag_up(float dy, bool release = true) {
    ui.down(px(300, 500));
    ui.move(px(300, 520));
    ui.move(px(300, 520 + dy));
    if (release) ui.up(px(300, 520 + dy));
    ui.frame();
  }
};

TEST(ScrollRect, DraggingMovesTheContentAndTheEdgesHoldIt) {
  test::UiScene ui;
  ScrollRig s(ui);
  EXPECT_FLOAT_EQ(s.scroll->vertical_normalized_position(), 1);
  s.drag_up(300);
  EXPECT_FLOAT_EQ(s.y(), 300);
  // The normalized position is 1 at the top and falls towards the bottom: 1 - 300 / 1200 = 0.75.
  EXPECT_FLOAT_EQ(s.scroll->vertical_normalized_position(), 0.75f);
  ASSERT_FALSE(s.changes.empty());
  EXPECT_FLOAT_EQ(s.changes.back().y, 0.75f);
  s.scroll->stop_movement();

  s.drag_up(-1000);
  EXPECT_FLOAT_EQ(s.y(), 0);
  s.drag_up(5000);
  EXPECT_FLOAT_EQ(s.y(), 1200);
  EXPECT_FLOAT_EQ(s.scroll->vertical_normalized_position(), 0);
}

TEST(ScrollRect, TheNormalizedPositionCanBeSetAndTheWheelScrolls) {
  test::UiScene ui;
  ScrollRig s(ui);
  s.scroll->set_vertical_normalized_position(0);
  EXPECT_FLOAT_EQ(s.y(), 1200);
  s.scroll->set_vertical_normalized_position(0.5f);
  EXPECT_FLOAT_EQ(s.y(), 600);
  ui.move(px(300, 500));  // the wheel goes to what lies under the pointer
  // Two steps down move the content from 600 to 680, which makes 40 units a step. The 100 steps
  // the other way are clamped at the top.
  eng::Input::push_wheel(-2);
  ui.frame();
  EXPECT_FLOAT_EQ(s.y(), 680);
  eng::Input::push_wheel(100);
  ui.frame();
  EXPECT_FLOAT_EQ(s.y(), 0);
}

TEST(ScrollRect, AFlickKeepsGoingAfterReleaseAndSettles) {
  test::UiScene ui;
  ScrollRig s(ui);
  ui.down(px(300, 300));
  ui.frame();
  for (int i = 1; i <= 5; ++i) {
    ui.move(px(300, 300 + 30.0f * i));
    ui.frame();
  }
  ui.up(px(300, 450));
  ui.frame();
  const float released = s.y();
  EXPECT_GT(s.scroll->velocity().y, 0);
  ui.frames(5);
  EXPECT_GT(s.y(), released);
  ui.frames(600);
  // Exact equality is meant: the velocity must end at zero, not just decay towards it, or the rest
  // position would keep creeping.
  EXPECT_EQ(s.scroll->velocity().y, 0);
  EXPECT_LE(s.y(), 1200);
  const float rest = s.y();
  ui.frames(10);
  EXPECT_EQ(s.y(), rest);
}

TEST(ScrollRect, AButtonInTheListClicksOnATapButNotWhenTheListIsDragged) {
  test::UiScene ui;
  ScrollRig s(ui, 1800, {{"inertia", false}});
  GameObject* row = ui.scene.create("row", s.content);
  eng::RectTransform& rt = row->ensure_rect();
  rt.anchor_min = rt.anchor_max = {0.5f, 1};
  rt.pivot = {0.5f, 1};
  rt.anchored_position = {0, -100};
  rt.size_delta = {300, 200};
  row->add_component<eng::Image>();
  int clicks = 0;
  row->add_component<eng::Button>()->on_click.add([&] { ++clicks; });
  // The row spans canvas y 500..700.
  ui.down(px(300, 600));
  ui.move(px(303, 604));  // within the drag threshold
  ui.up(px(303, 604));
  ui.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(s.y(), 0);

  ui.down(px(300, 600));
  ui.move(px(300, 640));  // past the threshold: the list takes the pointer from here
  // Scrolling counts from 640, where the drag began, so 700 gives 60. The row has moved to
  // 560..760 and is still under the pointer at the up; the click is missing because the list took
  // the pointer.
  ui.move(px(300, 700));
  ui.frame();
  EXPECT_FALSE(row->get_component<eng::Button>()->pressed());
  ui.up(px(300, 700));
  ui.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(s.y(), 60);
}

// Content 300 tall in a 600 tall view leaves no range to scroll, so the normalized position has
// nothing to divide by and is reported as 0.
TEST(ScrollRect, ContentSmallerThanTheViewportStaysPut) {
  test::UiScene ui;
  ScrollRig s(ui, 300);
  s.drag_up(200);
  EXPECT_FLOAT_EQ(s.y(), 0);
  EXPECT_FLOAT_EQ(s.scroll->vertical_normalized_position(), 0);
}

TEST(ScrollRect, AHorizontalViewIgnoresVerticalDrags) {
  test::UiScene ui;
  ScrollRig s(ui, 1800, {{"horizontal", true}, {"vertical", false}});
  s.content->rect()->size_delta = {1200, 0};  // 1600 wide, as tall as the view
  s.drag_up(300);
  EXPECT_FLOAT_EQ(s.y(), 0);
  ui.down(px(400, 500));
  ui.move(px(380, 500));
  ui.move(px(180, 500));
  ui.up(px(180, 500));
  ui.frame();
  EXPECT_FLOAT_EQ(s.content->rect()->anchored_position.x, -200);
  // The content is 400 + 1200 = 1600 wide about a centred pivot, so at x 0 it sticks out 600 on
  // each side. x runs from 600 at the left end to -600 at the right.
  s.scroll->set_horizontal_normalized_position(1);
  EXPECT_FLOAT_EQ(s.content->rect()->anchored_position.x, -1200 + 600);
}

}  // namespace
