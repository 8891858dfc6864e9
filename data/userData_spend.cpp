// Spends recorded in the save before their queue entry, settled with their effect, and reconciled at start-up.
#include "data/userData_spend.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "data/userData.h"
#include "data/userData_outgame.h"
#include "data/userData_que_resource.h"
#include "kit/time.h"
#include "kit/tool.h"
#include "platform/core/log.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;
using que = userData_que_resource;

// Ids are unique within a run; every record of an earlier run is settled before a new one is made.
int g_next = 0;

json encode(const Spend& s) {
  json rewards = json::array();
  for (const auto& [k, n] : s.rewards) rewards.push_back({{"Key", k}, {"Value", n}});
  json effect = json::array();
  for (const auto& v : s.effect) effect.push_back({{"Key", v.key}, {"Before", v.before}, {"After", v.after}});
  return {{"Leader", s.leader}, {"Key", s.key}, {"Value", s.amount}, {"Rewards", rewards}, {"Effect", effect}};
}

bool text_of(const json& j, const char* name, std::string& out) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool int_of(const json& j, const char* name, int& out) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return false;
  const auto v = it->get<long long>();
  if (v < 0 || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool decode(const json& j, Spend& s) {
  if (!j.is_object() || !text_of(j, "Leader", s.leader) || !text_of(j, "Key", s.key) || !int_of(j, "Value", s.amount))
    return false;
  auto rewards = j.find("Rewards");
  auto effect = j.find("Effect");
  if (rewards == j.end() || !rewards->is_array() || effect == j.end() || !effect->is_array()) return false;
  for (const auto& r : *rewards) {
    std::pair<std::string, int> p;
    if (!r.is_object() || !text_of(r, "Key", p.first) || !int_of(r, "Value", p.second)) return false;
    s.rewards.push_back(std::move(p));
  }
  for (const auto& e : *effect) {
    SpendValue v;
    if (!e.is_object() || !text_of(e, "Key", v.key) || !text_of(e, "Before", v.before) || !text_of(e, "After", v.after))
      return false;
    s.effect.push_back(std::move(v));
  }
  return true;
}

// The records as stored: an object by id. A record that cannot be read is logged and left out.
json stored() {
  auto it = userData::data_outgame.find(userData_spend::KEY);
  if (it == userData::data_outgame.end()) return json::object();
  json j = json::parse(it->second, nullptr, false);
  if (j.is_object()) return j;
  eng::Log::error(std::string("SPEND RECORDS UNREADABLE : ") + userData_spend::KEY + " is left out");
  return json::object();
}

void store(const json& records) {
  if (records.empty())
    userData::data_outgame.erase(userData_spend::KEY);
  else
    userData::SetValue(userData::data_outgame, userData_spend::KEY, records.dump());
}

Section* section_of(const Spend& s) {
  auto it = userData::data_ingame.find(s.leader);
  return it == userData::data_ingame.end() ? nullptr : &it->second;
}

void apply(const Spend& s) {
  if (Section* section = section_of(s))
    for (const auto& v : s.effect) userData::SetValue(*section, v.key, v.after);
  // Ideas ever spent count toward the fund track.
  if (s.key == "IDEA") userData_outgame::set_fund_amount(userData_outgame::fund_amount() + s.amount);
}

std::string describe(const std::string& id, const Spend& s) {
  std::string text = id + " (" + tool::StrN(s.amount) + " " + s.key + ", leader " + s.leader;
  for (const auto& v : s.effect) text += ", " + v.key + " \"" + v.before + "\" -> \"" + v.after + "\"";
  return text + ")";
}

}  // namespace

bool userData_spend::Holds(const Spend& s) {
  const Section* section = section_of(s);
  if (!section) return false;
  for (const auto& v : s.effect) {
    auto it = section->find(v.key);
    const std::string now = it == section->end() ? std::string() : it->second;
    if (now != v.before) return false;
  }
  return true;
}

std::string userData_spend::Record(const Spend& s) {
  const std::string id = tool::DateTimeToStr(time::now()) + "." + tool::StrN(++g_next);
  json records = stored();
  records[id] = encode(s);
  store(records);
  if (userData::Save()) return id;
  Forget(id);
  return "";
}

void userData_spend::Forget(const std::string& id) {
  json records = stored();
  records.erase(id);
  store(records);
}

void userData_spend::Settle(const std::string& id) {
  json records = stored();
  auto it = records.find(id);
  Spend s;
  if (it == records.end() || !decode(*it, s)) return;
  apply(s);
  records.erase(id);
  store(records);
  // Kept while the save lacks the effect: the next start then finds record and mark, and applies it.
  if (userData::Save()) que::Unmark({id});
}

std::vector<std::pair<std::string, Spend>> userData_spend::records() {
  std::vector<std::pair<std::string, Spend>> out;
  const json all = stored();
  for (auto it = all.begin(); it != all.end(); ++it) {
    Spend s;
    if (decode(it.value(), s))
      out.emplace_back(it.key(), std::move(s));
    else
      eng::Log::error("SPEND RECORD UNREADABLE : " + it.key() + " is dropped");
  }
  return out;
}

void userData_spend::Reconcile() {
  const std::vector<std::string> marks = que::marks();
  if (!userData::data_outgame.contains(KEY) && marks.empty()) return;
  std::vector<que::Entry> refunds;
  bool applied = false;
  for (const auto& [id, s] : records()) {
    if (!que::isMarked(id)) {
      eng::Log::warn("SPEND DROPPED : " + describe(id, s) + " never reached the queue; nothing was spent");
    } else if (Holds(s)) {
      apply(s);
      applied = true;
      eng::Log::warn("SPEND COMPLETED : " + describe(id, s) + " was spent; its effect is applied now");
    } else {
      refunds.emplace_back(s.key, s.amount);
      for (const auto& [k, n] : s.rewards) refunds.emplace_back(k, -n);
      eng::Log::warn("SPEND PAID BACK : " + describe(id, s) + " was spent but the save no longer fits its effect");
    }
  }
  userData::data_outgame.erase(KEY);
  // The effects go to disk before their marks go: a kill between the two leaves marks without
  // records, which are then dropped. Refunds leave with their marks in one write of the queue, so
  // a kill before it finds the records and marks and pays back once.
  if (applied && !userData::Save()) return;
  que::Unmark(marks, refunds);
  if (!applied) userData::Save();
}

}  // namespace game
