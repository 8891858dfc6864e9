// What the save tests share: a fresh save model over a temp data folder, the real tables, a fixed
// server clock and the embedded backend behind a scriptable double, driven frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/json.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/time.h"
#include "lobby/Lobby.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "tests/support/fake_backend.h"
#include "tests/support/temp_dir.h"

namespace save_test {

using namespace std::chrono;

// A moment in UTC from its parts.
inline game::DateTime utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return game::DateTime{sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s}};
}

// The fake with replies chosen per slot key (the plain double scripts by call kind only).
class SlotBackend : public eng::FakeBackend {
 public:
  using eng::FakeBackend::FakeBackend;
  std::map<std::string, eng::FakeReply> load_replies, save_replies;

  // The "key" argument of every recorded call of `call`, in order.
  std::vector<std::string> keys(eng::BackendCall call) const {
    std::vector<std::string> out;
    for (const auto& c : calls())
      if (c.call == call) out.push_back(c.args.value("key", ""));
    return out;
  }
  int saves_of(const std::string& key) const {
    int n = 0;
    for (const auto& k : keys(eng::BackendCall::StorageSave)) n += k == key;
    return n;
  }

 protected:
  void do_storage_load(const std::string& key, Reply reply) override {
    if (auto it = load_replies.find(key); it != load_replies.end()) script(eng::BackendCall::StorageLoad, it->second);
    eng::FakeBackend::do_storage_load(key, std::move(reply));
  }
  void do_storage_save(const std::string& key, const std::string& value, bool is_private, Reply reply) override {
    if (auto it = save_replies.find(key); it != save_replies.end()) script(eng::BackendCall::StorageSave, it->second);
    eng::FakeBackend::do_storage_save(key, value, is_private, std::move(reply));
  }
};

inline std::optional<std::string> read_text_file(const std::string& path) { return eng::fs::read(path); }

// Loads the real design tables once; a test that swaps in its own rows calls tables_changed().
inline bool& tables_dirty() {
  static bool dirty = true;
  return dirty;
}
inline void ensure_real_tables() {
  if (!tables_dirty()) return;
  game::json::Reset();
  for (const char* key : {"strs", "language", "news"}) {
    auto text = eng::fs::read(std::string(GAME_SOURCE_DIR) + "/assets/tables/8390_" + key + ".json");
    ASSERT_TRUE(text) << key;
    ASSERT_TRUE(game::json::ParseFile(key, *text)) << key;
  }
  tables_dirty() = false;
}

class SaveTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ensure_real_tables();
    begin_world(dir.path());
  }

  void TearDown() override { end_world(); }

  // A fresh start of the game over the data folder `data_dir`: empty model, fixed clock, a new
  // embedded service signed in behind a new double.
  void begin_world(const std::string& data_dir) {
    end_world();
    eng::Log::clear_history();
    game::Lobby::focused_leaderId = 0;
    game::time::checkedTime = utc(2025, 3, 8, 12);
    game::time::offset = 0;
    eng::fs::mkdirs(data_dir);
    eng::AppPaths::set_data_dir(data_dir);
    eng::prefs().open(eng::AppPaths::join(data_dir, "prefs.json"));
    alerts.clear();
    quiet_calls();
    real = std::make_shared<eng::EmbeddedBackend>(
        eng::EmbeddedBackendOptions{.db_path = eng::AppPaths::join(data_dir, "backend.sqlite"), .locale = "en_US"});
    auto signed_in = eng::run_backend_call([&](eng::BackendCallback cb) { real->sign_in_guest(cb); });
    ASSERT_TRUE(signed_in && signed_in->ok());
    fake = std::make_shared<SlotBackend>(real);
    eng::Backend::install(fake);
  }
  // The next start on the same device: the process's state goes, the files and the service stay.
  void restart() {
    eng::Dispatch::clear();
    eng::Scheduler::reset();
    game::userData::Reset();
    game::nanoo_data::Reset();
    quiet_calls();
    fake = std::make_shared<SlotBackend>(real);
    eng::Backend::install(fake);
  }
  // No screens in these tests: the alert is recorded and the busy overlay does nothing.
  void quiet_calls() {
    game::userData::calls().Dialog_Show_alert = [this](const std::string& text) { alerts.push_back(text); };
    game::userData::calls().Waiting_Show = [](const std::string&) {};
    game::userData::calls().Waiting_Hide = [] {};
  }
  void end_world() {
    eng::Backend::install(nullptr);
    eng::Dispatch::clear();
    eng::Scheduler::reset();
    eng::Time::reset();
    game::userData::Reset();
    game::nanoo_data::Reset();
    game::time::Reset();
    eng::AppPaths::set_data_dir("");
    fake.reset();
    real.reset();
  }

  // One frame: engine time, the double's clock and answers, the dispatch queue, then due waits.
  void frame(double dt = 1.0 / 60) {
    eng::Time::advance(dt);
    fake->pump(1, dt);
    eng::Scheduler::tick();
  }
  template <class T>
  bool run(eng::Task<T>& task, int max_frames = 2000, double dt = 1.0 / 60) {
    for (int i = 0; i < max_frames && !task.done(); ++i) frame(dt);
    return task.done();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  // Writes straight to the embedded service, as the operator or an earlier run would.
  void put_slot(const std::string& key, const std::string& value) {
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { real->storage_save(key, value, true, cb); });
    ASSERT_TRUE(r && r->ok());
  }
  // The slot's value as stored; nullopt when it was never written.
  std::optional<std::string> slot(const std::string& key) {
    auto r = eng::run_backend_call([&](eng::BackendCallback cb) { real->storage_load(key, cb); });
    if (!r || !r->ok() || !r->values.contains("StorageValue")) return std::nullopt;
    return r->values["StorageValue"].get<std::string>();
  }

  // A small complete model whose account section names where it came from.
  static void small_model(const std::string& source, const std::string& calls = "10") {
    game::userData::data_sys = game::userData_sys::getSysDefaultData();
    game::userData::data_sys["LANGUAGE"] = "en";
    game::userData::data_outgame = game::userData_outgame::getDefault();
    game::userData::data_outgame["SOURCE"] = source;
    game::userData::data_outgame["COUNT_CALL_NANOO"] = calls;
    game::userData::data_ingame = {{"0",
                                    {{"levelId", "3"},
                                     {"exp", "5"},
                                     {"exp_max", "80"},
                                     {"tech_0", ""},
                                     {"unlockedTechSlots", ""},
                                     {"buff_ap", "0"},
                                     {"myUnitIds", "499.501"}}}};
    game::userData::data_timestamp = {{"BANK_DEPOSIT", game::StampTime::from(utc(2025, 3, 1, 9, 30))}};
    game::userData::set_loaded(true);
  }
  static std::string stored_model(const std::string& source, const std::string& calls = "10") {
    small_model(source, calls);
    std::string s = game::nanoo_data::MakeStoredData();
    clear_model();
    return s;
  }
  // Empty sections and not loaded; the calls stay as the test set them.
  static void clear_model() {
    game::userData::data_sys.clear();
    game::userData::data_outgame.clear();
    game::userData::data_ingame.clear();
    game::userData::data_timestamp.clear();
    game::userData::set_loaded(false);
  }
  static std::string source_of_model() {
    auto it = game::userData::data_outgame.find("SOURCE");
    return it == game::userData::data_outgame.end() ? "" : it->second;
  }
  // The SOURCE of a stored form, "" when it holds none, "?" when it does not parse.
  static std::string source_of(const std::optional<std::string>& stored) {
    if (!stored) return "<none>";
    const std::string text = game::nanoo_data::Decompress(*stored);
    const size_t at = text.find("\"SOURCE\":\"");
    if (at == std::string::npos) return text.find("data_outgame@") == std::string::npos ? "?" : "";
    const size_t start = at + 10;
    return text.substr(start, text.find('"', start) - start);
  }

  test::TempDir dir;
  std::shared_ptr<eng::EmbeddedBackend> real;
  std::shared_ptr<SlotBackend> fake;
  std::vector<std::string> alerts;
};

}  // namespace save_test
