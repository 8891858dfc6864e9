// The whole game played by scripts, headless: a new player from the title through the tutorial's
// lobby and first battle, that battle played on to the clear of map 0, the result and the lobby
// with map 1 open; then the next start, a battle on map 1 with no soldier bought, lost. Each
// stage's screenshot is kept beside the test binary (screenshots/whole_game_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/Result.h"
#include "data/Resource.h"
#include "data/nanoo_data.h"
#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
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

TEST(WholeGame, ANewPlayerClearsMapZeroThroughTheHudAndTheNextStartLosesOnMapOne) {
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string prefix = shots_prefix();
  const std::map<std::string, std::string> values = {{"CHAIN_WAIT", "30"}, {"SHOT", prefix}};

  // The first start: the tutorial, its battle played on to the clear.
  ASSERT_TRUE(test::write_script("whole_game_clear.script", values, dir.file("clear.script")));
  BattleWatch::battles.clear();
  BannerWatch::banners.clear();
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
    if (i + 1 == BannerWatch::banners.size()) EXPECT_NEAR(shown.seconds, 2.0, 2.5 / 60);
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
  auto saved = saved_sections(dir.file("data"));
  EXPECT_EQ(outgame(saved, "MAPS"), "0*c.1*0") << "map 0 cleared, map 1 open with no wave reached";
  EXPECT_EQ(outgame(saved, "SELECTED_MAP_ID"), "1");
  EXPECT_EQ(outgame(saved, "IS_TUTORIAL"), "true");
  const std::string expAfterClear = leader(saved, "exp");
  EXPECT_EQ(expAfterClear, std::to_string(won.expAfter));

  // The next start: no tutorial, a battle on map 1 with nothing bought, the revive declined.
  ASSERT_TRUE(test::write_script("whole_game_lose.script", values, dir.file("lose.script")));
  BattleWatch::battles.clear();
  const test::InProcessRun second = test::run_game_in_process(
      dir.file("data"), dir.file("lose.script"), host, [](eng::GameObject& o) { o.add_component<BattleWatch>(); });
  ASSERT_EQ(second.exit_code, 0) << second.log;
  ASSERT_EQ(BattleWatch::battles.size(), 1u);
  const Battle lost = BattleWatch::battles[0];
  EXPECT_EQ(lost.map, 1);
  EXPECT_EQ(lost.clearedBefore, std::vector<int>{0});
  EXPECT_EQ(lost.levelBefore, won.levelAfter);
  EXPECT_EQ(lost.expBefore, won.expAfter) << "the experience came through the restart";
  EXPECT_EQ(lost.gemsBefore, won.gemsAfter) << "the gems came through the restart";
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
  saved = saved_sections(dir.file("data"));
  EXPECT_EQ(outgame(saved, "MAPS"), "0*c.1*" + std::to_string(lost.maxWave)) << "the best wave of map 1 is kept";
  EXPECT_EQ(leader(saved, "exp"), std::to_string(lost.expAfter));
  EXPECT_EQ(leader(saved, "levelId"), std::to_string(lost.levelAfter));

  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(prefix).parent_path()))
    if (entry.path().filename().string().rfind("whole_game_", 0) == 0) test::expect_drawn(entry.path().string());
}

}  // namespace
