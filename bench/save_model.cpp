// Save model speed: a full late-game model turned into its stored text, saved to the local file
// (with its fsync), and loaded back from that file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/nanoo_data.h"
#include "data/userData.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace {

using namespace game;

// Times turning the save model into stored text, writing it to a file and loading it back, all on
// one shared fixture. The constructor points the data folder at a fresh temp folder and loads the
// fixture into the game's global state, which the benchmarks then use; the destructor removes the
// folder. An empty text marks a fixture that could not be read or loaded, and each benchmark then
// skips with an error.
struct World {
  std::string dir;
  std::string text;  // the plain save text of the fixture

  World() {
    eng::Log::set_stderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "korveland-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? pattern : "";
    eng::AppPaths::set_data_dir(dir);
    text = eng::fs::read(std::string(GAME_ASSETS_DIR) + "/../tests/fixtures/save/late_game.txt").value_or("");
    if (!nanoo_data::MakeLoadData(text)) text.clear();
    userData::set_loaded(true);
  }
  ~World() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// Built on the first call and kept until exit, so any benchmark can run alone and the fixture is
// loaded once.
World& world() {
  static World w;
  return w;
}

void BM_SaveToStoredText(benchmark::State& state) {
  World& w = world();
  if (w.text.empty()) return state.SkipWithError("no late-game fixture");
  size_t stored = 0;
  for (auto _ : state) {
    std::string s = nanoo_data::MakeStoredData();
    stored = s.size();
    // Keeps the compiler from dropping a string that nothing else uses.
    benchmark::DoNotOptimize(s);
  }
  state.counters["text_bytes"] = static_cast<double>(w.text.size());
  state.counters["stored_bytes"] = static_cast<double>(stored);
}
BENCHMARK(BM_SaveToStoredText)->Unit(benchmark::kMicrosecond);

void BM_SaveToFile(benchmark::State& state) {
  World& w = world();
  if (w.text.empty()) return state.SkipWithError("no late-game fixture");
  for (auto _ : state)
    if (!userData::Save()) return state.SkipWithError("save failed");
  state.counters["file_bytes"] = static_cast<double>(eng::fs::file_size(nanoo_data::path_saveFile()));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadFromFile(benchmark::State& state) {
  World& w = world();
  // Saves first, outside the timing, so there is a file to read even when this benchmark is the
  // only one selected.
  if (w.text.empty() || !userData::Save()) return state.SkipWithError("no save to load");
  for (auto _ : state) {
    // Each pass covers both the file read and the rebuilding of the model from its text.
    const std::string text = nanoo_data::Load();
    if (!nanoo_data::MakeLoadData(text)) return state.SkipWithError("load failed");
  }
  state.counters["leaders"] = static_cast<double>(userData::data_ingame.size());
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
