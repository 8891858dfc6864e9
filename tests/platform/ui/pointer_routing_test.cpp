/*
 * Checks which node a pointer hits, which button then clicks, and what happens when click handlers
 * change the handlers or the scene while they run. World supplies two overlapping buttons with a
 * counter each, and the table test alters it through a setup function per case before it probes
 * and taps one point. The other tests send downs, moves and ups one by one, with frames between
 * them, to look at the pressed state and at what ends a click.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "platform/ui/pointer.h"
#include "tests/support/ui_scene.h"

namespace {

using eng::GameObject;
using eng::Rect;
using eng::Vec2;

// At 720 x 1280 a canvas unit is a pixel; only y flips.
Vec2 px(float x, float y) { return {x, 1280 - y}; }

// The button listeners hold references to the counters, so a World must stay where it was built. b
// is made after a and therefore lies on top where they overlap.
struct World {
  test::UiScene& ui;
  GameObject* a = nullptr;  // button at (100, 100), 200 x 200
  GameObject* b = nullptr;  // a later sibling at (200, 200), 200 x 200: they overlap in (200..300)^2
  eng::Button* button_a = nullptr;
  eng::Button* button_b = nullptr;
  int clicks_a = 0, clicks_b = 0;

  explicit World(test::UiScene& s) : ui(s) {
    a = make_button("a", {100, 100, 200, 200}, button_a, clicks_a);
    b = make_button("b", {200, 200, 200, 200}, button_b, clicks_b);
  }
  GameObject* make_button(const std::string& name, Rect r, eng::Button*& button, int& clicks, GameObject* parent = nullptr) {
    GameObject* o = ui.node(name, r, parent);
    o->add_component<eng::Image>();
    button = o->add_component<eng::Button>();
    button->on_click.add([&clicks] { ++clicks; });
    return o;
  }
  GameObject* image(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* o = ui.node(name, r, parent);
    o->add_component<eng::Image>();
    return o;
  }
};

// want_hit names the topmost node hit, the counts which button clicked; a hit on "caption" still
// clicks a.
struct Case {
  const char* name;
  std::function<void(World&)> setup;
  Vec2 at;  // canvas units
  const char* want_hit;
  int want_a, want_b;
};

TEST(PointerRouting, TapsGoToTheTopmostRaycastTargetThroughOverlapsAndBlockers) {
  const Vec2 overlap{250, 250}, only_a{150, 150};
  const Case cases[] = {
      {"the later sibling lies on top", [](World&) {}, overlap, "b", 0, 1},
      {"a node's own region", [](World&) {}, only_a, "a", 1, 0},
      {"a graphic that is not a raycast target passes taps through",
       [](World& w) { w.b->get_component<eng::Image>()->raycast_target = false; }, overlap, "a", 1, 0},
      {"a disabled graphic passes taps through", [](World& w) { w.b->get_component<eng::Image>()->set_enabled(false); },
       overlap, "a", 1, 0},
      {"an inactive node is skipped", [](World& w) { w.b->set_active(false); }, overlap, "a", 1, 0},
      {"a plain image on top blocks what lies beneath", [](World& w) { w.image("cover", {0, 0, 720, 640}); }, only_a,
       "cover", 0, 0},
      {"a cover under a canvas group that doesn't block raycasts lets taps through",
       [](World& w) {
         GameObject* layer = w.ui.fill("layer");
         layer->add_component<eng::CanvasGroup>()->blocks_raycasts = false;
         w.image("cover", {0, 0, 720, 640}, layer);
       },
       only_a, "a", 1, 0},
      {"a label on a button hands the tap to the button",
       [](World& w) { w.ui.fill("caption", w.a)->add_component<eng::Label>()->set_text("Go"); }, only_a, "caption", 1, 0},
      {"a button that is not interactable takes the tap and does nothing",
       [](World& w) { w.button_b->interactable = false; }, overlap, "b", 0, 0},
      {"a canvas group that is not interactable stops its buttons",
       [](World& w) { w.b->add_component<eng::CanvasGroup>()->interactable = false; }, overlap, "b", 0, 0},
      {"a canvas group that doesn't block raycasts hides its own node too",
       [](World& w) { w.b->add_component<eng::CanvasGroup>()->blocks_raycasts = false; }, overlap, "a", 1, 0},
      {"a mask keeps its children from taking taps outside it",
       [](World& w) {
         // clip starts at (300, 300), so the offset of -100 keeps b at (200, 200), where it still
         // covers the tap at (250, 250). That point lies outside clip, whose mask rules b out.
         GameObject* clip = w.ui.node("clip", {300, 300, 200, 200});
         clip->add_component<eng::Mask>();
         w.b->set_parent(clip);
         w.b->rect()->anchored_position = {-100, -100};
       },
       overlap, "a", 1, 0},
      {"without a mask a child outside its parent still takes taps",
       [](World& w) {
         GameObject* holder = w.ui.node("holder", {300, 300, 200, 200});
         w.b->set_parent(holder);
         w.b->rect()->anchored_position = {-100, -100};
       },
       overlap, "b", 0, 1},
      {"nothing under the pointer", [](World&) {}, {600, 1000}, "", 0, 0},
  };
  // Setup changes the nodes for good, so each case needs a new scene.
  for (const Case& c : cases) {
    test::UiScene ui;
    World w(ui);
    c.setup(w);
    GameObject* hit = eng::UiSystem::hit_test(px(c.at.x, c.at.y));
    EXPECT_EQ(hit ? hit->name() : std::string(), c.want_hit) << c.name;
    ui.tap(px(c.at.x, c.at.y));
    EXPECT_EQ(w.clicks_a, c.want_a) << c.name;
    EXPECT_EQ(w.clicks_b, c.want_b) << c.name;
  }
}

TEST(PointerRouting, AClickNeedsTheUpOverTheObjectThatGotTheDown) {
  test::UiScene ui;
  World w(ui);
  ui.down(px(150, 150));
  ui.frame();
  EXPECT_TRUE(w.button_a->pressed());
  // The up lands on b, which never got the down, so neither button clicks; a still stops being
  // pressed.
  ui.up(px(350, 350));
  ui.frame();
  EXPECT_FALSE(w.button_a->pressed());
  EXPECT_EQ(w.clicks_a + w.clicks_b, 0);

  // Wandering off and back before lifting still clicks.
  ui.down(px(150, 150));
  ui.move(px(600, 600));
  ui.move(px(160, 150));
  ui.up(px(160, 150));
  ui.frame();
  EXPECT_EQ(w.clicks_a, 1);
  EXPECT_EQ(w.clicks_b, 0);
}

TEST(PointerRouting, FingersArePressedAndReleasedIndependently) {
  test::UiScene ui;
  World w(ui);
  ui.down(px(150, 150), 1);
  ui.down(px(350, 350), 2);
  ui.frame();
  ui.up(px(350, 350), 2);
  ui.frame();
  EXPECT_EQ(w.clicks_b, 1);
  EXPECT_EQ(w.clicks_a, 0);
  ui.up(px(150, 150), 1);
  ui.frame();
  EXPECT_EQ(w.clicks_a, 1);
}

TEST(ButtonClick, HandlersThatRemoveAndAddHandlersWhileRaisedRunFromTheSnapshot) {
  test::UiScene ui;
  World w(ui);
  std::string log;
  // h3 also tells whether the third handler was added yet, which relies on add returning non-zero
  // ids.
  int h2 = 0, h3 = 0;
  w.button_a->on_click.add([&] {
    log += "1";
    w.button_a->on_click.remove(h2);
    if (!h3) h3 = w.button_a->on_click.add([&] { log += "3"; });
  });
  h2 = w.button_a->on_click.add([&] { log += "2"; });
  // self is captured by reference and read when the handler runs, by which time add has returned
  // and set it.
  const int self = w.button_a->on_click.add([&] {
    log += "S";
    w.button_a->on_click.remove(self);
  });
  // The handlers to run are fixed when the event is raised: the first tap still runs 2, which 1
  // has just removed, but not the new 3. The second runs 1 and 3, and removing h2 again has no
  // effect.
  ui.tap(px(150, 150));
  EXPECT_EQ(log, "12S");
  log.clear();
  ui.tap(px(150, 150));
  EXPECT_EQ(log, "13");
  EXPECT_EQ(w.clicks_a, 2);
}

TEST(ButtonClick, AHandlerMayCloseTheWindowItSitsOn) {
  test::UiScene ui;
  GameObject* window = ui.fill("window");
  int clicks = 0;
  eng::Button* close = nullptr;
  World w(ui);
  w.make_button("close", {10, 10, 100, 100}, close, clicks, window);
  close->on_click.add([&] { window->set_active(false); });
  ui.tap(px(50, 50));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(window->active_in_hierarchy());
  ui.tap(px(50, 50));
  EXPECT_EQ(clicks, 1);

  window->set_active(true);
  // Now the click hides the window and then destroys it, button included, while the button's
  // handlers are still being run. window dangles afterwards, so the check looks it up by name.
  close->on_click.add([&] { ui.scene.destroy(window); });
  ui.tap(px(50, 50));
  EXPECT_EQ(ui.root->find("window"), nullptr);
}

TEST(ButtonClick, AButtonDestroyedWhilePressedNeverClicks) {
  test::UiScene ui;
  World w(ui);
  ui.down(px(150, 150));
  ui.frame();
  // The pointer is still held here, so it must let go of the node before the up arrives.
  ui.scene.destroy(w.a);
  ui.frame();
  ui.up(px(150, 150));
  ui.frame();
  EXPECT_EQ(w.clicks_a, 0);
}

// A handler for the events buttons don't take, as a game component would write one.
struct Recorder : eng::Component, eng::PointerHandler {
  std::string log;
  // The mask names the events this handler asks for and has to agree with the overrides below.
  uint32_t pointer_events() const override { return Down | Up; }
  void on_pointer_down(const eng::PointerData&) override { log += "down "; }
  void on_pointer_up(const eng::PointerData&) override { log += "up "; }
};

TEST(PointerRouting, EveryHandlerOnTheTargetNodeHearsTheEvent) {
  test::UiScene ui;
  World w(ui);
  // A second handler beside the Button: neither uses up the event for the other, so the log fills
  // and the click still counts.
  auto* rec = w.a->add_component<Recorder>();
  ui.down(px(150, 150));
  ui.frame();
  EXPECT_EQ(rec->log, "down ");
  ui.up(px(150, 150));
  ui.frame();
  EXPECT_EQ(rec->log, "down up ");
  EXPECT_EQ(w.clicks_a, 1);
}

}  // namespace
