/*
 * Checks the order in which a scene wakes, updates, disables and destroys its components, and how
 * objects are found by path or tag. Probe components append each lifecycle call to the shared
 * g_calls list, and a test compares that list with the exact sequence it expects, often clearing
 * it first to look at one step alone. Time moves only through scene.frame, which starts, updates
 * and late-updates components and then carries out the destroys asked for earlier; flush_destroys
 * does that last part without a frame. The closing test covers events whose handlers change the
 * handler list while it is being raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {

std::vector<std::string> g_calls;

// The id in front of each call tells several probes apart in one list, so a test can check how
// their calls interleave and not just that they happened.
struct Probe : eng::Component {
  std::string id;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Has no hooks and so leaves no trace in g_calls. It stands in as a neighbour that must survive,
// or as a target whose type differs from Probe.
struct Quiet : eng::Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and outlives each test's scene. A scene that ends with probes still in it
    // can add calls after the test's last check, so the list is emptied before each test.
    g_calls.clear();
    eng::Time::reset();
  }
  eng::Scene scene;
};

// A path is followed through the first child of each name, without backing up. "panel" sits under
// the second lobby, so "ui/window/lobby/panel" finds nothing while the first lobby is in front.
// Leading and doubled slashes are skipped, and an inactive object is still found.
TEST_F(SceneTest, PathLookupFindsInactiveObjectsAndTheFirstOfClashingNames) {
  auto* ui = scene.create("ui");
  auto* window = scene.create("window", ui);
  auto* first = scene.create("lobby", window);
  auto* second = scene.create("lobby", window);
  auto* deep = scene.create("panel", second);
  first->set_active(false);

  struct Case {
    const char* path;
    eng::GameObject* want;
  } cases[] = {
      {"ui", ui},
      {"ui/window/lobby", first},
      {"/ui/window//lobby", first},
      {"ui/window/lobby/panel", nullptr},
      {"ui/missing", nullptr},
      {"", nullptr},
  };
  for (auto& c : cases) EXPECT_EQ(scene.find(c.path), c.want) << c.path;
  EXPECT_EQ(window->find("lobby"), first);
  // Now the second lobby comes first among its siblings, and the path that failed above leads to
  // its panel. A path therefore names an object only for the current sibling order.
  second->set_sibling_index(0);
  EXPECT_EQ(scene.find("ui/window/lobby/panel"), deep);
  EXPECT_EQ(deep->path(), "ui/window/lobby/panel");
}

TEST_F(SceneTest, FindWithTagSkipsInactiveObjects) {
  auto* a = scene.create("a");
  auto* b = scene.create("b", a);
  auto* c = scene.create("c");
  b->set_tag("MainCamera");
  c->set_tag("MainCamera");
  EXPECT_EQ(scene.find_with_tag("MainCamera"), b);
  // Only the parent is switched off. b's own flag is untouched, yet b counts as inactive through
  // its ancestor, so the search moves on to c.
  a->set_active(false);
  EXPECT_EQ(scene.find_with_tag("MainCamera"), c);
}

TEST_F(SceneTest, LifecycleRunsInAFixedOrder) {
  auto* o = scene.create("o");
  o->add_component<Probe>("p");
  // Awake and OnEnable run inside add_component when the object is active; Start waits for the
  // next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
  g_calls.clear();
  o->set_active(false);
  // A frame with the object off adds no calls, and switching it on again brings OnEnable alone:
  // Awake and Start happen once in a component's life.
  scene.frame(1.0 / 60);
  o->set_active(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
  g_calls.clear();
  scene.destroy(o);
  EXPECT_TRUE(g_calls.empty()) << "destroy is deferred";
  EXPECT_EQ(scene.find("o"), nullptr) << "an object waiting to be destroyed is no longer found";
  scene.frame(1.0 / 60);
  // It still plays out the frame it was destroyed in, then goes.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneTest, ComponentsOnAnInactiveObjectWakeWhenItIsFirstActivated) {
  auto* parent = scene.create("parent");
  // The child's own flag stays on; the inactive parent alone holds back Awake. Both calls then run
  // inside set_active, without waiting for a frame.
  parent->set_active(false);
  auto* child = scene.create("child", parent);
  child->add_component<Probe>("c");
  EXPECT_TRUE(g_calls.empty());
  parent->set_active(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(SceneTest, BatchedCreationWakesTheWholeTreeAtTheEnd) {
  scene.begin_batch();
  auto* root = scene.create("root");
  root->add_component<Probe>("root");
  auto* kid = scene.create("kid", root);
  kid->add_component<Probe>("kid");
  EXPECT_TRUE(g_calls.empty());
  scene.end_batch();
  // Each component gets its Awake and OnEnable as a pair before the next one wakes. An Awake in
  // the root therefore runs before its child's components are awake.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
}

TEST_F(SceneTest, ARestartedComponentStartsAgainAtTheNextStartPhase) {
  auto* o = scene.create("o");
  auto* p = o->add_component<Probe>("p");
  EXPECT_FALSE(scene.restart(p)) << "not started yet";
  scene.frame(1.0 / 60);
  g_calls.clear();
  ASSERT_TRUE(scene.restart(p));
  scene.frame(1.0 / 60);
  // A restart repeats Start only; Awake and OnEnable are not run again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
  g_calls.clear();
  // Restarted while its object is inactive, it starts once the object is active again.
  ASSERT_TRUE(scene.restart(p));
  o->set_active(false);
  // This frame must neither start the inactive component nor lose the request, which is honoured
  // two lines on, once the object is active again.
  scene.frame(1.0 / 60);
  o->set_active(true);
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
  scene.destroy(p);
  EXPECT_FALSE(scene.restart(p)) << "going away";
}

// Opens a batch of its own while the outer batch wakes it.
struct NestedBuilder : eng::Component {
  void Awake() override {
    g_calls.push_back("outer.Awake");
    // Awake runs here from within the outer end_batch, so this batch opens while the outer list of
    // components to wake is still being worked through.
    game_object().scene().begin_batch();
    game_object().scene().create("inner", &game_object())->add_component<Probe>("inner");
    game_object().scene().end_batch();
  }
};

// The inner tree wakes fully at its own end_batch, before "after", which still waits its turn in
// the outer batch. Repeating it with a new root each round shows that nothing from one nested
// batch carries over into the next.
TEST_F(SceneTest, ABatchOpenedWhileABatchWakesWakesItsOwnTreeAndTheOuterGoesOn) {
  for (int round = 0; round < 3; ++round) {
    g_calls.clear();
    scene.begin_batch();
    auto* root = scene.create("root" + std::to_string(round));
    root->add_component<NestedBuilder>();
    root->add_component<Probe>("after");
    scene.end_batch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"outer.Awake", "inner.Awake", "inner.OnEnable", "after.Awake",
                                                 "after.OnEnable"}))
        << "round " << round;
    scene.frame(1.0 / 60);
  }
}

struct Destroyer : eng::Component {
  std::vector<eng::GameObject*> victims;
  void Update() override {
    for (auto* v : victims) game_object().scene().destroy(v);
    g_calls.push_back("destroyer.Update");
  }
};

// The destroyer updates first, yet the victims still get Update and LateUpdate in that frame. Only
// then are they taken down, the child before its parent, each component with OnDisable directly
// followed by OnDestroy.
TEST_F(SceneTest, DestroyDuringUpdateWaitsForTheEndOfTheFrame) {
  auto* killer = scene.create("killer");
  auto* d = killer->add_component<Destroyer>();
  auto* victim = scene.create("victim");
  scene.create("child", victim)->add_component<Probe>("child");
  victim->add_component<Probe>("victim");
  // The same object is listed twice on purpose: a repeated destroy in one frame must not bring a
  // second OnDestroy.
  d->victims = {victim, victim};
  g_calls.clear();
  scene.frame(1.0 / 60);
  std::vector<std::string> want = {"child.Start",      "victim.Start",    "destroyer.Update", "child.Update",
                                   "victim.Update",    "child.LateUpdate", "victim.LateUpdate",
                                   "child.OnDisable",  "child.OnDestroy", "victim.OnDisable", "victim.OnDestroy"};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(scene.find("victim"), nullptr);
  EXPECT_EQ(scene.object_count(), 1u);
}

TEST_F(SceneTest, RefsGoNullWhenTheirObjectIsDestroyed) {
  auto* o = scene.create("o");
  auto* p = o->add_component<Probe>("p");
  auto ref = o->ref();
  auto pref = p->ref_as<Probe>();
  scene.destroy(o);
  // The destroy is only a request so far, so the ref still resolves until the flush frees the
  // object.
  EXPECT_TRUE(ref);
  scene.flush_destroys();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
}

TEST_F(SceneTest, HotRefsGoNullWhenTheirTargetIsFreedAndKeepTheirTargetWhenAnotherIs) {
  auto* keep = scene.create("keep");
  auto* other = scene.create("other");
  auto* gone = scene.create("gone");
  auto* part = keep->add_component<Probe>("part");
  auto* lone = other->add_component<Quiet>();
  eng::HotRef<eng::GameObject> to_keep = keep->ref(), to_gone = gone->ref();
  eng::HotRef<Probe> to_part = part->ref_as<Probe>();
  eng::HotRef<Quiet> to_lone = lone->ref_as<Quiet>();
  // Resolved once, then freed: the next read must not hand out the old pointer.
  ASSERT_EQ(to_gone.get(), gone);
  ASSERT_EQ(to_lone.get(), lone);
  scene.destroy(gone);
  scene.destroy(lone);  // a component alone, its object stays
  scene.flush_destroys();
  EXPECT_EQ(to_gone.get(), nullptr);
  EXPECT_EQ(to_lone.get(), nullptr);
  // Freeing other targets must not cost these refs theirs, even though they have to notice when
  // their own target goes.
  EXPECT_EQ(to_keep.get(), keep);
  EXPECT_EQ(to_part.get(), part);
  EXPECT_EQ(scene.find("other"), other);
  // An object freed with its parent goes null too.
  auto* child = scene.create("child", keep);
  eng::HotRef<eng::GameObject> to_child = child->ref();
  ASSERT_TRUE(to_child);
  scene.destroy(keep);
  scene.flush_destroys();
  EXPECT_FALSE(to_child);
  EXPECT_FALSE(to_keep);
  EXPECT_FALSE(to_part);
}

// A component destroyed alone is out at once: get_component no longer returns it and it gets no
// further Update. That differs from destroying its whole object, where the components still play
// out the frame.
TEST_F(SceneTest, ComponentRemovalIsDeferredAndStopsItsUpdates) {
  auto* o = scene.create("o");
  auto* p = o->add_component<Probe>("p");
  o->add_component<Quiet>();
  scene.frame(1.0 / 60);
  g_calls.clear();
  scene.destroy(p);
  EXPECT_EQ(o->get_component<Probe>(), nullptr);
  scene.frame(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(o->components().size(), 1u);
}

// Asks from inside Update that another component be disabled, and with destroy_too also destroyed
// in the same frame, so that the two requests meet on one target.
struct Putter : eng::Component {
  Probe* target = nullptr;
  bool destroy_too = false;
  void Update() override {
    game_object().scene().disable_later(target);
    game_object().scene().disable_later(target);  // a second call changes nothing
    if (destroy_too) game_object().scene().destroy(target);
    g_calls.push_back("putter.Update");
  }
};

TEST_F(SceneTest, AComponentPutByGoesAsADestroyedOneAndIsKeptForUseAgain) {
  for (bool destroy_too : {false, true}) {
    SCOPED_TRACE(destroy_too ? "destroyed too" : "put by");
    g_calls.clear();
    auto* o = scene.create("o");
    // Added before p, so it updates first and its request already stops p's Update in the same
    // frame.
    auto* putter = o->add_component<Putter>();
    auto* p = o->add_component<Probe>("p");
    auto* q = o->add_component<Probe>("q");
    auto pref = p->ref_as<Probe>();
    scene.frame(1.0 / 60);  // starts them
    // Counts lives ended so far; the checks below use the difference. One more means q alone was
    // freed, two more mean q and p.
    const uint64_t lives = eng::lives_ended();
    putter->target = p;
    putter->destroy_too = destroy_too;
    g_calls.clear();
    // Asked for before the frame, so q gets no Update and its teardown comes ahead of p's, whose
    // request comes during the frame.
    scene.destroy(q);
    scene.frame(1.0 / 60);
    // No more updates from the call on; gone at the frame's end, in order with the destroys.
    std::vector<std::string> want = {"putter.Update", "q.OnDisable", "q.OnDestroy", "p.OnDisable"};
    if (destroy_too) want.push_back("p.OnDestroy");
    EXPECT_EQ(g_calls, want);
    if (destroy_too) {
      EXPECT_FALSE(pref);
      EXPECT_EQ(eng::lives_ended(), lives + 2);
    } else {
      ASSERT_EQ(pref.get(), p);
      EXPECT_FALSE(p->enabled());
      EXPECT_FALSE(p->pending_disable());
      EXPECT_EQ(o->get_component<Probe>(), p);
      EXPECT_EQ(eng::lives_ended(), lives + 1) << "only the destroyed one is freed";
      // Enabled again it goes on where it left off: no second Awake or Start.
      putter->target = nullptr;
      g_calls.clear();
      // OnEnable runs inside this call, which puts it ahead of the putter's Update in the list.
      // The putter no longer has p as its target, or it would put p by again in this frame.
      p->set_enabled(true);
      scene.frame(1.0 / 60);
      EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "putter.Update", "p.Update", "p.LateUpdate"}));
    }
    scene.destroy(o);
    scene.flush_destroys();
  }
}

// The component is due to go twice over, by its own request and with the tree under root. The
// first removal has to settle the second, or OnDestroy would run twice on one component.
TEST_F(SceneTest, AComponentRemovedInTheFrameItsAncestorIsDestroyedGoesOnce) {
  auto* root = scene.create("root");
  auto* child = scene.create("child", root);
  auto* p = child->add_component<Probe>("p");
  child->add_component<Quiet>();
  auto pref = p->ref_as<Probe>();
  scene.destroy(p);
  scene.destroy(root);
  scene.flush_destroys();
  EXPECT_FALSE(pref);
  EXPECT_EQ(scene.find("root"), nullptr);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.OnDestroy"), 1);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
  auto* off = scene.create("off");
  off->set_active(false);
  auto* o = scene.create("o");
  o->add_component<Probe>("p");
  g_calls.clear();
  o->set_parent(off);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_EQ(scene.find("off/o"), o);
  // Only "off" is left as a root; o has moved out of the root list and is now reached through its
  // new parent.
  EXPECT_EQ(scene.roots().size(), 1u);
}

// A raise runs the handlers present when it began. In the first, handler 2 is removed and still
// runs, while handler 3 is added and waits, giving 1, 2. The second gives 1, 3, though handler 1
// has by then added yet another 3.
TEST(Event, HandlersThatRemoveHandlersWhileRaisedDoNotDisturbTheRaise) {
  eng::Event<> ev;
  std::vector<int> ran;
  int second = 0;
  ev.add([&] {
    ran.push_back(1);
    ev.remove(second);
    ev.add([&] { ran.push_back(3); });
  });
  second = ev.add([&] { ran.push_back(2); });
  ev.raise();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  ran.clear();
  ev.raise();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // Handlers added without a key all go under the null key, so this one call takes out handler 1
  // and both copies of handler 3.
  ev.remove_key(nullptr);
  EXPECT_TRUE(ev.empty());
}

}  // namespace
