/*
 * Computes a score from the saved progress, posts it when it beats the stored best, and caches the
 * ranking lists in memory and in prefs. SyncData is the refresh path: it tries Post, which refills
 * both lists after a successful send, and otherwise refills them itself before stamping the time.
 * Pre has to bind the window before Show, which draws from the cache and switches on
 * Rank_leftTime, whose updates start the later refreshes.
 */
#include "online/Rank.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/Resource.h"
#include "data/TimeManager_stamp.h"
#include "data/json.h"
#include "data/prefs.h"
#include "data/userData.h"
#include "data/userData_ingame.h"
#include "kit/Dialog.h"
#include "kit/config_sys.h"
#include "kit/debug.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/ui_bind.h"
#include "kit/v.h"
#include "online/Rank_leftTime.h"
#include "online/Rank_ui.h"
#include "online/nanoo.h"
#include "online/nanoo_rank.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/io/prefs.h"

namespace game {
namespace {

Seam<rank_calls> g_seam;
// Only the address matters: it is the key under which OnHide is added to the hide event and
// removed from it.
const int kSubscriber = 0;

using ojson = nlohmann::ordered_json;

ojson record_json(const Rank::Record& r) {
  ojson o = ojson::object();
  for (const auto& [k, v] : r) o[k] = v;
  return o;
}

// Values that are not strings are turned into text; anything but an object gives an empty record.
Rank::Record record_from(const ojson& o) {
  Rank::Record r;
  if (!o.is_object()) return r;
  for (const auto& [k, v] : o.items()) r[k] = nanoo::value_text(v);
  return r;
}

std::optional<ojson> parse(std::string_view text, const char* what) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested below.
  ojson o = ojson::parse(text, nullptr, false);
  if (o.is_discarded() || !o.is_object()) {
    eng::Log::warn(std::string("Rank: the stored ") + what + " is not a JSON object; it is left empty");
    return std::nullopt;
  }
  return o;
}

void store(const char* key, const std::string& text) {
  eng::prefs().set_string(key, text);
  eng::prefs().flush();
}

}  // namespace

rank_calls& Rank::calls() { return g_seam.calls(); }
void Rank::install_calls(rank_calls c) { g_seam.install(std::move(c)); }

// Trims blanks, takes one sign from the front or else from the back, then reads digits and an
// exponent. "1,200" gives 1200, "5-" gives -5 and "12e2" gives 1200, while "1.5" is refused at the
// point.
std::optional<std::int32_t> Rank::ParseCount(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  text = text.substr(b, e - b);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  } else if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
    negative = text.back() == '-';
    text.remove_suffix(1);
  }
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
  // Digits with thousands separators, then an optional exponent.
  long double value = 0;
  size_t i = 0;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
    if (text[i] == ',') continue;
    value = value * 10 + (text[i] - '0');
    // Tested before the exponent is read, so more than 1e12 in digits is refused even when a
    // negative exponent would bring it back into range.
    if (value > 1e12L) return std::nullopt;
  }
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    int exp = 0;
    for (; i < text.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      // The cap keeps a long exponent from overflowing int and the power finite. It changes no
      // result: at 100 any non-zero digits are already out of range or no longer whole, and zero
      // stays zero.
      exp = std::min(exp * 10 + (text[i] - '0'), 100);
    }
    value = exp_negative ? value / std::pow(10.0L, exp) : value * std::pow(10.0L, exp);
    // "20e-1" passes as 2, but "15e-1" is 1.5 and is refused.
    if (value != std::trunc(value)) return std::nullopt;
  }
  if (negative) value = -value;
  // The range is tested before the cast, since casting an out-of-range value to an integer is
  // undefined.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// A leader whose myUnitIds is "1.2.3" and whose buff_hp level is 2 brings 1000 + 3 * 100 + 2 * 10
// = 1320; with one cleared map the total is 1820.
std::int64_t Rank::score() {
  std::int64_t total = 0;
  for (int leader : userData::myLeaderIds()) {
    total += 1000;
    auto section = userData::data_ingame.find(tool::StrN(leader));
    // An owned leader without a saved section still keeps its 1000.
    if (section == userData::data_ingame.end()) continue;
    for (size_t k = 0; k < keyNames.size(); ++k) {
      auto list = section->second.find(keyNames[k]);
      if (list == section->second.end()) continue;
      std::int64_t count = 0;
      for (std::string_view piece : userData::Split(list->second, '.'))
        if (ParseCount(piece)) ++count;
      // The weight is found by the index of the name, so keyNames and keyWeight must keep the same
      // length and order.
      total += count * keyWeight[k];
    }
    for (const std::string& buff : buffNames) {
      auto level = section->second.find(buff);
      if (level != section->second.end()) total += 10 * static_cast<std::int64_t>(tool::ToInt(level->second));
    }
  }
  total += 500 * static_cast<std::int64_t>(userData::clearedMapIds().size());
  return total;
}

std::int64_t Rank::highScore() { return prefs::Is(KEY_HIGH_SCORE) ? prefs::Get_long(KEY_HIGH_SCORE) : 0; }

void Rank::set_highScore(std::int64_t value) {
  // The first value is stored whatever it is; after that an equal or lower one is not written.
  if (prefs::Is(KEY_HIGH_SCORE) && prefs::Get_long(KEY_HIGH_SCORE) >= value) return;
  prefs::Set_long(KEY_HIGH_SCORE, value);
  eng::prefs().flush();
}

eng::Task<bool> Rank::Post() {
  // A score that only equals the best is not sent.
  if (score() <= highScore()) co_return false;
  const bool posted = co_await SendScore(score());
  if (!posted) co_return false;
  // The results of the two refills are ignored: true means the score was posted, not that the
  // lists are fresh.
  co_await Get_totalRank();
  co_await Get_personalRank();
  co_return true;
}

eng::Task<bool> Rank::SendScore(std::int64_t value) {
  if (config_sys::isCheat) co_return false;
  if (nanoo::userCountry() == "CN") co_return false;
  const int diamonds = co_await Resource::getValue("DIAMOND");
  if (diamonds >= kMaxDiamonds) co_return false;
  if (!tool::is_online()) co_return false;
  const bool posted = co_await nanoo_rank::Post_score(value);
  if (!posted) co_return false;
  // Raised only after the post succeeded; raising it earlier would make Post skip a score that
  // never reached the board.
  set_highScore(value);
  co_return true;
}

eng::Task<bool> Rank::Get_totalRank() {
  std::optional<Top> answer = co_await nanoo_rank::GetRank_total(countRank);
  if (!answer) co_return false;
  data_total = std::move(*answer);
  debug::show("#* NANOO RANK GET total : " + tool::StrN(static_cast<int>(data_total.size())));
  Save_total();
  co_return true;
}

eng::Task<bool> Rank::Get_personalRank() {
  std::optional<Record> answer = co_await nanoo_rank::GetRank_personal();
  if (!answer) co_return false;
  data_personal = std::move(*answer);
  debug::show("#* NANOO RANK GET personal : " + tool::StrN(static_cast<int>(data_personal.size())));
  Save_personal();
  co_return true;
}

std::string Rank::TotalJson(const Top& top) {
  ojson o = ojson::object();
  for (const auto& [rank, r] : top) o[tool::StrN(rank)] = record_json(r);
  return eng::backend_json_text(o);
}

std::string Rank::PersonalJson(const Record& own) { return eng::backend_json_text(record_json(own)); }

Rank::Top Rank::ParseTotal(std::string_view text) {
  Top top;
  std::optional<ojson> o = parse(text, KEY_DATA_TOTAL);
  if (!o) return top;
  for (const auto& [k, v] : o->items()) {
    std::optional<std::int32_t> rank = ParseCount(k);
    // The key must be the plain form of its rank. "1e1" reads as 10 but differs from "10", so it
    // is skipped and two spellings cannot compete for one rank.
    if (!rank || *rank < 1 || tool::StrN(*rank) != k || !v.is_object()) continue;
    top.emplace(*rank, record_from(v));
  }
  return top;
}

Rank::Record Rank::ParsePersonal(std::string_view text) {
  std::optional<ojson> o = parse(text, KEY_DATA_PERSONAL);
  return o ? record_from(*o) : Record{};
}

void Rank::Save_total() { store(KEY_DATA_TOTAL, TotalJson(data_total)); }
void Rank::Save_personal() { store(KEY_DATA_PERSONAL, PersonalJson(data_personal)); }
void Rank::Save() {
  Save_total();
  Save_personal();
}

// The last two digits are tested first: 112 ends in 12 and stays "112th", while 22 becomes "22nd".
// A negative number keeps its sign, so -1 gives "-1st".
std::string Rank::Ordinal(std::int64_t n) {
  const std::int64_t last2 = std::llabs(n) % 100, last = std::llabs(n) % 10;
  const char* suffix = "th";
  if (last2 < 11 || last2 > 13) {
    if (last == 1) suffix = "st";
    else if (last == 2) suffix = "nd";
    else if (last == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

void Rank::Pre() {
  // Removed first, so a second Pre does not subscribe OnHide twice.
  states::OnHideWindowsAll.remove_key(&kSubscriber);
  states::OnHideWindowsAll.add(&OnHide, &kSubscriber);
  eng::GameObject* root = v::trUI();
  eng::GameObject* window = ui::get(root, "window/rank");
  if (!window) return;
  tr = window->ref();
  trContent = ui::node_ref(window, "layout/scrollView/viewport/content");
  // An existing component is reused, so binding again does not stack a second one on the window.
  Rank_ui* u = window->get_component<Rank_ui>();
  if (!u) u = window->add_component<Rank_ui>();
  ui = u->ref_as<Rank_ui>();
  ui::wire(window, "layout/btn_close", &OnHide);
  countRank = 20;
  u->Pre();
  tool::HideLayout(window);
}

void Rank::Show() {
  if (!ui::contains(userData::myLeaderIds(), userData_ingame::focused_leaderId)) {
    Dialog::Show_alert(json::strUI(166));
    return;
  }
  eng::GameObject* window = tr.get();
  Rank_ui* u = ui.get();
  if (!window || !u) {
    eng::Log::warn("Rank.Show: the ranking window is not bound");
    return;
  }
  if (eng::GameObject* sys = v::trSystem()) {
    Rank_leftTime* timer = sys->get_component<Rank_leftTime>();
    if (!timer) timer = sys->add_component<Rank_leftTime>();
    timer->isTimer = true;
  }
  // OnHide listens to this event too, so it has to be raised before ShowWindow; raised afterwards,
  // it would close the window just opened.
  if (!states::OnHideWindowsAll.empty()) states::OnHideWindowsAll.raise();
  u->Refresh();
  tool::ShowWindow(key, window);
}

void Rank::OnHide() {
  // The hide event also arrives while the ranking is closed, and then there is nothing to do.
  if (!states::isOpened(key)) return;
  tool::HideWindow(key, tr.get());
}

bool Rank::isShow() {
  eng::GameObject* window = tr.get();
  return window && window->active_self();
}

void Rank::SetUI_leftTime(const std::string& str) {
  if (Rank_ui* u = ui.get()) u->SetUI_leftTime(str);
}

eng::Task<void> Rank::SyncData() {
  // A post that went through has refilled both lists already.
  const bool posted = co_await Post();
  if (!posted) {
    co_await Get_totalRank();
    co_await Get_personalRank();
  }
  // Stamped whether or not the fetches answered, so after a failure the next timed refresh is a
  // full cooltime away: 21600 seconds, or six hours.
  TimeManager_stamp::Check(STAMP);
  co_await eng::next_frame();
}

// Clears the lists in memory only; their stored copies and the best score stay in prefs.
void Rank::Reset() {
  states::OnHideWindowsAll.remove_key(&kSubscriber);
  g_seam.reset();
  data_total.clear();
  data_personal.clear();
  tr = {};
  trContent = {};
  ui = {};
  itemsPool.clear();
  countRank = 20;
}

}  // namespace game
