/*
 * Shows the researches open to the focused leader as rows in three groups and turns a tap on a row
 * into the confirmation dialog. Show closes the other windows, binds this one if needed, remembers
 * the slot and brings the rows in line with userData::unlockedTechIds. Rows that still apply are
 * kept and redrawn, stale ones destroyed and missing ones built. Nothing is paid here: a row
 * compares the idea balance with its price and leaves the rest to the dialog.
 */
#include "lobby/Lobby_tech_list.h"

#include <algorithm>

#include "data/Resource.h"
#include "data/json.h"
#include "data/json_tech.h"
#include "data/userData.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "lobby/Lobby.h"
#include "lobby/Lobby_tech.h"
#include "platform/app/screen.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/Tutorial.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/screenFitter.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"

namespace game {
namespace {


// These names are also the child nodes looked up under the content node, so they must match what
// group_of returns.
constexpr const char* kGroups[] = {"unit", "base", "other"};

// Searches the whole effect text, "unit" before "base": "unit.12" goes to "unit" and "gem.5" to
// "other".
const char* group_of(const std::string& effect) {
  if (effect.find("unit") != std::string::npos) return "unit";
  if (effect.find("base") != std::string::npos) return "base";
  return "other";
}

int header_text(std::string_view group) { return group == "unit" ? 2015 : group == "base" ? 2019 : 19; }

// The rows of a group: its children that carry a row component (the template does not).
std::vector<Lobby_tech_list_item*> rows_of(eng::GameObject* group) {
  // A destroyed row can still be among the children for a while, so rows pending destruction are
  // skipped; otherwise they would be redrawn or keep an empty group visible.
  std::vector<Lobby_tech_list_item*> out;
  if (!group) return out;
  for (const auto& ch : group->children())
    if (auto* row = ch->get_component<Lobby_tech_list_item>(); row && !ch->pending_destroy()) out.push_back(row);
  return out;
}

}  // namespace

// Safe to call repeatedly: a set `tr` means the window is bound. A missing window leaves `tr`
// empty, so the next Show tries again.
bool Lobby_tech_list::bind() {
  if (tr) return true;
  eng::GameObject* uiRoot = v::trUI();
  eng::GameObject* root = uiRoot ? uiRoot->find("window/lobby_tech") : nullptr;
  if (!root) {
    eng::Log::error("Lobby_tech_list: no window \"window/lobby_tech\"");
    return false;
  }
  tr = root->ref();
  trContent = ui::node_ref(root, "layout/scrollView/viewport/content");
  objItem = ui::node_ref(trContent.get(), "base/item");
  obj_tEmpty = ui::node_ref(trContent.get(), "t_empty");
  t_title = ui::label_ref(root, "layout/t_title");
  t_desc = ui::label_ref(root, "layout/t_desc");
  t_close = ui::label_ref(root, "layout/close/t");
  ui::wire(root, "layout/btn_close", &Lobby_tech_list::Press_close);
  // This button is wired but hidden; "layout/close" is wired to the same handler.
  ui::set_active(root, "layout/btn_close", false);
  ui::wire(root, "layout/close", &Lobby_tech_list::Press_close);
  ui::set_active(objItem, false);
  ui::set_active(obj_tEmpty, false);
  tool::HideLayout(root);
  return true;
}

void Lobby_tech_list::Pre() {
  states::OnHideWindowsAll.add(&Lobby_tech_list::OnHide, &tr);
  bind();
}

bool Lobby_tech_list::isOpen() { return states::isOpened(key_RESEARCH_LIST); }

// The hide event has to come before ShowWindow: this window's own OnHide is subscribed too and
// would close it again.
void Lobby_tech_list::Show(int id) {
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  if (!bind()) return;
  tool::ShowWindow(key_RESEARCH_LIST, tr.get());
  selectedSlotId = id;
  SetUI();
  const size_t n = userData::unlockedTechIds().size();
  const bool landscape = eng::Screen::width() > eng::Screen::height();
  if (eng::GameObject* content = trContent.get()) {
    // Short lists are centred, longer ones start at the left: in landscape 11 rows are centred and
    // 12 are not, in portrait the limit lies between 3 and 4. A square screen counts as portrait.
    if ((landscape && n < 12) || (!landscape && n < 4))
      screenFitter::Set_pivotCenter(content);
    else
      screenFitter::Set_pivotLeft(content);
  }
}

void Lobby_tech_list::SetUI() {
  tool::SetLabel(t_title.get(), json::strUI(113));
  tool::SetLabel(t_desc.get(), json::strUI(114));
  tool::SetLabel(t_close.get(), json::strUI(91));
  SetUI_objItems();
}

void Lobby_tech_list::SetUI_objItems() {
  eng::GameObject* content = trContent.get();
  if (!content) return;
  const std::vector<int> open = userData::unlockedTechIds();
  // First pass: removes rows whose research is no longer open. The row is hidden at once because
  // its destruction may take effect later, and rows_of returns a separate list, so the children
  // are not being walked meanwhile.
  for (const char* g : kGroups)
    for (Lobby_tech_list_item* row : rows_of(content->find(g)))
      if (std::find(open.begin(), open.end(), row->techId) == open.end()) {
        row->game_object().set_active(false);
        eng::Scene::main().destroy(&row->game_object());
      }
  for (int id : open) {
    eng::GameObject* group = content->find(group_of(json_tech::effect(id)));
    // A research whose group node is missing gets no row.
    if (!group) continue;
    Lobby_tech_list_item* found = nullptr;
    for (Lobby_tech_list_item* row : rows_of(group))
      if (row->techId == id) found = row;
    if (found) {
      found->SetUI();
      continue;
    }
    // Rows are built from the template file the hidden "base/item" node was made from.
    eng::GameObject* row = eng::Resources::instantiate(kRowTemplate, group);
    row->set_active(true);
    // The component added here is what makes rows_of recognise the node as a row on the next
    // refresh.
    row->add_component<Lobby_tech_list_item>()->Init(id);
  }
  for (const char* g : kGroups) {
    eng::GameObject* group = content->find(g);
    if (!group) continue;
    // Counted after both passes, so a group that has just lost its last row disappears together
    // with its header.
    const bool any = !rows_of(group).empty();
    group->set_active(any);
    if (any) ui::set_label(group, "tap/t", json::strUI(header_text(g)));
  }
}

void Lobby_tech_list::Press_close() {
  // The player cannot close the list during the tutorial. OnHide has no such check, so the hide
  // event still closes it.
  if (!Tutorial::isTutorialClear()) return;
  Sound::Playsfx("click");
  OnHide();
}

void Lobby_tech_list::OnHide() {
  if (!isOpen()) return;
  tool::HideWindow(key_RESEARCH_LIST, tr.get());
}

// Dropping `tr` makes the next bind look the window up again.
void Lobby_tech_list::Reset() {
  tr = trContent = objItem = obj_tEmpty = {};
  selectedSlotId = 0;
  t_title = t_desc = t_close = {};
}

void Lobby_tech_list_item::Init(int id) {
  game_object().transform().scale = v::one;
  // Set before SetUI, which reads its texts and sprites by this id, and used by SetUI_objItems to
  // match rows with open researches.
  techId = id;
  game_object().set_name(tool::StrN(id));
  eng::GameObject& me = game_object();
  img_icon = ui::ref<eng::Image>(&me, "sprite/icon").get();
  img_bg = ui::ref<eng::Image>(&me, "sprite/bg").get();
  t_name = ui::label_ref(&me, "name/t_name").get();
  t_time = ui::label_ref(&me, "research_time/t").get();
  t_price = ui::label_ref(&me, "price/t").get();
  t_effect = ui::label_ref(&me, "effect/t").get();
  // A name is shown as written, never read as markup.
  if (t_name) t_name->set_rich_text(false);
  button_ = me.get_component<eng::Button>();
  if (button_) click_id_ = button_->on_click.add([this] { start(Press()); });
  SetUI();
}

void Lobby_tech_list_item::OnDestroy() {
  // Clears the button's handlers, since the one added in Init captures `this`.
  if (button_) button_->on_click.clear();
  button_ = nullptr;
}

void Lobby_tech_list_item::SetUI() {
  const std::string effect = json_tech::effect(techId);
  if (img_bg) img_bg->set_sprite(Lobby_tech::Background(effect));
  if (img_icon) img_icon->set_sprite("icon/tech/" + tool::StrN(techId));
  tool::SetLabel(t_name, json_tech::name(techId));
  // This is the table time, without the research-speed reduction that Lobby_tech::TargetTime
  // applies.
  tool::SetLabel(t_time, tool::TimeString(tool::ToInt(json_tech::time(techId)), "sec"));
  std::string desc = json_tech::desc(techId);
  // Only descriptions with a placeholder get the value and the small heading. With "ap.3", each
  // "##" becomes "+3"; the search continues behind the inserted text. The heading is added last,
  // so its own markup is not searched.
  if (desc.find("##") != std::string::npos) {
    const size_t dot = effect.find('.');
    const std::string plus = "+" + (dot == std::string::npos ? std::string() : effect.substr(dot + 1));
    for (size_t at = desc.find("##"); at != std::string::npos; at = desc.find("##", at + plus.size()))
      desc.replace(at, 2, plus);
    desc = "<size=18><color=#806D5A>- " + json::strUI(130) + " -</color></size>\n" + desc;
  }
  tool::SetLabel(t_effect, desc);
  tool::SetLabel(t_price, tool::StrN(json_tech::price(techId)));
}

// Ideas equal to the price are enough. During the tutorial the dialog opens only at step 1, which
// then moves on. The busy flag keeps a second tap during the balance read from opening the dialog
// twice.
eng::Task<void> Lobby_tech_list_item::Press() {
  if (isPress) co_return;
  BusyFlag busy(isPress);
  const int price = json_tech::price(techId);
  const int ideas = co_await Resource::getValue("IDEA");
  debug::show("+++++++++++++++++++++++++++++++++++++++++ 1 . idea : " + tool::StrN(ideas));
  if (ideas < price) {
    Dialog::Show_alert(json::strUI(118));
  } else if (Tutorial::isTutorialClear()) {
    Dialog::Show_researchTech(techId);
  } else if (Tutorial::processId == 1) {
    Dialog::Show_researchTech(techId);
    Tutorial::Show_next();
  }
}

}  // namespace game
