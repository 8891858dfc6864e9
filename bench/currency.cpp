// Currency speed: paying and reading through Resource, and a push of 30 changes to the embedded wallet.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/Resource.h"
#include "data/nanoo_resource.h"
#include "data/userData_que_resource.h"
#include "kit/reset_registry.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "shell/register_services.h"

namespace {

using que = game::userData_que_resource;

// Runs a task to its end, the way the frame loop would hand it the backend's answers.
template <class T>
void finish(eng::Task<T>& task) {
  while (!task.done()) eng::Dispatch::run_pending();
}

// A signed-in embedded wallet over a temp data folder, with a warm balance cache.
struct Wallet {
  std::string dir;
  std::shared_ptr<eng::EmbeddedBackend> backend;

  Wallet() {
    eng::Log::set_stderr(false);
    eng::Dispatch::bind_main_thread();
    game::register_services();
    game::ResetRegistry::reset_all();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/korveland-bench-XXXXXX";
    dir = mkdtemp(pattern.data()) ? pattern : "";
    eng::AppPaths::set_data_dir(dir);
    backend = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = dir + "/backend.sqlite", .locale = "en_US"});
    eng::Backend::install(backend);
    bool signed_in = false;
    backend->sign_in_guest([&](const eng::BackendResult& r) { signed_in = r.ok(); });
    while (!signed_in) eng::Dispatch::run_pending();
    std::optional<eng::BackendResult> set;
    backend->wallet_set({{"GE", 1000}, {"GD", 0}, {"DI", 50}, {"ID", 10}, {"IP", 0}, {"TT", 3}},
                        [&](const eng::BackendResult& r) { set = r; });
    while (!set) eng::Dispatch::run_pending();
    auto warm = game::nanoo_resource::LoadResourceAll();
    finish(warm);
  }
  ~Wallet() {
    game::register_services();
    game::ResetRegistry::reset_all();
    eng::Backend::install(nullptr);
    backend.reset();
    eng::AppPaths::set_data_dir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Each payment writes the queue file (temp file, fsync, rename) and refreshes the counters; every
// 30th pushes to the wallet.
void BM_ResourceIncrease(benchmark::State& state) {
  Wallet w;
  for (auto _ : state) {
    auto t = game::Resource::Increase("GEM", 1);
    finish(t);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResourceIncrease);

void BM_ResourceGetValue(benchmark::State& state) {
  Wallet w;
  auto pay = game::Resource::Increase("GEM", 5);
  finish(pay);
  for (auto _ : state) {
    auto t = game::Resource::getValue("GEM");
    finish(t);
    benchmark::DoNotOptimize(t.result());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResourceGetValue);

// Thirty changes merged over every key, then one push: the credit read, one batch set and the
// queue file's removal.
void BM_Push30Changes(benchmark::State& state) {
  Wallet w;
  for (auto _ : state) {
    state.PauseTiming();
    que::que_resource = {{"GEM", 5}, {"GEM_BANK", 5}, {"DIAMOND", 5}, {"IDEA", 5}, {"IDEA_PIECE", 5}, {"TIME_TICKET", 5}};
    que::count_call = 30;
    que::Save();
    state.ResumeTiming();
    auto push = que::Upload();
    finish(push);
  }
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_Push30Changes);

}  // namespace
