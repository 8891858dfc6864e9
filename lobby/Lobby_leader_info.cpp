/*
 * Fills and drives the leader info window from the user data and two tables, the level rewards and
 * the upgrade items. Pre binds the window's nodes once and wires a press handler per stat row;
 * Show opens the window and has SetUI redraw it from the current data. A pressed row opens the
 * shared tip, which Press_item fills and moves to that row. The nodes are kept as static handles
 * that may be empty, so Pre has to run before Show has anything to display. Closing goes through
 * OnHide, whether from a button or from the hide-all event.
 */
#include "lobby/Lobby_leader_info.h"

#include <algorithm>
#include <vector>

#include "data/json.h"
#include "data/json_levelReward.h"
#include "data/json_upgrade_item.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


using ui::label_ref;
using ui::node_ref;
using ui::wire;

}  // namespace

// Each key does three jobs: it names the row's node under "items/", it is matched against the
// "key" column of the upgrade items, and with "buff_" in front it names the buff. The array size
// is fixed at 17 in the header, so a shorter list here would leave null keys that Pre turns into
// strings.
const Lobby_leader_info::Stat Lobby_leader_info::kStats[17] = {
    {"research_speed", 151}, {"extra_resource", 153}, {"extra_resource_rate", 155}, {"hp", 138},
    {"hp_regeneration", 139}, {"ap", 141},            {"hit_rate", 144},            {"ap_range", 143},
    {"ap_speed", 142},        {"critical_rate", 147}, {"critical_damage", 148},     {"dp", 149},
    {"dp_rate", 150},         {"splash_range", 145},  {"move_speed", 140},          {"sight", 146},
    {"dodge_rate", 154},
};

// The hide-all subscription comes before the window lookup, so it exists even when the window is
// missing; OnHide then does nothing because the window never counts as opened.
void Lobby_leader_info::Pre() {
  states::OnHideWindowsAll.add(&Lobby_leader_info::OnHide, &tr);
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/leaderInfo") : nullptr;
  if (!root) {
    eng::Log::error("Lobby_leader_info: no window \"window/leaderInfo\" under the UI root");
    return;
  }
  tr = root->ref();
  trContent = node_ref(root, "layout/scrollView/viewport/content");
  trItems = node_ref(root, "layout/scrollView/viewport/content/items");
  trTip = node_ref(root, "layout/tip");
  t_title = label_ref(root, "layout/t_title");
  t_desc = label_ref(root, "layout/t_desc");
  t_close = label_ref(root, "layout/close/t");
  t_noty = label_ref(root, "layout/t_noty");
  t_nextLevel = label_ref(root, "layout/rewards/t");
  t_nextLevelGem = label_ref(root, "layout/rewards/t_gem");
  t_nextLevelIdea = label_ref(root, "layout/rewards/t_idea");
  wire(root, "layout/tip/textbox", &Press_tip);
  wire(root, "layout/btn_close", &Press_close);
  wire(root, "layout/btn_x", &Press_close);
  if (eng::GameObject* content = trContent.get()) {
    for (const Stat& s : kStats) {
      // This local hides the class constant of the same name, which is the window's key. The
      // handler captures it by value, since it runs long after the loop has ended.
      const std::string key = s.key;
      wire(content, "items/" + key, [key] { Press_item(key); });
    }
    screenFitter::Set_pivotCenter(content);
  }
  if (trTip) trTip->set_active(false);
  tool::HideLayout(root);
}

// The window is refilled on each opening, because levels, locks and the next reward can change
// while it is closed.
void Lobby_leader_info::Show() {
  tool::ShowWindow(key, tr.get());
  SetUI();
}

void Lobby_leader_info::SetUI() {
  tool::SetLabel(t_title.get(), json::strUI(107));
  tool::SetLabel(t_desc.get(), json::strUI(108));
  tool::SetLabel(t_close.get(), json::strUI(91));
  tool::SetLabel(t_noty.get(), json::strUI(109));
  tool::SetLabel(t_nextLevel.get(), json::strUI(159));

  // The reward shown is that of the level after the current one: at level id 4 the row "5" is
  // read. Past the last row of the table both amounts become "-".
  const std::string next = tool::StrN(userData::levelID_leader() + 1);
  if (const Record* row = json_levelReward::data().find(next)) {
    tool::SetLabel(t_nextLevelGem.get(), row->text("gem"));
    tool::SetLabel(t_nextLevelIdea.get(), row->text("idea"));
  } else {
    tool::SetLabel(t_nextLevelGem.get(), "-");
    tool::SetLabel(t_nextLevelIdea.get(), "-");
  }

  eng::GameObject* items = trItems.get();
  if (!items) return;
  const std::vector<int> unlocked = userData::unlocked_upgrade_itemIds();
  for (const auto& [id, row] : json_upgrade_item::data()) {
    // Upgrade items with an empty "leader" column have no row in this window.
    if (row.text("leader").empty()) continue;
    const std::string key(row.text("key"));
    eng::GameObject* item = items->find(key);
    if (!item) {
      eng::Log::warn("Lobby_leader_info: no stat row \"" + key + "\"");
      continue;
    }
    // Buffs count from 0 but levels are shown from 1, so a buff of 0 reads as level 1.
    ui::set_label(item, "t_value", tool::StrN(userData::buff("buff_" + key) + 1));
    ui::set_label(item, "t", json_upgrade_item::name(id));
    ui::set_sprite(item, "icon", "icon/upgrade_item/" + tool::StrN(id));
    ui::set_active(item, "lock", !ui::contains(unlocked, id));
  }
}

std::string Lobby_leader_info::GetLevelId(std::string_view type) {
  for (const auto& [level, row] : json_levelReward::data())
    if (row.text("upgrade") == type) return level;
  return "";
}

std::string Lobby_leader_info::StatName(std::string_view type) {
  for (const auto& [id, row] : json_upgrade_item::data())
    if (!row.text("leader").empty() && row.text("key") == type) return json_upgrade_item::name(id);
  return json::strUIs(type);
}

// The tip is hidden while its texts change and shown again once they are complete. A type that
// kStats lacks leaves the description empty.
void Lobby_leader_info::Press_item(const std::string& type) {
  eng::GameObject* tip = trTip.get();
  if (!tip) return;
  tip->set_active(false);
  ui::set_label(tip, "textbox/t_title", StatName(type));
  std::string text;
  for (const Stat& s : kStats)
    if (type == s.key) text = json::strUI(s.desc);
  // A stat that some level unlocks gets an extra coloured line. The first "##" in it becomes the
  // level id plus one, so level id "4" is written as 5; a text without "##" is used as it stands.
  if (const std::string level = GetLevelId(type); !level.empty()) {
    std::string line = json::strUI(156);
    if (size_t at = line.find("##"); at != std::string::npos) line.replace(at, 2, tool::StrN(tool::ToInt(level) + 1));
    text += "\n<color=#6F3D28>" + line + "</color>";
  }
  ui::set_label(tip, "textbox/t", text);
  tip->set_active(true);
  eng::GameObject* row = trContent ? trContent->find("items/" + type) : nullptr;
  // The box is placed 0.2 world units above the pressed row's position. When the row isn't found,
  // the box stays where the last press put it.
  if (eng::GameObject* box = tip->find("textbox"); box && row) {
    const eng::Vec2 at = row->world_position();
    box->set_world_position({at.x, at.y + 0.2f});
  }
}

void Lobby_leader_info::Press_tip() {
  if (trTip) trTip->set_active(false);
}

// Until the tutorial is cleared, the window closes from its buttons only in step 8, and closing it
// there moves on to step 9. In other steps a press just clicks and hides the tip.
void Lobby_leader_info::Press_close() {
  Sound::Playsfx("click");
  if (trTip) trTip->set_active(false);
  if (Tutorial::isTutorialClear()) {
    OnHide();
  } else if (Tutorial::processId == 8) {
    OnHide();
    Tutorial::Show(9);
  }
}

// The hide-all event calls this whether or not the window is up, hence the check before hiding.
void Lobby_leader_info::OnHide() {
  if (states::isOpened(key)) tool::HideWindow(key, tr.get());
}

void Lobby_leader_info::Reset() {
  tr = trContent = trItems = trTip = {};
  t_title = t_desc = t_close = t_noty = t_nextLevel = t_nextLevelGem = t_nextLevelIdea = {};
}

}  // namespace game
