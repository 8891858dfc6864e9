// Every text fits its box in every language: the whole game in this process, once per language
// the game speaks, through the title, the lobby and every window it opens (leader info and a stat's
// tip, the research overview and tree, the stat upgrade list, the maps, the collection book, the
// HUD's quest, shop, ranking, fund, pass, bank and calendar windows, the settings, the research
// list and a research's confirmation), then the battle HUD with its soldier, camp and upgrade
// windows, the revive offer and the result. On each screen no shown label reaches past its rect
// (the label reports its overflow), and no label's text lies under an icon, a button or another
// label's text of its own card. The screenshots stay in the build folder (screenshots/languages/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/userData.h"
#include "kit/Tutorial.h"
#include "kit/states.h"
#include "platform/app/script.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_system.h"
#include "tests/e2e/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

struct Screen {
  const char* name;
  const char* anchor;  // up a second: the screen is checked
  std::vector<const char*> windows;  // whose labels are checked (a window under a dialog may be mid-animation)
  const char* scene = "";  // only in this scene, when given
};
const std::vector<Screen> kScreens = {
    {"title", "**/window/title/layout/btns/btn_start", {"**/window/title"}},
    {"lobby", "**/window/lobby/layout/btns/btn_conquest", {"**/window/lobby", "**/window/hud/menu", "**/window/hud/resource"}},
    {"leaderInfo", "**/window/leaderInfo/layout/btn_close", {"**/window/leaderInfo"}},
    {"leaderTip", "**/window/leaderInfo/layout/tip/textbox", {"**/window/leaderInfo/layout/tip"}},
    {"myResearch", "**/window/myResearch/layout/btn_close", {"**/window/myResearch"}},
    {"researchTree", "**/window/researchTree/layout/btn_close", {"**/window/researchTree"}},
    {"lobby_upgrade", "**/window/lobby_upgrade/layout/btn_close", {"**/window/lobby_upgrade"}},
    {"lobby_map", "**/window/lobby_map/layout/btn_close", {"**/window/lobby_map"}},
    {"collection", "**/window/dialog_collection/layout/btns/btn_close", {"**/window/dialog_collection"}},
    {"quest", "**/window/quest/layout/btn_close", {"**/window/quest"}},
    {"shop", "**/window/shop/layout/btn_close", {"**/window/shop"}},
    {"rank", "**/window/rank/layout/btn_close", {"**/window/rank"}},
    {"fund", "**/window/fund/layout/btn_close", {"**/window/fund"}},
    {"pass", "**/window/dialog_pass/layout/btns/btn_close", {"**/window/dialog_pass"}},
    {"bank", "**/window/bank/layout/btns/btn_close", {"**/window/bank"}},
    {"attendance", "**/window/dialog_attendance/layout/btns/btn_close", {"**/window/dialog_attendance"}},
    {"setting", "**/window/setting/layout/btn_close", {"**/window/setting"}},
    {"lobby_tech", "**/window/lobby_tech/layout/btn_close", {"**/window/lobby_tech"}},
    {"dialog", "**/dialog/layout/btns/btn_buy", {"**/dialog"}, "lobby"},
    {"battle", "**/window/hud/battle/btn_produce_unit", {"**/window/hud"}},
    {"produce_unit", "**/window/produce_unit/layout/btn_close", {"**/window/produce_unit"}},
    {"produce_camp", "**/window/produce_camp/layout/btn_close", {"**/window/produce_camp"}},
    {"upgrade", "**/window/upgrade/layout/btn_close", {"**/window/upgrade"}},
    {"revive", "**/dialog/layout/btns/btn_cancel", {"**/dialog"}, "battle"},
    {"result", "**/window/result/layout/info/btn_close", {"**/window/result"}},
};
// Screenshots taken without a check of their own (another tab of a checked window).
const std::vector<const char*> kExtraShots = {"myResearch_lock"};

std::string path_of(const eng::GameObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = "/" + o->name() + p;
  return p;
}

bool under(const eng::GameObject* o, const eng::GameObject* above) {
  for (; o; o = o->parent())
    if (o == above) return true;
  return false;
}

// The box the label's text was drawn in, output pixels.
eng::Rect ink(const eng::Label& l) {
  const eng::Rect& r = l.drawn_rect();
  return {r.x + l.layout().left, r.y + l.drawn_offset_y(), l.layout().width, l.layout().height};
}

std::string size_text(const eng::Label& l) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "text " + n(l.layout().width) + "x" + n(l.layout().height) + " in " + n(l.drawn_rect().w) + "x" + n(l.drawn_rect().h);
}

// Within one card: the nearest node above both is the label's parent or grandparent (a popup over
// a list, such as a stat's tip, lies further up).
bool same_card(const eng::GameObject* label, const eng::GameObject* other) {
  const eng::GameObject* p = label->parent();
  for (int up = 0; p && up < 2; ++up, p = p->parent())
    if (under(other, p)) return true;
  return false;
}

// What of `r` the masks above `o` let show.
eng::Rect visible(const eng::GameObject* o, eng::Rect r) {
  for (const eng::GameObject* p = o->parent(); p; p = p->parent()) {
    if (!p->get_component<eng::Mask>()) continue;
    const eng::Rect m = eng::UiSystem::screen_rect(p);
    const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
    const float x1 = std::min(r.x + r.w, m.x + m.w), y1 = std::min(r.y + r.h, m.y + m.h);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return r;
}

// Pixels of overlap a glyph's side bearing may take.
constexpr float kTouch = 2;
bool cover(const eng::Rect& a, const eng::Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w &&
         a.y + kTouch < b.y + b.h && b.y + kTouch < a.y + a.h;
}

// A highlight drawn round the whole card the label is on (a selection frame), not over its text.
bool frames(const eng::Rect& face, const eng::Rect& card) {
  return face.x <= card.x + 1 && face.y <= card.y + 1 && face.x + face.w + 1 >= card.x + card.w &&
         face.y + face.h + 1 >= card.y + card.h;
}

// Nodes in the order they are drawn.
void draw_order(const eng::GameObject* o, std::map<const eng::GameObject*, int>& order) {
  order[o] = static_cast<int>(order.size());
  for (const auto& c : o->children()) draw_order(c.get(), order);
}

// A label's text is unreadable when an icon or a button face of its own card is drawn over it, or
// when another label's text runs into it (a drop shadow, the same text, excepted).
std::vector<std::string> covered(eng::GameObject* root, const std::vector<eng::Label*>& labels) {
  std::vector<std::string> out;
  std::map<const eng::GameObject*, int> order;
  draw_order(root, order);
  std::vector<eng::Image*> faces;
  for (eng::Image* i : root->get_components_in_children<eng::Image>()) {
    const eng::GameObject& o = i->game_object();
    if (!o.active_in_hierarchy() || !i->enabled() || i->sprite().empty() || i->color.a < 0.05f) continue;
    if (i->preserve_aspect || o.get_component<eng::Button>()) faces.push_back(i);
  }
  for (eng::Label* l : labels) {
    const eng::GameObject* lo = &l->game_object();
    const eng::Rect box = visible(lo, ink(*l));
    for (eng::Image* i : faces) {
      const eng::GameObject* io = &i->game_object();
      if (order[io] < order[lo] || under(lo, io) || under(io, lo) || !same_card(lo, io)) continue;
      const eng::Rect face = eng::UiSystem::screen_rect(io);
      if (io->parent() == lo->parent() && frames(face, eng::UiSystem::screen_rect(io->parent()))) continue;
      if (cover(box, visible(io, face)))
        out.push_back(path_of(lo) + " \"" + l->text() + "\" lies under " + path_of(io));
    }
    for (eng::Label* m : labels) {
      const eng::GameObject* mo = &m->game_object();
      if (m <= l || m->text() == l->text() || under(lo, mo) || under(mo, lo) || !same_card(lo, mo)) continue;
      if (cover(box, visible(mo, ink(*m)))) out.push_back(path_of(lo) + " \"" + l->text() + "\" runs into " + path_of(mo));
    }
  }
  return out;
}

// A headless run draws only for a screenshot, so a screen is checked once its screenshot is
// written: the labels' layouts are then those of the picture.
struct FitWatch : eng::Component {
  static inline std::map<std::string, std::set<std::string>> overflows;  // screen -> label paths
  static inline std::set<std::string> checked;
  static inline std::map<std::string, std::filesystem::path> shots;  // screen -> its screenshot
  void LateUpdate() override {
    if (game::states::stateScene == "lobby" && !game::Tutorial::isTutorialClear() && game::userData::isLoaded()) {
      game::userData::data_outgame["IS_TUTORIAL"] = "true";
      game::Tutorial::OnHide();
    }
    for (const Screen& s : kScreens) {
      if (checked.count(s.name) || !std::filesystem::exists(shots[s.name])) continue;
      eng::GameObject* a = eng::find_script_path(s.anchor);
      if (!a || !a->active_in_hierarchy() || (*s.scene && game::states::stateScene != s.scene)) continue;
      checked.insert(s.name);
      for (const char* window : s.windows) {
        eng::GameObject* root = eng::find_script_path(window);
        if (!root) continue;
        std::vector<eng::Label*> shown;
        for (eng::Label* l : root->get_components_in_children<eng::Label>())
          if (l->game_object().active_in_hierarchy() && !l->text().empty()) shown.push_back(l);
        for (eng::Label* l : shown)
          if (l->overflows()) overflows[s.name].insert(path_of(&l->game_object()) + " \"" + l->text() + "\" overflows: " + size_text(*l));
        for (const std::string& c : covered(root, shown)) overflows[s.name].insert(c);
      }
    }
  }
};

struct FitRun {
  const char* lang;
  int width, height;
};

void PrintTo(const FitRun& r, std::ostream* os) { *os << r.lang << " at " << r.width << "x" << r.height; }

class LanguageFit : public ::testing::TestWithParam<FitRun> {};

TEST_P(LanguageFit, NoShownLabelReachesPastItsRect) {
  const FitRun r = GetParam();
  const std::string lang = r.lang;
  test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  test::TableServer host;
  ASSERT_TRUE(host.start());
  const std::string shape = std::to_string(r.width) + "x" + std::to_string(r.height);
  const std::filesystem::path kept =
      std::filesystem::current_path() / "screenshots" / (shape == "720x1280" ? "languages" : "languages_" + shape);
  std::filesystem::create_directories(kept);
  std::map<std::string, std::string> values;
  FitWatch::shots.clear();
  for (const Screen& s : kScreens) FitWatch::shots[s.name] = kept / (lang + "_" + s.name + ".png");
  for (const char* shot : kExtraShots) FitWatch::shots[shot] = kept / (lang + "_" + shot + ".png");
  for (const auto& [name, file] : FitWatch::shots) {
    std::filesystem::remove(file);  // a screen is checked once its own picture is written
    values["SHOT_" + name] = file.string();
  }
  values["CHAIN_WAIT"] = "30";
  ASSERT_TRUE(test::write_script("language_windows.script", values, dir.file("fit.script")));
  FitWatch::overflows.clear();
  FitWatch::checked.clear();
  ASSERT_TRUE(test::agree_privacy(dir.file("data")));
  const test::InProcessRun run = test::run_game_in_process(
      dir.file("data"), dir.file("fit.script"), host, [](eng::GameObject& o) { o.add_component<FitWatch>(); }, r.width,
      r.height, true, {}, lang);
  ASSERT_EQ(run.exit_code, 0) << run.log;
  for (const Screen& s : kScreens) {
    EXPECT_TRUE(FitWatch::checked.count(s.name)) << s.name << " was never up in " << lang;
    for (const std::string& l : FitWatch::overflows[s.name]) ADD_FAILURE() << lang << " " << shape << " " << s.name << ": " << l;
  }
  for (const auto& [key, file] : values)
    if (key.rfind("SHOT_", 0) == 0) {
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFit,
                         ::testing::Values(FitRun{"en", 720, 1280}, FitRun{"ko", 720, 1280}, FitRun{"ja", 720, 1280},
                                           FitRun{"pt", 720, 1280}, FitRun{"es", 720, 1280}, FitRun{"de", 720, 1280},
                                           FitRun{"ru", 720, 1280}, FitRun{"fr", 720, 1280}, FitRun{"pl", 720, 1280},
                                           FitRun{"zh-Hant", 720, 1280}, FitRun{"de", 1200, 700}, FitRun{"ja", 1200, 700},
                                           FitRun{"ru", 1200, 700}),
                         [](const ::testing::TestParamInfo<FitRun>& i) {
                           std::string n = i.param.lang;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           if (i.param.width != 720) n += "_" + std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                           return n;
                         });

}  // namespace
