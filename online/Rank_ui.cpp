/*
 * Fills the ranking window from the lists cached in Rank and makes no request of its own. Pre
 * resolves the labels and nodes and has to run before Refresh, which removes the old rows,
 * instantiates one per cached top record and passes each to SetUI_row. The static helpers turn raw
 * record fields into era, flag, name and ordinal text. The live rows are held in Rank::itemsPool,
 * shared state that Refresh empties and fills again.
 */
#include "online/Rank_ui.h"

#include <cctype>
#include <cstdlib>

#include "data/json.h"
#include "data/json_leader.h"
#include "data/userData.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "online/Rank_nickname.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/utf8.h"

namespace game {
namespace {

// In years, negative for BC; outside Korean, Era shows it as "BC 5500".
constexpr int kDefaultAge = -5500;

// Gives null for a null parent, a missing node or a node without a Label, so SetUI_row just skips
// a part the row lacks.
eng::Label* label(eng::GameObject* from, std::string_view path) {
  eng::GameObject* o = from ? from->find(path) : nullptr;
  return o ? o->get_component<eng::Label>() : nullptr;
}

void set(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (eng::Label* p = l.get()) tool::SetLabel(p, text);
}

// Copies the pieces into strings of their own, because SetUI_row passes a temporary that is gone
// once the call ends.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  for (std::string_view piece : userData::Split(text, '_')) out.emplace_back(piece);
  return out;
}

}  // namespace

void Rank_ui::Pre() {
  eng::GameObject* w = &game_object();
  tr = w->ref();
  t_title = ui::label_ref(w, "layout/t_title");
  t_close = ui::label_ref(w, "layout/close/t");
  t_noty = ui::label_ref(w, "layout/t_noty");
  t_empty = ui::label_ref(w, "layout/t_empty");
  t_score = ui::label_ref(w, "layout/t_score");
  t_rank = ui::label_ref(w, "layout/t_rank");
  t_desc = ui::label_ref(w, "layout/t_desc");
  objEmpty = ui::node_ref(w, "layout/t_empty");
  trContent = ui::node_ref(w, "layout/scrollView/viewport/content");
  // Searched for below trContent, so that reference has to be bound first.
  item = ui::node_ref(trContent.get(), "item");
  if (eng::GameObject* t = item.get()) t->set_active(false);
}

// The sign picks the era and the absolute value is printed; 0 falls on the later side and reads
// "AD 0".
std::string Rank_ui::Era(std::int64_t age, const std::string& language) {
  const std::string years = std::to_string(std::llabs(age));
  if (language == "kr") return age < 0 ? "기원전 " + years + "년" : years + "년";
  return (age < 0 ? "BC " : "AD ") + years;
}

std::string Rank_ui::FlagSprite(const std::string& country) {
  // Stops the "-" that nanoo::userCountry gives for an unknown country, so such a row shows no
  // flag.
  if (country.size() != 2) return "";
  std::string code;
  for (char c : country) {
    // toupper is undefined for negative char values, hence the step through unsigned char; "kr"
    // becomes "KR".
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up < 'A' || up > 'Z') return "";
    code += up;
  }
  const std::string sprite = "icon/flag/" + code;
  // The look-up needs the "sprite/" prefix and an extension, but the name returned carries
  // neither.
  return eng::Resources::resolve("sprite/" + sprite, {".svg", ".png"}).empty() ? "" : sprite;
}

// Cuts at the byte offset of a character, not at a byte count, so a multi-byte character is not
// split.
std::string Rank_ui::ShownName(const std::string& name) {
  return name.substr(0, eng::utf8::offset_of(name, Rank_nickname::kMaxLength));
}

std::string Rank_ui::RankText(const Rank::Record& own) {
  if (own.empty()) return "-";
  auto it = own.find("Rank");
  if (it == own.end()) return "";
  std::optional<std::int32_t> rank = Rank::ParseCount(it->second);
  // Text that does not parse and a rank of zero or less both count as no rank.
  return rank && *rank > 0 ? Rank::Ordinal(*rank) : "";
}

// ExtraData holds what nanoo_rank::ExtraData_main joined with "_": "3_-1200_KR" means leader 3,
// year -1200 and country KR.
void Rank_ui::SetUI_row(eng::GameObject* row, int rank, const Rank::Record& record) const {
  auto field = [&](const char* name) {
    auto it = record.find(name);
    return it == record.end() ? std::string() : it->second;
  };
  const std::vector<std::string> extra = split(field("ExtraData"));
  // A field the record lacks takes its default: no leader, the earliest age, no country.
  const bool hasLeader = !extra.empty() && !extra[0].empty();
  const int leaderId = hasLeader ? tool::ToInt(extra[0]) : -1;
  // The id turned back into text must equal the field, so "07" or "3x" is not taken for a known
  // leader.
  const bool knownLeader = hasLeader && json_leader::data().find(tool::StrN(leaderId)) != nullptr &&
                           tool::StrN(leaderId) == extra[0];
  const std::int64_t age = extra.size() > 1 && !extra[1].empty() ? tool::ToInt(extra[1]) : kDefaultAge;
  const std::string era = Era(age, userData::language());

  if (auto* l = label(row, "rank/t")) tool::SetLabel(l, tool::StrN(rank));
  if (auto* l = label(row, "name/t_name")) {
    // Another player's text: drawn as typed, never as markup.
    l->set_rich_text(false);
    l->set_text(ShownName(field("RecordId")));
  }
  if (auto* l = label(row, "name/t_desc")) tool::SetLabel(l, knownLeader ? json_leader::name(leaderId) + ", " + era : era);
  if (auto* l = label(row, "score/t")) {
    l->set_rich_text(false);
    const std::string score = field("Score");
    // A score that parses is drawn exactly as received; the parsed number itself is not used.
    l->set_text(Rank::ParseCount(score) ? score : "0");
  }
  if (auto* l = label(row, "score/t_label")) tool::SetLabel(l, json::strUI(102));
  if (eng::GameObject* icon = row->find("name/icon")) {
    icon->set_active(knownLeader);
    if (auto* img = icon->get_component<eng::Image>(); img && knownLeader)
      img->set_sprite("icon/leader/" + tool::StrN(leaderId));
  }
  if (eng::GameObject* flag = row->find("name/icon_country")) {
    const std::string sprite = extra.size() > 2 ? FlagSprite(extra[2]) : "";
    flag->set_active(!sprite.empty());
    if (auto* img = flag->get_component<eng::Image>(); img && !sprite.empty()) img->set_sprite(sprite);
  }
}

// Old rows go first, since new ones reuse the ranks as node names and pool keys.
void Rank_ui::Refresh() {
  set(t_title, json::strUI(92));
  set(t_close, json::strUI(91));
  set(t_noty, json::strUI(100));
  set(t_empty, json::strUI(101));
  set(t_score, json::strUI(102) + " : " + std::to_string(Rank::score()));

  for (auto& [rank, row] : Rank::itemsPool)
    if (eng::GameObject* o = row.get()) {
      // Gone from path look-ups at once; the destroy itself waits for the frame's end.
      o->set_name("");
      // Hidden now, or the old rows would stand beside the new ones until the destroy takes
      // effect.
      o->set_active(false);
      eng::Scene::main().destroy(o);
    }
  Rank::itemsPool.clear();

  if (eng::GameObject* empty = objEmpty.get()) empty->set_active(Rank::data_total.empty());
  // Stays empty without a readable own rank, and then no row gets the selector.
  std::optional<std::int32_t> own;
  if (auto it = Rank::data_personal.find("Rank"); it != Rank::data_personal.end()) own = Rank::ParseCount(it->second);
  eng::GameObject* content = trContent.get();
  // Rows follow the ranks the service gave; a gap in them is drawn as a gap, not renumbered.
  for (const auto& [rank, record] : Rank::data_total) {
    // Leaves only the loop, so the own rank below is still written without a content node.
    if (!content) break;
    eng::GameObject* row = eng::Resources::instantiate(kRowTemplate, content);
    if (!row) continue;
    row->set_name(tool::StrN(rank));
    row->set_active(true);
    ui::set_active(row, "selector", own && *own == rank);
    SetUI_row(row, rank, record);
    Rank::itemsPool[rank] = row->ref();
  }
  SetUI_rank(RankText(Rank::data_personal));
}

// Does nothing while the window is hidden or the text is unchanged, so frequent calls do not set
// the label again.
void Rank_ui::SetUI_leftTime(const std::string& str) {
  if (!Rank::isShow()) return;
  eng::Label* l = t_desc.get();
  const std::string text = kNextUpdate + str;
  if (l && l->text() != text) tool::SetLabel(l, text);
}

void Rank_ui::SetUI_rank(const std::string& str) { set(t_rank, str); }

}  // namespace game
