// Cost of building a 200-node window from a template: from the cache, and cold (read, parse, expand).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"

namespace {

using nlohmann::json;

// Stand-ins for the UI widgets: they read their properties the way real ones do.
struct BenchImage : eng::Component {
  std::string sprite;
  float color[4] = {1, 1, 1, 1};
  // Reads the properties with defaults. A missing "sprite" gives an empty string, and "color" is
  // taken only as an array of exactly four entries, so with three entries or none the colour stays
  // opaque white.
  void configure(const json& p) override {
    sprite = p.value("sprite", "");
    if (auto it = p.find("color"); it != p.end() && it->is_array() && it->size() == 4)
      for (int i = 0; i < 4; ++i) color[i] = (*it)[i].get<float>();
  }
  // DoNotOptimize makes the string count as used, so the compiler can't drop the work of reading
  // it.
  void Awake() override { benchmark::DoNotOptimize(sprite.data()); }
};

// Touches its text in OnEnable where BenchImage uses Awake, so the two widgets give different
// lifecycle hooks something to do.
struct BenchLabel : eng::Component {
  std::string text;
  int size = 28;
  void configure(const json& p) override {
    text = p.value("text", "");
    size = p.value("size", 28);
  }
  void OnEnable() override { benchmark::DoNotOptimize(text.data()); }
};

// In these braced lists a group of pairs that each start with a string becomes a JSON object, and
// other lists become arrays: {"pos", {x, y}} is a key with a two-number array. An extra or missing
// brace changes the shape without a compile error.
json rect(float x, float y, float w, float h) {
  return {{"anchor_min", {0.5, 1}}, {"anchor_max", {0.5, 1}}, {"pivot", {0.5, 1}}, {"pos", {x, y}}, {"size", {w, h}}};
}

json image(const char* sprite) { return {{"type", "BenchImage"}, {"sprite", sprite}, {"color", {1, 1, 1, 1}}}; }
json label(const std::string& text, int size) { return {{"type", "BenchLabel"}, {"text", text}, {"size", size}}; }

// A row prefab of 5 nodes, and a window of 5 nodes plus 39 included rows: 200 nodes.
void write_templates(const std::string& root) {
  json row = {{"name", "row"},
              {"rect", rect(0, 0, 680, 96)},
              {"components", {image("ui/row_bg")}},
              {"children",
               {{{"name", "icon"}, {"rect", rect(-300, -8, 80, 80)}, {"components", {image("icon/gem")}}},
                {{"name", "name"}, {"rect", rect(-100, -8, 280, 40)}, {"components", {label("Row", 28)}}},
                {{"name", "value"}, {"rect", rect(100, -8, 120, 40)}, {"components", {label("0", 28)}}},
                {{"name", "button"},
                 {"rect", rect(260, -8, 140, 72)},
                 {"components", {image("ui/pill_green"), label("Go", 24)}}}}}};
  // Rows are 96 high and 100 apart, so the last one, number 38, sits at -3800 and ends at -3896,
  // inside the 4000 of "content".
  json rows = json::array();
  for (int i = 0; i < 39; ++i)
    rows.push_back({{"include", "prefab/bench/row"},
                    {"name", "row_" + std::to_string(i)},
                    {"rect", {{"pos", {0, -100.0 * i}}}},
                    {"override", {{{"path", "name"}, {"type", "BenchLabel"}, {"text", "Row " + std::to_string(i)}}}}});
  json window = {{"name", "window"},
                 {"rect", {{"fill", true}}},
                 {"components", {image("ui/panel")}},
                 {"children",
                  {{{"name", "title_bar"},
                    {"rect", rect(0, 0, 720, 120)},
                    {"components", {image("ui/title_bar")}},
                    {"children",
                     {{{"name", "title"}, {"rect", rect(0, -20, 400, 60)}, {"components", {label("Window", 40)}}},
                      {{"name", "close"}, {"rect", rect(320, -20, 80, 80)}, {"components", {image("ui/close")}}}}}},
                   {{"name", "content"}, {"rect", rect(0, -120, 720, 4000)}, {"children", rows}}}}};
  // The directories come first because ofstream does not create them. Each stream is a temporary,
  // so its file is flushed and closed at the end of its own statement, before anything reads it.
  std::filesystem::create_directories(root + "/prefab/bench");
  std::ofstream(root + "/prefab/bench/row.json") << row.dump(1);
  std::ofstream(root + "/prefab/bench/window.json") << window.dump(1);
}

struct Fixture {
  Fixture() {
    char pattern[] = "/tmp/korveland-bench-XXXXXX";
    if (::mkdtemp(pattern)) dir = pattern;
    write_templates(dir);
    eng::Log::set_stderr(false);
    // The registered names must match the "type" strings written by image() and label().
    eng::ComponentRegistry::add<BenchImage>("BenchImage");
    eng::ComponentRegistry::add<BenchLabel>("BenchLabel");
    eng::Resources::set_roots({dir});
    parent = scene.create("ui");
  }
  ~Fixture() {
    std::error_code ec;
    // The error_code overload ignores a failed removal instead of throwing out of a destructor.
    std::filesystem::remove_all(dir, ec);
  }
  // Flushes right after the destroy, so a deferred removal is carried out here and objects don't
  // pile up from one iteration to the next.
  void destroy(eng::GameObject* o) {
    scene.destroy(o);
    scene.flush_destroys();
  }
  std::string dir;
  eng::Scene scene;
  eng::GameObject* parent = nullptr;
};

// Built on the first call and kept until exit, so the benchmarks share one scene and one set of
// template files. Each benchmark fetches it before its loop, which keeps the setup out of the
// timing.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_InstantiateCachedWindow(benchmark::State& state) {
  Fixture& f = fixture();
  eng::Resources::clear_cache();
  // Loads the window ahead of the loop, so reading and parsing it is not part of the first timed
  // iteration.
  eng::Resources::template_json("prefab/bench/window");
  size_t nodes = 0;
  for (auto _ : state) {
    eng::GameObject* w = eng::Resources::instantiate("prefab/bench/window", f.parent);
    state.PauseTiming();
    // Counted before the destroy. The one object subtracted is the "ui" parent, so 201 objects in
    // the scene report 200 nodes.
    nodes = f.scene.object_count() - 1;
    f.destroy(w);
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_InstantiateCachedWindow)->Unit(benchmark::kMicrosecond);

void BM_LoadAndInstantiateWindow(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Cleared inside the timed part, so each iteration starts without cached templates. Only the
    // program's own cache is dropped; the operating system may still serve the files from memory.
    eng::Resources::clear_cache();
    eng::GameObject* w = eng::Resources::instantiate("prefab/bench/window", f.parent);
    state.PauseTiming();
    f.destroy(w);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndInstantiateWindow)->Unit(benchmark::kMicrosecond);

// The reverse of the cached benchmark: building the window is paused and only the destroy with its
// flush is timed.
void BM_DestroyWindow(benchmark::State& state) {
  Fixture& f = fixture();
  eng::Resources::template_json("prefab/bench/window");
  for (auto _ : state) {
    state.PauseTiming();
    eng::GameObject* w = eng::Resources::instantiate("prefab/bench/window", f.parent);
    state.ResumeTiming();
    f.destroy(w);
  }
}
BENCHMARK(BM_DestroyWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
