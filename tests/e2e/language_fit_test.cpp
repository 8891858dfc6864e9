// Every text fits its box in every language: the whole game in this process, once per language
// the game speaks, through the title, the lobby, a research's confirmation and the battle HUD;
// on each screen no shown label reaches past its rect (the label reports its overflow). The
// screenshots stay in the build folder (screenshots/languages/).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/app/script.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

struct Screen {
  const char* name;
  const char* anchor;  // up a second: the screen is checked
  const char* window;  // whose labels are checked (a window under a dialog may be mid-animation)
};
const std::vector<Screen> kScreens = {
    {"title", "**/window/title/layout/btns/btn_start", "**/window/title"},
    {"lobby", "**/window/lobby/layout/btns/btn_conquest", "**/window/lobby"},
    {"dialog", "**/dialog/layout/btns/btn_buy", "**/dialog"},
    {"battle", "**/window/hud/battle/btn_produce_unit", "**/window/hud"},
};

std::string path_of(const eng::GameObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = "/" + o->name() + p;
  return p;
}

struct FitWatch : eng::Component {
  static inline std::map<std::string, std::set<std::string>> overflows;  // screen -> label paths
  static inline std::set<std::string> checked;
  std::map<std::string, double> since;
  void LateUpdate() override {
    if (game::states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    for (const auto& [name, anchor, window] : kScreens) {
      eng::GameObject* a = eng::find_script_path(anchor);
      if (!a || !a->active_in_hierarchy()) {
        since.erase(name);
        continue;
      }
      const double now = eng::Time::unscaled_time();
      if (!since.count(name)) since[name] = now;
      if (now - since[name] < 1.0 || checked.count(name)) continue;
      checked.insert(name);
      if (eng::GameObject* root = eng::find_script_path(window))
        for (eng::Label* l : root->get_components_in_children<eng::Label>())
          if (l->game_object().active_in_hierarchy() && !l->text().empty() && l->overflows())
            overflows[name].insert(path_of(&l->game_object()) + " \"" + l->text() + "\"");
    }
  }
};

class LanguageFit : public ::testing::TestWithParam<const char*> {};

TEST_P(LanguageFit, NoShownLabelReachesPastItsRect) {
  const std::string lang = GetParam();
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::filesystem::path kept = std::filesystem::current_path() / "screenshots" / "languages";
  std::filesystem::create_directories(kept);
  std::map<std::string, std::string> values;
  for (const auto& [name, anchor, window] : kScreens) values[std::string("SHOT_") + name] = (kept / (lang + "_" + name + ".png")).string();
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("window_shapes.script", values, dir.file("fit.script")));
  FitWatch::overflows.clear();
  FitWatch::checked.clear();
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("fit.script"), host, [](eng::GameObject& o) { o.add_component<FitWatch>(); }, 720,
      1280, true, {}, lang);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  for (const auto& [name, anchor, window] : kScreens) {
    EXPECT_TRUE(FitWatch::checked.count(name)) << name << " was never up in " << lang;
    for (const std::string& l : FitWatch::overflows[name]) ADD_FAILURE() << lang << " " << name << ": " << l;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFit,
                         ::testing::Values("en", "ko", "ja", "pt", "es", "de", "ru", "fr", "pl", "zh-Hant"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
