/*
 * Checks the text scripts that drive the app, and then the run flags, URL opening and system
 * language. parse_script turns text into steps or one error, and ScriptRunner carries the steps
 * out against the scene, asking ScriptHost where a node is on screen and handing it the taps.
 * advance() takes the current time, not the time passed: it returns false once a step has failed,
 * with the reason in error(), while finished() tells a completed script from one still waiting.
 * Scene::main() is shared, so the tests that build nodes in it clear it before and after.
 */
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/app/runner.h"
#include "platform/app/script.h"
#include "platform/app/ui_bridge.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "tests/platform/world/world_scene.h"

namespace {

// Errors are matched as substrings that begin with the file name and line. A block left open is
// reported at its opening line, since the end of the text has no step to blame, while a stray
// `end` is reported at its own line.
TEST(Script, MalformedLinesStopTheRunWithAMessageNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;  // expected substring; "" means it parses
  } cases[] = {
      {"wait 1\ntap ui/btn\n", ""},
      {"# comment\n\n  wait 0.5  \n", ""},
      {"wait\n", "s.txt:1: wait needs a number of seconds"},
      {"wait 1\nwait soon\n", "s.txt:2: wait needs a number of seconds"},
      {"wait -1\n", "s.txt:1:"},
      {"wait nan\n", "s.txt:1:"},
      {"tapp ui/btn\n", "s.txt:1: unknown step 'tapp'"},
      {"tap\n", "s.txt:1: 'tap' needs an argument"},
      {"expect-text ui/label\n", "s.txt:1: expect-text needs a PATH and a TEXT"},
      {"wait-active **/window/result 300\nwait-gone ui/a 0\n", ""},
      {"wait-active **/window/result\n", "s.txt:1: wait-active needs a PATH and a number of seconds"},
      {"wait-gone ui/a soon\n", "s.txt:1: wait-gone needs a PATH and a number of seconds"},
      {"wait-gone 5\n", "s.txt:1: wait-gone needs a PATH and a number of seconds"},
      {"wait-active ui/a -1\n", "s.txt:1: wait-active needs"},
      {"repeat-until-active ui/done 60\ntap ui/btn\nwait 1\nend\n", ""},
      {"wait 1\nend\n", "s.txt:2: end without a repeat-until-active or repeat-until-gone"},
      {"repeat-until-gone ui/hud 60\ntap ui/btn\n", "s.txt:1: repeat-until-gone without an end"},
      {"repeat-until-active ui/done 60\nend now\n", "s.txt:2: end takes no argument"},
      {"repeat-until-active ui/done 60\ntap ui/btn\n", "s.txt:1: repeat-until-active without an end"},
      {"repeat-until-active ui/done\nend\n", "s.txt:1: repeat-until-active needs a PATH and a number of seconds"},
      {"key escape\nkey Escape\nkey BACKQUOTE\nkey a\nkey 7\nkey Space\n", ""},
      {"wait 1\nkey nosuchkey\n", "s.txt:2: unknown key 'nosuchkey' (known keys: escape, backquote, return,"},
      {"key esc\n", "s.txt:1: unknown key 'esc'"},
      {"key ab\n", "s.txt:1: unknown key 'ab'"},
      {"key\n", "s.txt:1: 'key' needs an argument"},
  };
  for (auto& c : cases) {
    auto parsed = eng::parse_script(c.text, "s.txt");
    // An empty expected error marks a script that must parse; any other row must fail.
    if (*c.error == 0) {
      EXPECT_TRUE(parsed.error.empty()) << c.text << " -> " << parsed.error;
      EXPECT_FALSE(parsed.steps.empty());
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << " -> " << parsed.error;
      // An error leaves no steps even when earlier lines were good, as with `wait 1` before `wait
      // soon`, so a bad script cannot run halfway.
      EXPECT_TRUE(parsed.steps.empty());
    }
  }
}

TEST(Script, AKeyNameIsMatchedWithoutRegardToCaseAndPressesItsKnownName) {
  const auto parsed = eng::parse_script("key Escape\nkey BackQuote\nkey Q\n", "s.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.steps.size(), 3u);
  // The step holds the lower-case name whatever the script wrote, so code reading the steps needs
  // no case folding of its own.
  EXPECT_EQ(parsed.steps[0].arg, "escape");
  EXPECT_EQ(parsed.steps[1].arg, "backquote");
  EXPECT_EQ(parsed.steps[2].arg, "q");
}

TEST(Script, ExpectTextKeepsSpacesInTheText) {
  auto parsed = eng::parse_script("expect-text **/title/label Press to  start\n", "s");
  ASSERT_EQ(parsed.steps.size(), 1u);
  EXPECT_EQ(parsed.steps[0].arg, "**/title/label");
  // The path ends at the first space and the rest is kept as written, double space included.
  EXPECT_EQ(parsed.steps[0].text, "Press to  start");
}

TEST(Script, StarStarPathsMatchTheFirstActiveNodeEndingWithTheRest) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* ui = scene.create("ui");
  auto* a = scene.create("a", ui);
  auto* hidden = scene.create("btn", a);
  // This inactive node comes before the active one in creation order, so the search has to pass
  // over it to reach `shown`.
  hidden->set_active(false);
  auto* b = scene.create("b", ui);
  auto* shown = scene.create("btn", b);
  scene.create("xbtn", b);
  EXPECT_EQ(eng::find_script_path("**/btn"), shown);
  EXPECT_EQ(eng::find_script_path("**/b/btn"), shown);
  // Both `btn` and `xbtn` end in `tn`, but a segment must match as a whole, not as the tail of a
  // name.
  EXPECT_EQ(eng::find_script_path("**/tn"), nullptr);
  EXPECT_EQ(eng::find_script_path("**/ui/b/btn"), shown) << "the rest may reach the root";
  EXPECT_EQ(eng::find_script_path("**/x/ui/b/btn"), nullptr) << "but not go past it";
  // A path written in full finds an inactive node too; skipping inactive ones belongs to the `**`
  // form.
  EXPECT_EQ(eng::find_script_path("ui/a/btn"), hidden);
  scene.clear();
}

TEST(Script, AStarInASegmentStandsForAnyRunOfCharacters) {
  auto& scene = eng::Scene::main();
  scene.clear();
  // The inner create runs first, so `units` is made as a child of `world`.
  auto* units = scene.create("units", scene.create("world"));
  auto* ally = scene.create("unit_3_0_499", units);
  auto* enemy = scene.create("unit_4_1_600", units);
  auto* other = scene.create("unit_12_1_601", units);
  // In `unit_4_1_600` the first star takes `4` and the second `600`. The ally, `unit_3_0_499`, is
  // passed over because it has no `_1_`.
  EXPECT_EQ(eng::find_script_path("**/unit_*_1_*"), enemy);
  EXPECT_EQ(eng::find_script_path("**/units/unit_*_0_*"), ally);
  // A star alone stands for one whole segment, here `units`.
  EXPECT_EQ(eng::find_script_path("**/*/unit_12_*"), other);
  // `unit_12_1_601` does not match: its `2_` follows a `1`, not an underscore.
  EXPECT_EQ(eng::find_script_path("**/unit_*_2_*"), nullptr);
  EXPECT_EQ(eng::find_script_path("**/unit_*_1"), nullptr) << "a pattern matches the whole segment";
  // The plural form returns all the active matches in creation order, and comparing vectors checks
  // that order. The parentheses keep the comma inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(eng::find_script_paths("**/unit_*_1_*"), (std::vector<eng::GameObject*>{enemy, other}));
  enemy->set_active(false);
  EXPECT_EQ(eng::find_script_path("**/unit_*_1_*"), other);
  scene.clear();
}

TEST(Script, ATapGoesToTheFirstMatchOnScreen) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* units = scene.create("units");
  // Created first, so it is the first match by path, and the tap has to pass it over because the
  // host gives it no screen position.
  auto* far = scene.create("unit_1_1_600", units);
  auto* near = scene.create("unit_2_1_600", units);
  std::vector<eng::Vec2> taps;
  eng::ScriptHost host;
  host.screen_center = [&](eng::GameObject* o) -> std::optional<eng::Vec2> {
    if (o == far) return std::nullopt;
    return eng::Vec2{10, 20};
  };
  host.tap = [&](eng::Vec2 p) { taps.push_back(p); };
  auto parsed = eng::parse_script("tap **/unit_*_1_600\n", "s");
  eng::ScriptRunner runner(parsed.steps, host);
  EXPECT_TRUE(runner.advance(0)) << runner.error();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].x, 10);
  // A wait for one on screen holds while only the far one is left, and ends when one comes into view.
  near->set_active(false);
  auto waits = eng::parse_script("wait-onscreen **/unit_*_1_600 5\n", "s");
  ASSERT_TRUE(waits.error.empty()) << waits.error;
  eng::ScriptRunner wait(waits.steps, host);
  EXPECT_TRUE(wait.advance(0));
  // advance() returning true means only that nothing has failed; a wait that still holds shows up
  // here.
  EXPECT_FALSE(wait.finished());
  near->set_active(true);
  EXPECT_TRUE(wait.advance(1));
  EXPECT_TRUE(wait.finished());
  near->set_active(false);
  // A second runner over the same steps starts afresh, because progress is kept in the runner and
  // not in the steps.
  eng::ScriptRunner late(waits.steps, host);
  EXPECT_TRUE(late.advance(0));
  // The wait began at 0 with a bound of 5 s, and reaching the bound exactly already counts as too
  // late.
  EXPECT_FALSE(late.advance(5));
  EXPECT_NE(late.error().find("wait-onscreen: **/unit_*_1_600 did not come on screen within 5 s"), std::string::npos)
      << late.error();
  eng::ScriptRunner again(parsed.steps, host);
  // Unlike wait-onscreen, a tap does not wait: with `near` inactive and `far` off screen it fails
  // on the first advance.
  EXPECT_FALSE(again.advance(0));
  EXPECT_NE(again.error().find("is not on screen"), std::string::npos) << again.error();
  scene.clear();
}

TEST(Script, AFailedExpectNamesTheStep) {
  auto& scene = eng::Scene::main();
  scene.clear();
  scene.create("ui");
  // The log history is shared by the whole process, so it is emptied first and expect-log can
  // match only the line logged next.
  eng::Log::clear_history();
  eng::Log::info("table loaded: _wave.json");
  auto parsed = eng::parse_script("expect-active ui\nexpect-log table loaded\nwait 1\nexpect-gone ui\n", "s");
  ASSERT_TRUE(parsed.error.empty());
  // An empty host is enough because none of these steps taps or asks for a screen position.
  eng::ScriptRunner runner(parsed.steps, {});
  EXPECT_TRUE(runner.advance(0));
  EXPECT_FALSE(runner.finished());
  EXPECT_TRUE(runner.advance(0.5)) << "still waiting";
  // The wait started at 0 and ends at 1.0, and the step after it runs in the same call, so the
  // failure shows at once.
  EXPECT_FALSE(runner.advance(1.0));
  EXPECT_NE(runner.error().find("script line 4: expect-gone: ui is still active"), std::string::npos) << runner.error();
  scene.clear();
}

TEST(Script, AConditionalWaitGoesOnTheFrameItsNodeChangesAndFailsAtItsBound) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* ui = scene.create("ui");
  auto* result = scene.create("result", ui);
  result->set_active(false);
  auto parsed = eng::parse_script("wait-active **/result 10\nwait-gone ui/result 2\nwait-active ui/result 1.5\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, {});
  EXPECT_TRUE(runner.advance(0));
  EXPECT_TRUE(runner.advance(9.9));
  EXPECT_FALSE(runner.finished()) << "not yet active";
  result->set_active(true);
  // Each wait is timed from when it starts: the second begins at 9.95 and could hold until 11.95.
  EXPECT_TRUE(runner.advance(9.95)) << "active: the first wait ends, the second holds";
  EXPECT_FALSE(runner.finished());
  result->set_active(false);
  EXPECT_TRUE(runner.advance(10.0)) << "gone: the second ends and the third starts, bound 11.5";
  EXPECT_TRUE(runner.advance(11.4));
  // The third wait began at 10.0, so its 1.5 s run out at exactly 11.5, which already fails.
  EXPECT_FALSE(runner.advance(11.5));
  EXPECT_NE(runner.error().find("script line 3: wait-active: ui/result did not become active within 1.5"),
            std::string::npos)
      << runner.error();
  scene.clear();
}

TEST(Script, AConditionalWaitAlreadyMetTakesNoTime) {
  auto& scene = eng::Scene::main();
  scene.clear();
  scene.create("ui");
  // `ui/none` never exists, so wait-gone is met by a missing node as well as by an inactive one.
  auto parsed = eng::parse_script("wait-active ui 5\nwait-gone ui/none 5\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, {});
  // A single call gets through both steps, since a wait already met goes straight on to the next.
  EXPECT_TRUE(runner.advance(0));
  EXPECT_TRUE(runner.finished());
  scene.clear();
}

TEST(Script, AWorldObjectIsTappedWhereTheCameraShowsIt) {
  test::WorldScene world;
  // A size of 5 is half the view height: 1280 pixels over 10 units gives 128 a unit. The width
  // then shows about 2.8 units either side of the centre, which is why x = 10 below is off screen.
  world.camera(5, {0, 0});  // 128 pixels a unit on 720x1280
  const auto on = eng::ui_bridge::screen_center(world.object("unit", {1, 2}, world.root));
  ASSERT_TRUE(on.has_value());
  EXPECT_FLOAT_EQ(on->x, 360 + 128);
  // World y points up and screen y down, so two units up takes 256 from the middle.
  EXPECT_FLOAT_EQ(on->y, 640 - 256);
  EXPECT_FALSE(eng::ui_bridge::screen_center(world.object("far", {10, 0}, world.root)).has_value())
      << "off screen";
  // A unit is tapped at the centre of its touch box, which stands above its feet.
  eng::GameObject* unit = world.instantiate(
      {{"name", "soldier"},
       {"transform", {{"pos", {-1, 0}}}},
       {"children",
        {{{"name", "col_touch"},
          {"components", {{{"type", "Collider2D"}, {"shape", "box"}, {"size", {1, 1}}, {"offset", {0, 0.5}}}}}}}}});
  ASSERT_NE(unit, nullptr);
  const auto box = eng::ui_bridge::screen_center(unit);
  ASSERT_TRUE(box.has_value());
  EXPECT_FLOAT_EQ(box->x, 360 - 128);
  // The feet are at y 0, which is pixel 640. The box on the child node is centred 0.5 units
  // higher, hence 64 pixels less.
  EXPECT_FLOAT_EQ(box->y, 640 - 64);
}

TEST(Script, ARepeatBlockRunsUntilItsNodeIsActiveCheckingBeforeEachStep) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* ui = scene.create("ui");
  auto* btn = scene.create("btn", ui);
  auto* done = scene.create("done", ui);
  done->set_active(false);
  int taps = 0;
  eng::ScriptHost host;
  // Each node is reported as on screen at one fixed point, so the tap count depends only on the
  // runner's flow.
  host.screen_center = [](eng::GameObject*) -> std::optional<eng::Vec2> { return eng::Vec2{1, 1}; };
  host.tap = [&](eng::Vec2) { ++taps; };
  auto parsed = eng::parse_script(
      "repeat-until-active ui/done 10\ntap ui/btn\nwait 1\ntap ui/btn\nend\nexpect-active ui/done\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, host);
  EXPECT_TRUE(runner.advance(0));
  EXPECT_EQ(taps, 1) << "the first tap, then the wait";
  // The wait started at 0 is over at 1, so this call makes the second tap and reaches `end`. Going
  // round again only on a later advance keeps a block without waits from looping for ever inside
  // one call.
  EXPECT_TRUE(runner.advance(1));
  EXPECT_EQ(taps, 2) << "the second tap, then the end: the next round starts next frame";
  EXPECT_TRUE(runner.advance(1.1));
  EXPECT_EQ(taps, 3);
  // The node comes up during the wait: the block is left at once, and the steps after it run.
  done->set_active(true);
  // With the button inactive as well, another attempt to tap it would fail the run, so success
  // shows that the block was really left. The wait begun at 1.1 would otherwise have held until
  // 2.1.
  btn->set_active(false);
  EXPECT_TRUE(runner.advance(1.5)) << runner.error();
  EXPECT_EQ(taps, 3);
  EXPECT_TRUE(runner.finished());

  // Never met: the block fails at its bound, naming it.
  done->set_active(false);
  btn->set_active(true);
  auto bounded = eng::parse_script("repeat-until-active ui/done 2\nwait 0.5\nend\n", "s");
  ASSERT_TRUE(bounded.error.empty()) << bounded.error;
  eng::ScriptRunner late(bounded.steps, host);
  EXPECT_TRUE(late.advance(0));
  EXPECT_TRUE(late.advance(1.9));
  // The bound counts from entering the block at 0 and is not renewed each round, so the repeated
  // 0.5 s waits cannot keep it alive past 2 s.
  EXPECT_FALSE(late.advance(2.0));
  EXPECT_NE(late.error().find("script line 1: repeat-until-active: ui/done did not become active within 2 s"),
            std::string::npos)
      << late.error();
  scene.clear();
}

TEST(Script, ARepeatUntilGoneBlockEndsTheFrameItsNodeGoes) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* hud = scene.create("hud", scene.create("ui"));
  scene.create("btn", hud);
  int taps = 0;
  eng::ScriptHost host;
  host.screen_center = [](eng::GameObject*) -> std::optional<eng::Vec2> { return eng::Vec2{1, 1}; };
  host.tap = [&](eng::Vec2) {
    // The scene changes in the middle of an advance, so the runner has to look at the node again
    // between steps and not just once a frame.
    if (++taps == 2) hud->set_active(false);  // the second tap ends the battle
  };
  auto parsed = eng::parse_script("repeat-until-gone ui/hud 10\ntap ui/hud/btn\ntap ui/hud/btn\ntap ui/hud/btn\nend\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, host);
  EXPECT_TRUE(runner.advance(0)) << "the third tap is not tried once the node is gone: " << runner.error();
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(runner.finished());
  scene.clear();
}

TEST(Script, ARepeatBlockWhoseNodeIsAlreadyActiveIsSkipped) {
  auto& scene = eng::Scene::main();
  scene.clear();
  auto* ui = scene.create("ui");
  scene.create("done", ui);
  int taps = 0;
  eng::ScriptHost host;
  host.screen_center = [](eng::GameObject*) -> std::optional<eng::Vec2> { return eng::Vec2{1, 1}; };
  host.tap = [&](eng::Vec2) { ++taps; };
  auto parsed = eng::parse_script("repeat-until-active ui/done 5\ntap ui/done\nend\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, host);
  EXPECT_TRUE(runner.advance(0));
  // The host would have accepted a tap on `ui/done`, so a count of 0 shows that the condition is
  // checked before the first step.
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(runner.finished());
  scene.clear();
}

TEST(Script, AWaitOfASubnormalNumberOfSecondsRunsAsTheParsedValue) {
  // 1e-310 is below the smallest normal double, about 2.2e-308. strtod may report a range error
  // for such a value though it returns a usable number, so the parser must not take that as a bad
  // argument.
  auto parsed = eng::parse_script("wait 1e-310\nwait 0.25\n", "s");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  eng::ScriptRunner runner(parsed.steps, {});
  EXPECT_TRUE(runner.advance(0));
  EXPECT_TRUE(runner.advance(0.1));
  EXPECT_FALSE(runner.finished()) << "the second wait holds";
  EXPECT_TRUE(runner.advance(0.5));
  EXPECT_TRUE(runner.finished());
}

TEST(RunArgs, FlagsParseAndBadOnesAreRefused) {
  std::string err;
  // `--table-host` is accepted only because its name is in the second argument, and its value is
  // then read back through App::setting.
  auto o = eng::parse_run_args({"--headless", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/x",
                                "--screenshot", "a.png", "--script", "s.txt", "--table-host", "http://h/"},
                               {"table-host"}, err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(o->seconds, 2.5);
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(o->data_dir, "/tmp/x");
  EXPECT_EQ(eng::App::setting("table-host"), "http://h/");

  const std::vector<std::vector<std::string>> bad = {
      {"--seconds"}, {"--seconds", "x"}, {"--seed", "-1"}, {"--bogus"}, {"--seconds", "-3"}};
  for (auto& args : bad) {
    // Cleared for each case, so a message left by the previous one cannot satisfy the check below.
    err.clear();
    EXPECT_FALSE(eng::parse_run_args(args, {"table-host"}, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}

TEST(App, OpenUrlRefusesSchemesThatAreNotWebOrMail) {
  eng::App::set_headless(true);
  EXPECT_TRUE(eng::App::open_url("https://example.org/privacy"));
  EXPECT_TRUE(eng::App::open_url("mailto:help@example.org?subject=FAQ"));
  EXPECT_FALSE(eng::App::open_url("file:///etc/passwd"));
  EXPECT_FALSE(eng::App::open_url("javascript:alert(1)"));
  // A web scheme is not enough by itself: a line break inside the URL has it refused as well.
  EXPECT_FALSE(eng::App::open_url("https://x/\n--help"));
  // The refused URLs leave the record alone, so it still holds the last one accepted.
  EXPECT_EQ(eng::App::last_opened_url(), "mailto:help@example.org?subject=FAQ");
}

}  // namespace

namespace {

TEST(App, SystemLanguageKeepsTheScriptAndRegionOfTheLocale) {
  struct Case {
    const char* lang;
    const char* want;
  } cases[] = {{"ko_KR.UTF-8", "ko-kr"}, {"zh_TW.UTF-8", "zh-tw"}, {"zh_Hant_HK", "zh-hant-hk"},
               {"de_DE@euro", "de-de"},  {"C", "en"},            {"", "en"}};
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // The text is copied because changing the environment can invalidate what getenv returned. After
  // this, `saved` is used only to tell a variable that was unset from one that was empty.
  std::string keep[3];
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they must be out of the way for the cases
  // to have effect.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (auto& c : cases) {
    setenv("LANG", c.lang, 1);
    // A codeset after `.` or a modifier after `@` is dropped, underscores become hyphens and
    // letters lower case: `de_DE@euro` gives `de-de`. `C` and an empty value fall back to `en`.
    EXPECT_EQ(eng::App::system_language(), c.want) << c.lang;
  }
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The environment belongs to the whole process, so it is put back for later tests, and a
  // variable that was absent is removed again rather than left empty.
  for (int i = 0; i < 3; ++i)
    if (saved[i]) setenv(names[i], keep[i].c_str(), 1); else unsetenv(names[i]);
}

}  // namespace
