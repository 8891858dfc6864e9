/*
 * Shows the selected map on the lobby's card and lets the player choose another from a list
 * window. Lobby_map::Pre binds the card and then prepares the list, where Make_items turns the
 * template's buttons into items. A pressed item stores its map through
 * Lobby_map::Set_selectedMapId, which updates both the user data and Lobby::focused_mapId and
 * redraws the card. The items share one event that clears their selectors, so a single item stays
 * marked after a press. Lobby::tr has to be bound before the card is looked up.
 */
#include "lobby/Lobby_map_list.h"

#include <algorithm>
#include <vector>

#include "data/json.h"
#include "data/json_map.h"
#include "data/userData.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


using ui::contains;
using ui::label_ref;
using ui::set_active;

}  // namespace

// A missing card is only logged: the list is prepared either way, and SetUI returns early while
// the card handle is empty.
void Lobby_map::Pre() {
  eng::GameObject* lobby = Lobby::tr.get();
  eng::GameObject* card = lobby ? lobby->find("layout/map") : nullptr;
  if (card) {
    trCard = card->ref();
    imgMap = ui::ref<eng::Image>(card, "mask/thumb_map");
    t_name = label_ref(card, "t_name");
    t_max = label_ref(card, "wave/t_max");
    t_present = label_ref(card, "wave/t_present");
    t_maxWave_label = label_ref(card, "t_maxWave_label");
  } else {
    eng::Log::warn("Lobby_map: no map card \"window/lobby/layout/map\" under the UI root");
  }
  Lobby_map_list::Pre();
}

void Lobby_map::SetUI() {
  eng::GameObject* card = trCard.get();
  if (!card) return;
  const int id = Lobby::focused_mapId;
  if (eng::Image* img = imgMap.get()) img->set_sprite("icon/thumb_map/" + tool::StrN(id));
  tool::SetLabel(t_name.get(), json_map::name(id));
  tool::SetLabel(t_maxWave_label.get(), json::strUI(104));
  // An uncleared map reads as best wave, slash, last wave, for example 12 / 50. A cleared one puts
  // a single text in the place of the last wave and blanks or hides the rest, so both branches
  // must set every part the other one changes.
  const bool cleared = contains(userData::clearedMapIds(), id);
  set_active(card, "badge_clear", cleared);
  if (cleared) {
    tool::SetLabel(t_max.get(), "<size=60>" + json::strUI(125) + "</size>");
    tool::SetLabel(t_present.get(), "");
  } else {
    tool::SetLabel(t_max.get(), "<size=90>" + tool::StrN(json_map::max_wave(id)) + "</size>");
    tool::SetLabel(t_present.get(), tool::StrN(userData::maxReachedWave()));
  }
  if (eng::Label* l = t_maxWave_label.get()) l->game_object().set_active(!cleared);
  set_active(card, "wave/slash", !cleared);
}

void Lobby_map::Press_map() {
  Lobby_map_list::Show();
  Sound::Playsfx("click");
}

// Both ids are set before the redraw, because the card reads Lobby::focused_mapId while the items
// compare themselves with the id in the user data.
void Lobby_map::Set_selectedMapId(const std::string& sId) {
  const int id = tool::ToInt(sId);
  userData::set_selectedMapId(id);
  Lobby::focused_mapId = id;
  SetUI();
}

void Lobby_map::Reset() {
  trCard = {};
  imgMap = {};
  t_name = t_max = t_present = t_maxWave_label = {};
}

// The handlers hold a handle to the item instead of a bare pointer and check it on each call, so
// they do nothing once the item is gone. The event entry is keyed by this, which is how OnDestroy
// finds it.
void Lobby_map_list_item::Init(const std::string& key) {
  states::OnHideMapItemSelectors.add([self = ref_as<Lobby_map_list_item>()] {
    if (Lobby_map_list_item* me = self.get()) me->Hide_selector();
  }, this);
  sId = key;
  game_object().transform().scale = {1, 1};
  if (auto* b = game_object().get_component<eng::Button>()) {
    b->on_click.add([self = ref_as<Lobby_map_list_item>()] {
      if (Lobby_map_list_item* me = self.get()) me->Press();
    });
  }
  SetUI();
}

void Lobby_map_list_item::SetUI() {
  eng::GameObject* o = &game_object();
  const int id = tool::ToInt(sId);
  // Map ids start at 0 and the shown numbers at 1, so map 0 is listed as "1." followed by its
  // name.
  ui::set_label(o, "name/t_name", tool::StrN(id + 1) + "." + json_map::name(id));
  ui::set_sprite(o, "sprite/icon", "icon/map/" + sId);
  // Cleared is tested first: a cleared map shows no lock even when its id is absent from the
  // unlocked list. Press accepts the same maps.
  if (contains(userData::clearedMapIds(), id)) {
    set_active(o, "sprite/cleared", true);
    set_active(o, "sprite/lock", false);
  } else {
    set_active(o, "sprite/cleared", false);
    set_active(o, "sprite/lock", !contains(userData::unlockedMapIds(), id));
  }
  set_active(o, "selector", id == userData::selectedMapId());
}

void Lobby_map_list_item::Press() {
  const int id = tool::ToInt(sId);
  if (!contains(userData::unlockedMapIds(), id) && !contains(userData::clearedMapIds(), id)) return;
  Lobby_map::Set_selectedMapId(sId);
  // The event also clears this item's own selector, and the SetUI after it puts that one back from
  // the stored selection. Swapping the two calls would leave no map marked.
  states::OnHideMapItemSelectors.raise();
  SetUI();
}

void Lobby_map_list_item::Hide_selector() { set_active(&game_object(), "selector", false); }

void Lobby_map_list_item::OnDestroy() { states::OnHideMapItemSelectors.remove_key(this); }

void Lobby_map_list::Pre() {
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/lobby_map") : nullptr;
  if (!root) {
    eng::Log::error("Lobby_map_list: no window \"window/lobby_map\" under the UI root");
    return;
  }
  tr = root->ref();
  trContent = ui::node_ref(root, "layout/scrollView/viewport/content");
  t_title = label_ref(root, "layout/t_title");
  t_desc = label_ref(root, "layout/t_desc");
  t_close = label_ref(root, "layout/close/t");
  for (const char* path : {"layout/btn_close", "layout/btn_x"}) ui::wire(root, path, &Lobby_map_list::Press_close);
  // The window show makes the close button visible again.
  set_active(root, "layout/btn_close", false);
  Make_items();
  tool::HideLayout(root);
}

// The button's node name is the map id, serving as the table key, the battle map's file name and
// the pool key. The pools are emptied first, so a repeated call leaves no stale entries.
void Lobby_map_list::Make_items() {
  trItemMainPool.clear();
  trItemInstantPool.clear();
  eng::GameObject* content = trContent.get();
  if (!content) return;
  const auto& rows = json_map::data();
  for (const char* group : {"main", "instant"}) {
    eng::GameObject* g = content->find(group);
    if (!g) continue;
    auto& pool = std::string_view(group) == "main" ? trItemMainPool : trItemInstantPool;
    for (const auto& child : g->children()) {
      eng::GameObject* btn = child.get();
      const std::string& key = btn->name();
      // A map is listed only when it can be played: its table row and its battle map exist.
      if (rows.find(key) == nullptr || eng::Resources::resolve("prefab/map/" + key, {".json"}).empty()) {
        btn->set_active(false);
        continue;
      }
      btn->set_active(true);
      auto* item = btn->get_component<Lobby_map_list_item>();
      // A button that already carries the component keeps it, so a button never ends up with two
      // items.
      if (!item) item = btn->add_component<Lobby_map_list_item>();
      item->Init(key);
      pool[key] = btn->ref();
    }
  }
}

void Lobby_map_list::Show() {
  // The hide-all event is raised before this window opens, so its listeners have run by the time
  // the list is shown.
  states::OnHideWindowsAll.raise();
  tool::ShowWindow(key_MAP_LIST, tr.get());
  if (eng::GameObject* content = trContent.get()) {
    const bool portrait = eng::Screen::height() >= eng::Screen::width();
    // The limit is 3 items in portrait, a square screen included, and 11 in landscape. With 4 maps
    // in the larger group, a portrait screen pins the content to the left and a landscape one
    // centres it.
    const size_t limit = portrait ? 3 : 11;
    if (trItemMainPool.size() > limit || trItemInstantPool.size() > limit) {
      screenFitter::Set_pivotLeft(content);
    } else {
      screenFitter::Set_pivotCenter(content);
    }
  }
  // Locks, cleared marks and the selector may have changed since the items were made, so they are
  // redrawn on every opening.
  for (auto* pool : {&trItemMainPool, &trItemInstantPool}) {
    for (const auto& [key, btn] : *pool) {
      if (eng::GameObject* b = btn.get()) {
        if (auto* item = b->get_component<Lobby_map_list_item>()) item->SetUI();
      }
    }
  }
  SetUI();
}

void Lobby_map_list::SetUI() {
  tool::SetLabel(t_title.get(), json::strUI(34));
  tool::SetLabel(t_desc.get(), json::strUI(112));
  tool::SetLabel(t_close.get(), json::strUI(91));
}

void Lobby_map_list::Press_close() {
  Hide();
  Sound::Playsfx("click");
}

void Lobby_map_list::Hide() { OnHide(); }

// Hiding is skipped when the list isn't open, so this can be called at any time.
void Lobby_map_list::OnHide() {
  if (states::isOpened(key_MAP_LIST)) tool::HideWindow(key_MAP_LIST, tr.get());
}

void Lobby_map_list::Reset() {
  tr = {};
  trContent = {};
  trItemMainPool.clear();
  trItemInstantPool.clear();
  t_title = t_desc = t_close = {};
}

}  // namespace game
