/*
 * Instantiates JSON templates from the fixtures folder and checks the resulting object trees, the
 * log lines and the order of component calls. The fixture registers two components, Probe and
 * Thrower, which append to a global event list as they are configured, woken and enabled; tests
 * compare that list with the order they expect. Broken templates must still yield an object under
 * the given parent, with the fault logged. Registry, roots and cache are reached through static
 * calls, so the fixture sets the roots before each test and restores them after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "tests/support/log_capture.h"

namespace {

using eng::GameObject;
using eng::Resources;
using nlohmann::json;

// One list shared by all components, so its order is the order of calls across the whole tree. It
// outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_events;

// Records configure and lifecycle calls; "id" names it, "text" is remembered.
struct Probe : eng::Component {
  std::string id, text;
  // Stays 0 until Awake runs, since a woken probe counts at least its own object. That tells a
  // sleeping probe from a woken one.
  size_t objects_at_awake = 0;
  const char* type_name() const override { return "Probe"; }
  void configure(const json& props) override {
    id = props.value("id", "");
    text = props.value("text", "");
    g_events.push_back("configure " + id);
  }
  void Awake() override {
    objects_at_awake = game_object().scene().object_count();
    g_events.push_back("Awake " + id);
  }
  void OnEnable() override { g_events.push_back("OnEnable " + id); }
};

// Reads a property the strict way, so a wrong type throws out of configure.
struct Thrower : eng::Component {
  void configure(const json& props) override { (void)props.at("n").get<int>(); }
  // Leaves a trace in the event list if a Thrower ever wakes, so the tests can show that a failed
  // one did not.
  void Awake() override { g_events.push_back("Awake thrower"); }
};

class Templates : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ComponentRegistry::add<Probe>("Probe");
    eng::ComponentRegistry::add<Thrower>("Thrower");
    Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/templates"});
    g_events.clear();
    // The name matters: log lines give node paths from this object down, such as "ui/outer/inner".
    root = scene.create("ui");
  }
  void TearDown() override { Resources::set_roots({GAME_ASSETS_DIR, GAME_GEN_DIR}); }

  // Returns what follows the prefix in each matching event, in call order: "Awake " turns "Awake
  // window" into "window". rfind with position 0 matches only at the start of the string.
  static std::vector<std::string> events_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
  }

  eng::Scene scene;
  GameObject* root = nullptr;
};

TEST_F(Templates, BadTemplatesAreLoggedWithTheirPathAndTheRestOfTheGameGoesOn) {
  struct Case {
    const char* path;
    std::vector<const char*> log;  // parts of one log line
    const char* root_name;
    std::vector<const char*> present;  // paths below the instantiated root
    std::vector<const char*> absent;
  } cases[] = {
      {"prefab/bad/none", {"template missing", "\"prefab/bad/none\""}, "none", {}, {}},
      {"prefab/bad/bad_json", {"template malformed", "\"prefab/bad/bad_json\"", "bad_json.json", "line 3"}, "bad_json",
       {}, {"a"}},
      {"prefab/bad/root_array", {"template malformed", "\"prefab/bad/root_array\"", "root must be an object"},
       "root_array", {}, {}},
      {"prefab/bad/cycle_a",
       {"include cycle", "prefab/bad/cycle_a -> prefab/bad/cycle_b -> prefab/bad/cycle_a"},
       "a",
       {"to_b/to_a", "after"},
       {"to_b/to_a/to_b"}},
      {"prefab/bad/unknown_component",
       {"\"prefab/bad/unknown_component\"", "node \"ui/u\"", "unknown component type \"Nope\""},
       "u",
       {"next"},
       {}},
      {"prefab/bad/includes_unknown",
       {"template \"prefab/bad/unknown_component\"", "node \"ui/outer/inner\"", "\"Nope\""},
       "outer",
       {"inner/next", "sibling"},
       {}},
      {"prefab/bad/wrong_types",
       {"\"prefab/bad/wrong_types\"", "\"active\" must be true or false"},
       "w",
       {"node", "ok"},
       {}},
      {"prefab/bad/missing_include",
       {"template \"prefab/bad/missing_include\"", "include \"prefab/bad/none\"", "empty object stands in"},
       "m",
       {"slot", "after"},
       {}},
      {"prefab/bad/escaping_include", {"resource path refused", "../render/sprite/test/red_square"}, "e",
       {"slot", "after"}, {}},
      {"prefab/bad/bad_props", {"\"prefab/bad/bad_props\"", "component Thrower has bad properties"}, "p", {}, {}},
  };
  // Each template is put under the same root and left there, so later cases also run with the
  // earlier broken trees in the scene. In the cycle case, a holds to_b and that holds to_a, where
  // expansion stops: to_b/to_a exists but has no to_b of its own.
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    test::LogCapture log;
    GameObject* o = Resources::instantiate(c.path, root);
    // Even a template that can't be loaded gives an object, named after the last part of its path:
    // "prefab/bad/none" gives "none". Callers get something to attach to instead of null.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), c.root_name);
    EXPECT_EQ(o->parent(), root);
    EXPECT_TRUE(o->active_in_hierarchy());
    bool found = false;
    for (auto& line : log.lines()) {
      // All parts must occur in one and the same line. Parts scattered over several messages would
      // not show that the path and the reason were reported together.
      bool all = true;
      for (const char* part : c.log) all = all && line.find(part) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << log.dump();
    for (const char* p : c.present) EXPECT_NE(o->find(p), nullptr) << p;
    for (const char* p : c.absent) EXPECT_EQ(o->find(p), nullptr) << p;
    scene.frame(1.0 / 60);  // the game goes on
  }
}

TEST_F(Templates, WrongTypedFieldsAreEachLoggedAndFallBackToTheirDefaults) {
  test::LogCapture log;
  GameObject* o = Resources::instantiate("prefab/bad/wrong_types", root);
  const char* reasons[] = {"\"active\" must be true or false",
                           "\"tag\" must be a string",
                           "\"sorting_order\" must be an integer",
                           "\"rect.pos\" must be [x, y]",
                           "unknown key \"rect.anchor_mni\"",
                           "\"transform.rot\" must be a number",
                           "\"components\" must be an array",
                           "unknown key \"chidren\"",
                           "a child is not an object",
                           "\"name\" must be a non-empty string",
                           "\"children\" must be an array"};
  // One template holds all these faults, so finding each reason shows that loading carries on past
  // the first bad field.
  for (const char* r : reasons) EXPECT_TRUE(log.has({"prefab/bad/wrong_types", r})) << r << "\n" << log.dump();
  EXPECT_TRUE(o->active_self());
  EXPECT_EQ(o->tag(), "");
  EXPECT_EQ(o->sorting_order, 0);
  ASSERT_NE(o->rect(), nullptr);
  EXPECT_EQ(o->rect()->size_delta, (eng::Vec2{10, 20})) << "the good fields of a bad rect still load";
  EXPECT_EQ(o->rect()->anchored_position, (eng::Vec2{0, 0}));
  EXPECT_EQ(o->transform().rotation, 0);
  EXPECT_TRUE(o->components().empty());
  // These are the "node" and "ok" children that the table of bad templates looks up; the child
  // entry that is not an object adds nothing.
  EXPECT_EQ(o->child_count(), 2u);
}

TEST_F(Templates, AComponentWhoseConfigureThrowsIsSkippedBeforeItWakes) {
  GameObject* o = Resources::instantiate("prefab/bad/bad_props", root);
  // Runs a frame before looking, so a wake-up put off until the frame loop would show in the event
  // list too.
  scene.frame(1.0 / 60);
  EXPECT_EQ(o->get_component<Thrower>(), nullptr);
  ASSERT_NE(o->get_component<Probe>(), nullptr);
  // "p" is the Probe that shares the template with the Thrower. A woken Thrower would have added
  // "thrower" here.
  EXPECT_EQ(events_starting("Awake "), (std::vector<std::string>{"p"}));
}

TEST_F(Templates, IncludesTakeTheIncludingNodesKeysAndOverrides) {
  GameObject* w = Resources::instantiate("prefab/ui/window", root);
  ASSERT_EQ(w->child_count(), 4u);

  GameObject* start = w->find("btn_start");
  ASSERT_NE(start, nullptr);
  // The window template switches this button off, which the wake-order test further down depends
  // on.
  EXPECT_FALSE(start->active_self());
  ASSERT_NE(start->rect(), nullptr);
  EXPECT_EQ(start->rect()->anchored_position, (eng::Vec2{0, -200})) << "the includer's rect keys win";
  EXPECT_EQ(start->rect()->size_delta, (eng::Vec2{240, 80})) << "the rest of the prefab's rect stays";
  EXPECT_EQ(start->rect()->anchor_min, (eng::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(start->find("label")->get_component<Probe>()->text, "Start");
  EXPECT_EQ(start->get_component<Probe>()->id, "button");
  ASSERT_EQ(start->child_count(), 2u);
  EXPECT_EQ(start->child(1)->name(), "badge") << "the includer's children come after the prefab's";

  GameObject* quit = w->find("btn_quit");
  EXPECT_EQ(quit->tag(), "quit");
  EXPECT_EQ(quit->transform().scale, (eng::Vec2{2, 2}));
  // btn_start and btn_quit have separate label objects, so the "Start" text set on one must not
  // show up on the other.
  EXPECT_EQ(quit->find("label")->get_component<Probe>()->text, "OK") << "overrides touch one instance only";

  GameObject* full = w->find("btn_full");
  EXPECT_EQ(full->rect()->anchor_min, (eng::Vec2{0, 0}));
  EXPECT_EQ(full->rect()->anchor_max, (eng::Vec2{1, 1}));
  EXPECT_EQ(full->rect()->size_delta, (eng::Vec2{0, 0})) << "fill replaces the prefab's placement";
  EXPECT_EQ(w->find("footer")->sorting_order, 3);

  const json* t = Resources::template_json("prefab/ui/window");
  // Compares addresses, not contents: the second call must hand back the very same object, not an
  // equal one parsed again.
  EXPECT_EQ(Resources::template_json("prefab/ui/window"), t) << "cached";
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE((*t)["children"][0].contains("include")) << "includes are expanded in the cache";
}

TEST_F(Templates, AnInlineNodeExpandsIncludesAndOverridesThatMissAreLoggedAndSkipped) {
  test::LogCapture log;
  // Three overrides that can't be applied come before a good one: a path that matches no node, a
  // component the label lacks, and an entry without a type. The label ending up as "Go" shows that
  // the bad entries don't stop the last.
  json node = json::parse(R"({"name": "holder", "children": [
      {"include": "prefab/ui/button", "name": "b",
       "override": [{"path": "nolabel", "type": "Probe", "text": "x"},
                    {"path": "label", "type": "Image", "sprite": "x"},
                    {"text": "no type"},
                    {"path": "label", "type": "Probe", "text": "Go"}]}]})");
  GameObject* w = Resources::instantiate_json(node, root, "inline");
  ASSERT_NE(w->find("b/label"), nullptr);
  EXPECT_EQ(w->find("b/label")->get_component<Probe>()->text, "Go");
  EXPECT_TRUE(log.has({"include \"prefab/ui/button\"", "override target \"nolabel\" not found"})) << log.dump();
  EXPECT_TRUE(log.has({"override target \"label\" has no Image component"})) << log.dump();
  EXPECT_TRUE(log.has({"an \"override\" entry needs a \"type\" string"})) << log.dump();
  EXPECT_FALSE(node["children"][0].contains("children")) << "the caller's node is left as it was";
}

TEST_F(Templates, TheTreeIsWholeBeforeAnyComponentWakesAndInactiveNodesStayAsleep) {
  const size_t before = scene.object_count();
  // Counted before instantiating, so the later comparison doesn't depend on what the main scene
  // already holds.
  const size_t main_roots = eng::Scene::main().roots().size();
  GameObject* w = Resources::instantiate("prefab/ui/window", root);
  const size_t total = scene.object_count();
  // Ten covers the window and all its descendants, including btn_start and its two children, which
  // exist although they are inactive.
  EXPECT_EQ(total - before, 10u);
  EXPECT_EQ(eng::Scene::main().roots().size(), main_roots) << "a parent's scene is used, not the main one";

  // Every configure ran before the first Awake.
  size_t last_configure = 0, first_awake = g_events.size();
  // Keeps the highest index of a configure event and the lowest index of an Awake. first_awake
  // starts at the list's size, past any real index, so the first Awake found replaces it.
  for (size_t i = 0; i < g_events.size(); ++i) {
    if (g_events[i].rfind("configure", 0) == 0) last_configure = i;
    if (g_events[i].rfind("Awake", 0) == 0) first_awake = std::min(first_awake, i);
  }
  EXPECT_LT(last_configure, first_awake);
  EXPECT_EQ(events_starting("Awake "), (std::vector<std::string>{"window", "button", "label", "button", "label", "deep"}))
      << "parents first, and nothing under the inactive btn_start";
  // One OnEnable for each of the six probes that woke; the sleeping ones get neither call.
  EXPECT_EQ(events_starting("OnEnable ").size(), 6u);
  for (auto* p : w->get_components_in_children<Probe>(true)) {
    // Probes under btn_start still hold 0 and are passed over. Each of the others must have seen
    // the finished tree, so a component may look up any node of its template in Awake.
    if (p->objects_at_awake) {
      EXPECT_EQ(p->objects_at_awake, total) << p->id;
    }
  }

  // Emptied so that the list holds only what activation causes. Components that woke earlier must
  // not wake again, so just the three probes of the btn_start branch appear.
  g_events.clear();
  w->find("btn_start")->set_active(true);
  EXPECT_EQ(events_starting("Awake "), (std::vector<std::string>{"button", "label", "badge"}));
}

TEST_F(Templates, WithoutAParentTheTreeGoesToTheMainScene) {
  GameObject* b = Resources::instantiate("prefab/ui/button", nullptr);
  EXPECT_EQ(eng::Scene::main().find("button"), b);
  EXPECT_EQ(&b->scene(), &eng::Scene::main());
  EXPECT_EQ(events_starting("Awake "), (std::vector<std::string>{"button", "label"}));
  // The main scene is not part of the fixture and outlives the test, so the button has to be
  // removed by hand.
  eng::Scene::main().clear();
}

TEST_F(Templates, TheCacheIsDroppedWithClearCache) {
  const json* first = Resources::template_json("prefab/ui/button");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["name"], "button");
  // first is not read after this call, as the cached template it was obtained from is dropped.
  Resources::clear_cache();
  test::LogCapture log;
  // The new root doesn't have the template, so only a leftover cache entry could still answer.
  // Null and a "template missing" line show that none did.
  Resources::set_roots({std::string(GAME_FIXTURES_DIR) + "/none"});
  EXPECT_EQ(Resources::template_json("prefab/ui/button"), nullptr);
  EXPECT_TRUE(log.has({"template missing", "\"prefab/ui/button\""}));
}

}  // namespace
