// A fresh game over a temp data folder with a real embedded wallet behind the scriptable backend double.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Resource.h"
#include "data/nanoo_resource.h"
#include "data/userData.h"
#include "data/userData_que_resource.h"
#include "platform/backend/embedded_backend.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fresh_game.h"
#include "tests/support/temp_dir.h"

namespace test {

class CurrencyWorld {
 public:
  // `dir` empty: a temp folder of its own; otherwise that folder, shared with other processes.
  explicit CurrencyWorld(std::string dir = {}) : dir_(dir.empty() ? own_.path() : dir) {
    fresh_game();
    eng::AppPaths::set_data_dir(dir_);
    store = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = eng::AppPaths::join(dir_, eng::kBackendDbFileName), .locale = "en_US"});
    fake = std::make_shared<eng::FakeBackend>(store);
    eng::Backend::install(fake);
    bool signed_in = false;
    fake->sign_in_guest([&](const eng::BackendResult& r) { signed_in = r.ok(); });
    fake->pump_until([&] { return signed_in; });
    EXPECT_TRUE(signed_in);
    fake->clear_calls();
  }
  ~CurrencyWorld() {
    game::ResetRegistry::reset_all();
    eng::Backend::install(nullptr);
    fresh_game();
    eng::AppPaths::set_data_dir("");
  }
  CurrencyWorld(const CurrencyWorld&) = delete;
  CurrencyWorld& operator=(const CurrencyWorld&) = delete;

  const std::string& dir() const { return dir_; }
  std::string db_path() const { return eng::AppPaths::join(dir_, eng::kBackendDbFileName); }
  std::string queue_file() const { return eng::AppPaths::join(dir_, "saveData/queue_resource.json"); }
  std::optional<std::string> queue_text() const { return eng::fs::read(queue_file()); }

  // Sets balances straight in the store, as they stood before the game ran.
  void set_wallet(const std::vector<eng::WalletItem>& items) {
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { store->wallet_set(items, cb); });
    ASSERT_TRUE(r && r->ok());
  }
  // Every balance the store holds, by code.
  std::map<std::string, std::int64_t> wallet() {
    std::map<std::string, std::int64_t> out;
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { store->wallet_get_all(cb); });
    EXPECT_TRUE(r && r->ok());
    if (!r || !r->ok()) return out;
    for (const auto& item : r->values["items"]) out[item["currency"].get<std::string>()] = item["amount"].get<std::int64_t>();
    return out;
  }
  std::int64_t balance(const std::string& code) {
    auto w = wallet();
    auto it = w.find(code);
    return it == w.end() ? 0 : it->second;
  }

  // Pumps the double until the task ends; its result. A large `dt` lets time-outs pass.
  template <class T>
  T run(eng::Task<T> task, int max_frames = 600, double dt = 1.0 / 60) {
    bool done = fake->pump_until([&] { return task.done(); }, max_frames, dt);
    EXPECT_TRUE(done) << "the task did not end";
    if constexpr (std::is_void_v<T>) {
      if (done) task.result();
    } else {
      if (!done) return T{};
      return task.result();
    }
  }

  std::shared_ptr<eng::EmbeddedBackend> store;
  std::shared_ptr<eng::FakeBackend> fake;

 private:
  TempDir own_;
  std::string dir_;
};

}  // namespace test
