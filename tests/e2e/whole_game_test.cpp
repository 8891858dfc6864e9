// The whole game played by scripts, headless, in two halves that run side by side: a new player
// from the title through the tutorial's lobby and first battle, that battle played on to the clear
// of map 0, the result and the lobby with map 1 open; then the next start, a battle on map 1 with no
// soldier bought, lost. The second half starts from the data folder the first half quit with, kept
// in tests/fixtures/whole_game; the first half checks that it still quits with exactly that folder
// (GAME_WRITE_WHOLE_GAME_FIXTURE=1 writes it anew). Each stage's screenshot is kept beside the test
// binary (screenshots/whole_game_*.png).
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Result.h"
#include "data/Resource.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/backend/embedded_backend.h"
#include "platform/core/time.h"
#include "platform/io/files.h"
#include "platform/ui/label.h"
#include "tests/e2e/screen_check.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

// What one battle of a run did, read from the game's own state as it went.
struct Battle {
  int map = -1;
  std::vector<int> clearedBefore;
  int levelBefore = -1, expBefore = -1, expMaxBefore = -1;
  int gemsBefore = -1;  // the balance (wallet and pending) as the battle starts
  std::string result;   // "clear" or "fail"
  int maxWave = 0;
  int gatherGems = 0;
  int finalExp = 0;
  bool newRecord = false;
  int gemsAtResult = -1;  // once the result window is open: its payments made
  int levelAfter = -1, expAfter = -1;  // back in the lobby, its level-up check done
  int gemsAfter = -1;
  int selectedAfter = -1;
  std::vector<int> clearedAfter, unlockedAfter;
  bool backInLobby = false;
};

// Follows the scene state: battle, result, lobby. Balances are read through the currency API,
// whose reads finish on later frames; each read holds its target until it does.
struct BattleWatch : eng::Component {
  static inline std::vector<Battle> battles;
  std::string last;
  struct Read {
    eng::Task<int> task;
    int Battle::*field;
    size_t battle;
  };
  std::vector<Read> reads;
  double settle_at = -1;  // when to read the lobby's state after a battle

  void read_gems(int Battle::*field) { reads.push_back({game::Resource::getValue("GEM"), field, battles.size() - 1}); }

  void Update() override {
    for (auto it = reads.begin(); it != reads.end();)
      if (it->task.done()) {
        battles[it->battle].*(it->field) = it->task.failed() ? -2 : it->task.result();
        it = reads.erase(it);
      } else {
        ++it;
      }
    const std::string scene = game::states::stateScene;
    // The lobby levels the leader up and pays the level on its first frames; read after them.
    if (settle_at >= 0 && eng::Time::unscaled_time() >= settle_at && !battles.empty()) {
      settle_at = -1;
      Battle& b = battles.back();
      b.levelAfter = game::userData::levelID_leader();
      b.expAfter = game::Lobby::exp();
      read_gems(&Battle::gemsAfter);
    }
    if (scene == last) return;
    if (scene == "battle" && last != "battle") {
      Battle b;
      b.map = game::userData::selectedMapId();
      b.clearedBefore = game::userData::clearedMapIds();
      b.levelBefore = game::userData::levelID_leader();
      b.expBefore = game::Lobby::exp();
      b.expMaxBefore = game::userData::exp_max_leader();
      battles.push_back(b);
      read_gems(&Battle::gemsBefore);
    } else if (scene == "result" && !battles.empty()) {
      Battle& b = battles.back();
      b.result = game::Result::resultType;
      b.maxWave = game::Result::maxWave;
      b.gatherGems = game::Result::gatherGems;
      b.finalExp = game::Result::finalExp;
      b.newRecord = game::Result::isNewRecord;
      read_gems(&Battle::gemsAtResult);
    } else if (scene == "lobby" && last == "result" && !battles.empty()) {
      Battle& b = battles.back();
      b.backInLobby = true;
      settle_at = eng::Time::unscaled_time() + 1.5;
      b.selectedAfter = game::userData::selectedMapId();
      b.clearedAfter = game::userData::clearedMapIds();
      b.unlockedAfter = game::userData::unlockedMapIds();
    }
    last = scene;
  }
};

// Each wave banner of the run as it first shows: its title and text, and the battle time its key
// stayed in the open-window list (cut short when the next wave's banner replaced it).
struct BannerWatch : eng::Component {
  struct Shown {
    std::string title, desc;
    double seconds = -1;
  };
  static inline std::vector<Shown> banners;
  double since = -1;
  int keys = 0;
  void Update() override {
    const auto& list = game::states::openedWindows;
    const int now = static_cast<int>(std::count(list.begin(), list.end(), "wave"));
    eng::GameObject* b = game::v::trUI() ? game::v::trUI()->find("window/wave") : nullptr;
    const std::string title = b ? label(b, "layout/panel/t_title") : "";
    const bool fresh = now > 0 && (keys == 0 || (!banners.empty() && banners.back().title != title));
    if (fresh) {
      if (!banners.empty() && banners.back().seconds < 0) banners.back().seconds = eng::Time::time() - since;
      banners.push_back({title, label(b, "layout/panel/t_desc"), -1});
      since = eng::Time::time();
    }
    if (now == 0 && keys > 0 && !banners.empty() && banners.back().seconds < 0)
      banners.back().seconds = eng::Time::time() - since;
    keys = now;
  }
  static std::string label(eng::GameObject* from, const char* path) {
    const eng::Label* l = from ? game::v::label_at(from, path) : nullptr;
    return l ? l->text() : "";
  }
};

std::string shots_prefix() {
  std::filesystem::create_directories("screenshots");
  return std::filesystem::absolute("screenshots/whole_game").string();
}

// The saved model's sections ("data_outgame", "data_ingame", ...) as the quit save left them.
std::map<std::string, nlohmann::json> saved_sections(const std::string& data_dir) {
  std::map<std::string, nlohmann::json> out;
  const std::optional<std::string> stored = eng::fs::read(data_dir + "/saveData/queue_gamedata.json");
  if (!stored) return out;
  const std::string text = game::nanoo_data::Decompress(*stored);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('#', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    const size_t sep = part.find('@');
    if (sep != std::string::npos) out[part.substr(0, sep)] = nlohmann::json::parse(part.substr(sep + 1), nullptr, false);
    at = end + 1;
  }
  return out;
}

std::string outgame(const std::map<std::string, nlohmann::json>& s, const char* key) {
  auto it = s.find("data_outgame");
  return it == s.end() || !it->second.is_object() ? "" : it->second.value(key, "");
}
std::string leader(const std::map<std::string, nlohmann::json>& s, const char* key) {
  auto it = s.find("data_ingame");
  if (it == s.end() || !it->second.is_object() || !it->second.contains("0")) return "";
  return it->second["0"].value(key, "");
}

// Where the first half's end lives: the data folder and what the first half saw of the
// leader and the gems as it quit.
std::string fixture(const std::string& name) { return std::string(GAME_FIXTURES_DIR) + "/whole_game/" + name; }

bool writing_fixture() {
  const char* v = std::getenv("GAME_WRITE_WHOLE_GAME_FIXTURE");
  return v && *v && std::string(v) != "0";
}

// The backend's store as text, a line a row in sorted order, saves decompressed. The accounts'
// creation times are the device's clock and their ids are random; `ids` receives the ids.
std::string store_rows(const std::string& db_path, std::vector<std::string>& ids) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open " + db_path;
  }
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
  while (list && sqlite3_step(list) == SQLITE_ROW)
    tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  std::vector<std::string> lines;
  for (const std::string& table : tables) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
      std::string line = table;
      for (int c = 0; c < sqlite3_column_count(rows); ++c) {
        const std::string column = sqlite3_column_name(rows, c);
        const unsigned char* value = sqlite3_column_text(rows, c);
        const std::string text = value ? reinterpret_cast<const char*>(value) : "null";
        if (table == "accounts" && column == "open_id") ids.push_back(text);
        line += " " + column + "=" + (column == "created_at" ? "*" : game::nanoo_data::Decompress(text));
      }
      lines.push_back(line);
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// What the next start reads of a data folder: each file by its path below the folder, the store as
// its rows, the save queue decompressed, the accounts' random ids as "<open id>". The log is the
// run's account, not its state.
std::map<std::string, std::string> folder_state(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::vector<std::string> ids;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(entry.path(), dir).generic_string();
    if (rel == "game.log" || rel.ends_with("-wal") || rel.ends_with("-shm")) continue;
    if (rel == eng::kBackendDbFileName) {
      out[rel] = store_rows(entry.path().string(), ids);
      continue;
    }
    const std::string text = eng::fs::read(entry.path().string()).value_or("");
    out[rel] = rel == "saveData/queue_gamedata.json" ? game::nanoo_data::Decompress(text) : text;
  }
  for (const std::string& id : ids)
    for (auto& [path, text] : out)
      for (size_t at = text.find(id); !id.empty() && at != std::string::npos; at = text.find(id, at))
        text.replace(at, id.size(), "<open id>");
  return out;
}

// The first line where `want` and `got` part, from each.
std::string first_difference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la)), more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "";
    if (!more_a || !more_b || la != lb)
      return "line " + std::to_string(line) + "\n  want: " + (more_a ? la.substr(0, 300) : "(end)") +
             "\n  got:  " + (more_b ? lb.substr(0, 300) : "(end)");
  }
}

// The screenshots a written script takes, each removed first so only this run's count.
std::vector<std::string> script_shots(const std::string& script) {
  std::vector<std::string> shots;
  std::istringstream in(test::read_text(script));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot ", 0) == 0) shots.push_back(line.substr(11));
  for (const std::string& shot : shots) std::filesystem::remove(shot);
  return shots;
}

TEST(WholeGame, ANewPlayerClearsMapZeroThroughTheHudAndQuitsWithTheFolderOfTheNextStart) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> values = {{"CHAIN_WAIT", "30"}, {"SHOT", shots_prefix()}};

  // The first start: the tutorial, its battle played on to the clear.
  ASSERT_TRUE(test::write_script("whole_game_clear.script", values, dir.file("clear.script")));
  const std::vector<std::string> shots = script_shots(dir.file("clear.script"));
  BattleWatch::battles.clear();
  BannerWatch::banners.clear();
  // Both halves are a player who agreed to the privacy policy at an earlier start; the consent's
  // own first start is tests/e2e/consent_test.cpp.
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun first =
      test::run_game_in_process(dir.file("data"), dir.file("clear.script"), host, [](eng::GameObject& o) {
        o.add_component<BattleWatch>();
        o.add_component<BannerWatch>();
      });
  ASSERT_EQ(first.exit_code, 0) << first.log;
  // Every wave's start shows its banner, "WAVE n" over text 124, for two seconds unless the next
  // wave's replaces it; the clear of the last wave shows none.
  ASSERT_EQ(BannerWatch::banners.size(), 8u);
  for (size_t i = 0; i < BannerWatch::banners.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& shown = BannerWatch::banners[i];
    EXPECT_EQ(shown.title, "WAVE " + std::to_string(i + 1));
    EXPECT_EQ(shown.desc, "The undead are coming!");
    // Two frames either way: the watcher sees the key a frame after it comes and goes.
    EXPECT_LE(shown.seconds, 2.0 + 2.5 / 60);
    if (i + 1 == BannerWatch::banners.size()) {
      EXPECT_NEAR(shown.seconds, 2.0, 2.5 / 60);
    }
  }
  ASSERT_EQ(BattleWatch::battles.size(), 1u);
  const Battle won = BattleWatch::battles[0];
  EXPECT_EQ(won.map, 0);
  EXPECT_TRUE(won.clearedBefore.empty());
  EXPECT_EQ(won.result, "clear");
  EXPECT_EQ(won.maxWave, 8) << "map 0 has 8 waves";
  // The first map not yet cleared earns the full experience: the wave times the map's number.
  EXPECT_EQ(won.finalExp, 8);
  EXPECT_EQ(won.levelAfter, won.levelBefore) << "short of the next level";
  EXPECT_EQ(won.expAfter, won.expBefore + 8) << "credited once";
  // The battle's drops were paid as they landed; the first clear adds half of them once.
  EXPECT_GT(won.gatherGems, 0);
  EXPECT_EQ(won.gemsAtResult, won.gemsBefore + won.gatherGems + won.gatherGems / 2);
  EXPECT_EQ(won.gemsAfter, won.gemsAtResult);
  ASSERT_TRUE(won.backInLobby);
  EXPECT_EQ(won.clearedAfter, std::vector<int>{0});
  EXPECT_EQ(won.unlockedAfter, (std::vector<int>{0, 1}));
  EXPECT_EQ(won.selectedAfter, 1) << "the clear moves the selection on";
  EXPECT_EQ(test::occurrences(first.log, "script line"), 0);
  // The quit save holds the clear.
  const auto saved = saved_sections(dir.file("data"));
  EXPECT_EQ(outgame(saved, "MAPS"), "0*c.1*0") << "map 0 cleared, map 1 open with no wave reached";
  EXPECT_EQ(outgame(saved, "SELECTED_MAP_ID"), "1");
  EXPECT_EQ(outgame(saved, "IS_TUTORIAL"), "true");
  EXPECT_EQ(leader(saved, "exp"), std::to_string(won.expAfter));
  EXPECT_EQ(leader(saved, "levelId"), std::to_string(won.levelAfter));
  for (const std::string& shot : shots) test::expect_drawn(shot);

  // The second half starts where this one quit: the same folder, the same leader and gems.
  const nlohmann::json end = {{"levelAfter", won.levelAfter}, {"expAfter", won.expAfter}, {"gemsAfter", won.gemsAfter}};
  if (writing_fixture()) {
    std::filesystem::remove_all(fixture("after_clear"));
    std::filesystem::create_directories(fixture(""));
    std::filesystem::copy(dir.file("data"), fixture("after_clear"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(fixture("after_clear/game.log"));
    // The store's journal folded into the one file, as the game's own exit leaves it.
    const std::string store = fixture("after_clear/" + std::string(eng::kBackendDbFileName));
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    const int folded = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(folded, SQLITE_OK) << sqlite3_errstr(folded);
    std::filesystem::remove(store + "-wal");
    std::filesystem::remove(store + "-shm");
    std::ofstream(fixture("after_clear.json")) << end.dump(2) << "\n";
    GTEST_SKIP() << "wrote " << fixture("after_clear") << " and its .json";
  }
  EXPECT_EQ(nlohmann::json::parse(test::read_text(fixture("after_clear.json")), nullptr, false), end)
      << "the first half no longer ends where the second starts; see the comment at the top";
  // The fixture as the second half starts from it: with the agreement given.
  const std::string next_start = dir.file("next_start");
  std::filesystem::copy(fixture("after_clear"), next_start, std::filesystem::copy_options::recursive);
  ASSERT_TRUE(test::agree_privacy(next_start));
  const auto want = folder_state(next_start);
  const auto got = folder_state(dir.file("data"));
  for (const auto& [path, text] : want) {
    auto it = got.find(path);
    if (it == got.end())
      ADD_FAILURE() << path << " is missing";
    else if (it->second != text)
      ADD_FAILURE() << path << " differs:\n" << first_difference(text, it->second);
  }
  for (const auto& [path, text] : got) EXPECT_TRUE(want.count(path)) << path << " is new";
}

TEST(WholeGame, TheNextStartFromThatFolderLosesOnMapOneWithNothingBought) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::map<std::string, std::string> values = {{"CHAIN_WAIT", "30"}, {"SHOT", shots_prefix()}};
  const nlohmann::json won = nlohmann::json::parse(test::read_text(fixture("after_clear.json")), nullptr, false);
  ASSERT_TRUE(won.is_object()) << fixture("after_clear.json");
  std::filesystem::copy(fixture("after_clear"), dir.file("data"), std::filesystem::copy_options::recursive);
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const std::string expAfterClear = leader(saved_sections(dir.file("data")), "exp");
  ASSERT_EQ(expAfterClear, std::to_string(won.value("expAfter", -1)));

  // The next start: no tutorial, a battle on map 1 with nothing bought, the revive declined.
  ASSERT_TRUE(test::write_script("whole_game_lose.script", values, dir.file("lose.script")));
  const std::vector<std::string> shots = script_shots(dir.file("lose.script"));
  BattleWatch::battles.clear();
  const test::InProcessRun second = test::run_game_in_process(
      dir.file("data"), dir.file("lose.script"), host, [](eng::GameObject& o) { o.add_component<BattleWatch>(); });
  ASSERT_EQ(second.exit_code, 0) << second.log;
  ASSERT_EQ(BattleWatch::battles.size(), 1u);
  const Battle lost = BattleWatch::battles[0];
  EXPECT_EQ(lost.map, 1);
  EXPECT_EQ(lost.clearedBefore, std::vector<int>{0});
  EXPECT_EQ(lost.levelBefore, won.value("levelAfter", -1));
  EXPECT_EQ(lost.expBefore, won.value("expAfter", -1)) << "the experience came through the restart";
  EXPECT_EQ(lost.gemsBefore, won.value("gemsAfter", -1)) << "the gems came through the restart";
  EXPECT_EQ(lost.result, "fail");
  EXPECT_GT(lost.maxWave, 1);
  EXPECT_TRUE(lost.newRecord) << "the first waves on an uncleared map are its best";
  // One cleared map: map 1 is the first uncleared one and earns the full wave times 2.
  EXPECT_EQ(lost.finalExp, lost.maxWave * 2);
  // That passes the next level (the first needs 10, the second 20): the lobby takes the first's
  // threshold off once and pays its 100 gems once.
  EXPECT_EQ(lost.levelAfter, lost.levelBefore + 1);
  EXPECT_EQ(lost.expAfter, lost.expBefore + lost.finalExp - lost.expMaxBefore);
  EXPECT_EQ(lost.gemsAtResult, lost.gemsBefore + lost.gatherGems) << "a loss pays no clear bonus";
  EXPECT_EQ(lost.gemsAfter, lost.gemsAtResult + 100);
  ASSERT_TRUE(lost.backInLobby);
  EXPECT_EQ(lost.clearedAfter, std::vector<int>{0});
  EXPECT_EQ(lost.unlockedAfter, (std::vector<int>{0, 1}));
  EXPECT_EQ(lost.selectedAfter, 1) << "a loss keeps the map";
  const auto saved = saved_sections(dir.file("data"));
  EXPECT_EQ(outgame(saved, "MAPS"), "0*c.1*" + std::to_string(lost.maxWave)) << "the best wave of map 1 is kept";
  EXPECT_EQ(leader(saved, "exp"), std::to_string(lost.expAfter));
  EXPECT_EQ(leader(saved, "levelId"), std::to_string(lost.levelAfter));
  for (const std::string& shot : shots) test::expect_drawn(shot);
}

}  // namespace
