// A restart over the same data folder: the second run signs in as the same guest and loads the
// first run's save, from the cloud slot or from the local file, instead of starting afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/compressor.h"
#include "data/nanoo_data.h"
#include "kit/states.h"
#include "platform/app/app.h"
#include "platform/core/time.h"
#include "platform/io/app_paths.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kChainWait = "240";

// An operator command against the data folder's backend database; its stdout.
std::string backend(const std::string& data, const std::vector<std::string>& command, const std::string& scratch) {
  std::vector<std::string> args = {"backend", "--data-dir", data};
  args.insert(args.end(), command.begin(), command.end());
  const test::ChildRun run = test::run_game_binary(args, {}, scratch);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}

// The save text inside a stored (packed) save; "" when it does not unpack.
std::string unpacked(std::string stored) {
  while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
  const std::string_view prefix = game::nanoo_data::PREFIX;
  if (!stored.starts_with(prefix)) return "";
  return game::compressor::DecompressString(std::string_view(stored).substr(prefix.size())).value_or("");
}

// The first `n` characters of a save text, as the log shows what a load adopts.
std::string opening(const std::string& text, size_t n = 64) { return text.substr(0, std::min(n, text.size())); }

class Restart : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_TRUE(host_.start());
    ASSERT_TRUE(test::write_script("startup_to_title.script", {{"CHAIN_WAIT", kChainWait}}, dir_.file("title.script")));
  }

  // A run of the binary to the title, ended by its time limit.
  test::ChildRun run_to_title() {
    return test::run_game_binary({"--headless", "--seconds", std::to_string(std::stoi(kChainWait) + 5), "--seed", "3",
                                  "--data-dir", data_, "--table-host", host_.base_url(), "--script",
                                  dir_.file("title.script")},
                                 {{"https_proxy", host_.base_url()}}, dir_.path());
  }

  test::TempDir dir_;
  test::TableServer host_;
  std::string data_ = dir_.file("data");
};

TEST_F(Restart, TheSecondRunSignsInAsTheSameGuestAndAdoptsTheCloudSaveInsteadOfMakingANewOne) {
  const test::ChildRun first = run_to_title();
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // A new player: no local file, so a new save is made and uploaded to the player's slot.
  EXPECT_NE(first.err.find("exist local game data : False"), std::string::npos);
  EXPECT_NE(first.err.find("### NANOO Upload Success"), std::string::npos);
  const std::string account = backend(data_, {"account"}, dir_.path());
  ASSERT_EQ(account.rfind("openID ", 0), 0u) << account;
  const std::string stored = backend(data_, {"slot", game::nanoo_data::KEY_SAVE}, dir_.path());
  const std::string saved = unpacked(stored);
  ASSERT_NE(saved.find("data_sys@"), std::string::npos) << "the cloud slot holds no save: " << stored;

  const test::ChildRun second = run_to_title();
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(backend(data_, {"account"}, dir_.path()), account) << "a second guest account was made";
  // The preference store was kept, and the load adopted the first run's save from the cloud.
  EXPECT_EQ(second.err.find("PREFS. fresh store"), std::string::npos);
  EXPECT_NE(second.err.find("exist local game data : False"), std::string::npos);
  EXPECT_NE(second.err.find("||| SET NANOO DATA : " + opening(saved)), std::string::npos) << second.err;
  // Nothing new was made or uploaded over it.
  EXPECT_EQ(second.err.find("### NANOO Upload"), std::string::npos) << second.err;
  EXPECT_EQ(backend(data_, {"slot", game::nanoo_data::KEY_SAVE}, dir_.path()), stored);
}

// Closes the app, as the window's close button does, once play has gone on for a second.
struct CloseAfterPlay : eng::Component {
  double since = -1;
  void Update() override {
    if (!game::states::isPlay) return;
    if (since < 0) since = eng::Time::unscaled_time();
    if (eng::Time::unscaled_time() - since >= 1) eng::App::quit();
  }
};

TEST_F(Restart, AQuitInTheLobbySavesLocallyAndTheNextRunLoadsThatFileUploadsItAndDeletesIt) {
  ASSERT_TRUE(
      test::write_script("startup_to_lobby.script", {{"CHAIN_WAIT", "30"}}, dir_.file("lobby.script")));
  ASSERT_TRUE(test::agree_privacy(data_));
  const test::InProcessRun first = test::run_game_in_process(
      data_, dir_.file("lobby.script"), host_, [](eng::GameObject& o) { o.add_component<CloseAfterPlay>(); });
  ASSERT_EQ(first.exit_code, 0) << first.log;
  EXPECT_NE(first.log.find("SAVED. True"), std::string::npos) << first.log;
  eng::AppPaths::set_data_dir(data_);
  const std::string local_path = game::nanoo_data::path_saveFile();
  const std::string local = unpacked(test::read_text(local_path));
  ASSERT_NE(local.find("data_sys@"), std::string::npos) << "no local save at " << local_path;
  const std::string account = backend(data_, {"account"}, dir_.path());

  const test::ChildRun second = run_to_title();
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(backend(data_, {"account"}, dir_.path()), account);
  EXPECT_NE(second.err.find("exist local game data : True"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("||| SET NANOO DATA : " + opening(local)), std::string::npos) << second.err;
  // The local file holds every change since the last upload: it goes up, then goes away.
  EXPECT_NE(second.err.find("### NANOO Upload Success"), std::string::npos);
  EXPECT_NE(second.err.find("||| LOCAL DATA DELETE"), std::string::npos);
  EXPECT_EQ(second.err.find("||| LOCAL DATA DELETE FAIL"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(local_path));
  // The cloud now holds the local save, with the upload counted.
  // The lobby reads the wallet, so the saved count is whatever the first run's calls made it.
  std::string uploaded = local;
  const std::string mark = "\"COUNT_CALL_NANOO\":\"";
  const size_t at = uploaded.find(mark);
  ASSERT_NE(at, std::string::npos) << local;
  const size_t digits = at + mark.size(), end = uploaded.find('"', digits);
  ASSERT_NE(end, std::string::npos) << local;
  const int saved_count = std::stoi(uploaded.substr(digits, end - digits));
  uploaded.replace(digits, end - digits, std::to_string(saved_count + 1));
  EXPECT_EQ(unpacked(backend(data_, {"slot", game::nanoo_data::KEY_SAVE}, dir_.path())), uploaded);
}

}  // namespace
