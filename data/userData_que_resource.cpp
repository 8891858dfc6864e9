// The pending currency queue: merged changes, their crash-safe file and the pushes of totals to the wallet.
#include "data/userData_que_resource.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "data/nanoo_resource.h"
#include "kit/reset_registry.h"
#include "platform/core/log.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;
using Self = userData_que_resource;

constexpr const char* kKeys[] = {"GEM", "GEM_BANK", "DIAMOND", "IDEA", "IDEA_PIECE", "TIME_TICKET"};
constexpr const char* kFileName = "queue_resource.json";

// The file is merged into memory once per process, before the first change can overwrite it.
bool g_file_read = false;
// The file was there but held nothing (the wallet is then loaded instead of pushed to).
bool g_file_empty = false;


Self::Sent* find_sent(std::string_view key) {
  for (auto& s : Self::unconfirmed)
    if (s.key == key) return &s;
  return nullptr;
}

void set_sent(const Self::Sent& sent) {
  if (auto* s = find_sent(sent.key))
    *s = sent;
  else
    Self::unconfirmed.push_back(sent);
}

void drop_sent(std::string_view key) {
  std::erase_if(Self::unconfirmed, [&](const Self::Sent& s) { return s.key == key; });
}

bool add_checked(int a, int b, int& out) { return !__builtin_add_overflow(a, b, &out); }

// Every key the queue speaks for: pending ones in queue order, then those only in an unconfirmed push.
std::vector<std::string> keys_in_play() {
  std::vector<std::string> keys;
  for (const auto& [k, a] : Self::que_resource) keys.push_back(k);
  for (const auto& s : Self::unconfirmed)
    if (Self::pending(s.key) == 0) keys.push_back(s.key);
  return keys;
}

std::string serialise() {
  json entries = json::array();
  for (const auto& key : keys_in_play()) {
    json e = {{"Key", key}, {"Value", Self::pending(key)}};
    if (const auto* s = find_sent(key)) {
      e["Pushed"] = s->total;
      e["Carried"] = s->carried;
    }
    entries.push_back(std::move(e));
  }
  for (const auto& spend : Self::spends) entries.push_back({{"Spend", spend}});
  return entries.dump();
}

std::optional<int> int_member(const json& e, const char* name) {
  auto it = e.find(name);
  if (it == e.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  auto i = it->get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(i);
}

struct FileContent {
  std::vector<Self::Entry> entries;
  std::vector<Self::Sent> sent;
  std::vector<std::string> spends;
  // Why the file cannot be taken whole; empty when it can.
  std::string damage;
};

void read_entries(const json& list, FileContent& out) {
  for (const auto& e : list) {
    if (e.is_object() && e.size() == 1 && e.contains("Spend") && e["Spend"].is_string()) {
      out.spends.push_back(e["Spend"].get<std::string>());
      continue;
    }
    auto key = e.is_object() ? e.find("Key") : e.end();
    auto value = e.is_object() ? int_member(e, "Value") : std::nullopt;
    if (!e.is_object() || key == e.end() || !key->is_string() || !value) {
      out.damage = "an entry without a key and a whole-number value";
      continue;
    }
    std::string k = key->get<std::string>();
    if (!Self::isKey(k)) {
      out.damage = "an entry of the unknown currency key \"" + k + "\"";
      continue;
    }
    auto pushed = int_member(e, "Pushed");
    auto carried = int_member(e, "Carried");
    if (pushed.has_value() != carried.has_value()) {
      out.damage = "a pushed total of " + k + " without its carried amount";
      continue;
    }
    if (pushed) {
      // The wallet's part under a pushed total is the total less what it carried; both and the
      // part must be balances the game can hold, worked out in 64 bits.
      const std::int64_t part = std::int64_t{*pushed} - std::int64_t{*carried};
      if (*pushed < 0 || *carried == std::numeric_limits<int>::min() || part < 0 ||
          part > std::numeric_limits<int>::max()) {
        out.damage = "a pushed total of " + k + " that does not add up (" + std::to_string(*pushed) + " carrying " +
                     std::to_string(*carried) + ")";
        continue;
      }
    }
    out.entries.emplace_back(k, *value);
    if (pushed) out.sent.push_back({k, *pushed, *carried});
  }
}

// The entries of the file; of a file cut short, those before the cut.
FileContent parse(const std::string& text) {
  FileContent out;
  json j = json::parse(text, nullptr, false);
  if (!j.is_discarded()) {
    if (j.is_array())
      read_entries(j, out);
    else
      out.damage = "the file does not hold a list";
    return out;
  }
  out.damage = "the file is cut short or is not JSON";
  if (text.empty() || text.find_first_not_of(" \t\r\n") == std::string::npos || text[text.find_first_not_of(" \t\r\n")] != '[')
    return out;
  size_t end = text.rfind('}');
  for (int tries = 0; end != std::string::npos && tries < 256; ++tries) {
    json cut = json::parse(text.substr(0, end + 1) + "]", nullptr, false);
    if (!cut.is_discarded() && cut.is_array()) {
      std::string why = out.damage;
      read_entries(cut, out);
      out.damage = why;
      return out;
    }
    if (end == 0) break;
    end = text.rfind('}', end - 1);
  }
  return out;
}

// Moves the file to "<path>.corrupt-<n>" (the first free n), so nothing overwrites what could
// not be read; the path it went to, "" when it could not be moved.
std::string set_aside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (eng::fs::exists(aside)) continue;
    return eng::fs::move(path, aside) ? aside : "";
  }
  return "";
}

void merge_file(const FileContent& file) {
  std::map<std::string, bool> seen;
  for (const auto& [key, value] : file.entries) {
    if (seen[key]) eng::Log::error("||| ERROR - DUPLICATE KEY : " + key + " (its amounts are added up)");
    seen[key] = true;
    int sum = 0;
    if (!add_checked(Self::pending(key), value, sum)) {
      eng::Log::error("||| ERROR - QUE LOAD : the amounts of " + key + " overflow; " + std::to_string(value) + " left out");
      continue;
    }
    Self::que_resource.emplace_back(key, value);
    Self::Trim();
  }
  for (const auto& spend : file.spends)
    if (std::find(Self::spends.begin(), Self::spends.end(), spend) == Self::spends.end()) Self::spends.push_back(spend);
  for (const auto& s : file.sent) {
    if (find_sent(s.key)) continue;
    Self::unconfirmed.push_back(s);
    eng::Log::info("QUE LOAD : unconfirmed push of " + s.key + " (total " + std::to_string(s.total) +
                   ") is sent again with the next push");
  }
}

void read_file_once() {
  if (g_file_read) return;
  g_file_read = true;
  const std::string path = Self::path_saveFile();
  if (!eng::fs::exists(path)) return;
  eng::fs::ReadResult read = eng::fs::read_file(path, eng::fs::read_cap());
  if (read.status == eng::fs::ReadStatus::Missing) return;
  if (!read.ok()) {
    std::string aside = set_aside(path);
    eng::Log::error("QUE LOAD FAIL: " + path + " cannot be read (" + eng::fs::describe(read.status) + ")" +
                    (aside.empty() ? "; it could not be set aside" : "; set aside as " + aside));
    return;
  }
  std::optional<std::string> text = std::move(read.data);
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
    g_file_empty = true;
    return;
  }
  FileContent file = parse(*text);
  merge_file(file);
  if (file.damage.empty()) return;
  std::string aside = set_aside(path);
  eng::Log::error("QUE LOAD FAIL: " + file.damage + " in " + path + "; " +
                  (aside.empty() ? "it could not be set aside" : "set aside as " + aside) + ", " +
                  std::to_string(file.entries.size()) + " entries kept");
  Self::Save();
}

// Queues one signed change; false (logged) when it cannot be taken.
bool enqueue(const std::string& key, int amount) {
  read_file_once();
  if (!Self::isKey(key)) {
    eng::Log::error("! QUE REFUSED : unknown currency key \"" + key + "\"");
    return false;
  }
  int sum = 0;
  if (!add_checked(Self::pending(key), amount, sum)) {
    eng::Log::error("! QUE REFUSED : " + key + " " + std::to_string(amount) + " would overflow the pending amount");
    return false;
  }
  Self::count_call += 1;
  Self::que_resource.emplace_back(key, amount);
  Self::Trim();
  return true;
}

bool refuse_negative(const std::string& key, int amount) {
  if (amount >= 0) return false;
  eng::Log::error("! QUE REFUSED : a negative amount " + std::to_string(amount) + " of " + key);
  return true;
}

// Folds the operator's diamond credit into "DIAMOND" in one step on the wallet: both balances
// move together or not at all, so a lost answer can neither drop nor double the credit.
eng::Task<void> fold_credit() {
  std::optional<int> cs = co_await nanoo_resource::getResource_directly_known("CS_DIAMOND");
  if (!cs || *cs <= 0) co_return;
  // An unconfirmed diamond total would overwrite the credit when it is sent again.
  if (find_sent("DIAMOND")) {
    eng::Log::info("CS_DIAMOND : " + std::to_string(*cs) + " waits for the diamond push to be confirmed");
    co_return;
  }
  // Diamonds are 32-bit everywhere in the game: a fold past the top would leave a wallet that no
  // later start could read.
  const std::optional<int> held = co_await nanoo_resource::getResource_directly_known("DIAMOND");
  if (!held) co_return;
  if (*held > INT_MAX - *cs) {
    eng::Log::error("CS_DIAMOND FOLD REFUSED : " + std::to_string(*cs) + " more than the " + std::to_string(*held) +
                    " held would pass " + std::to_string(INT_MAX) + "; the credit stays");
    co_return;
  }
  nanoo_resource::Amounts transfer;
  transfer.emplace_back("DIAMOND", *cs);
  transfer.emplace_back("CS_DIAMOND", -*cs);
  eng::BackendResult r = co_await nanoo_resource::Charge(std::move(transfer));
  if (r.ok())
    eng::Log::info("CS_DIAMOND : " + std::to_string(*cs) + " folded into DIAMOND");
  else
    eng::Log::error("CS_DIAMOND FOLD FAIL : " + (r.error_code.empty() ? r.status : r.error_code) +
                    "; tried again with the next push");
}

}  // namespace

bool userData_que_resource::isKey(std::string_view key) {
  for (const char* k : kKeys)
    if (key == k) return true;
  return false;
}

eng::Task<bool> userData_que_resource::Increase_resource(std::string key, int amount) {
  if (refuse_negative(key, amount) || !enqueue(key, amount)) co_return false;
  Save();
  if (count_call >= resource_que_max || key == "DIAMOND") co_await Upload();
  co_return true;
}

eng::Task<bool> userData_que_resource::Decrease_resource(std::string key, int amount) {
  if (refuse_negative(key, amount) || !enqueue(key, -amount)) co_return false;
  Save();
  if (count_call >= resource_que_max) co_await Upload();
  co_return true;
}

void userData_que_resource::Save() {
  read_file_once();
  if (isSaving) return;
  isSaving = true;
  const std::string path = path_saveFile();
  if (!hasPending() && spends.empty()) {
    // Stale entries left on disk would be pushed again at the next start.
    if (!eng::fs::remove(path)) eng::Log::error("FILE DELETE FAIL : " + path);
  } else if (!eng::fs::write_atomic(path, serialise())) {
    eng::Log::error("QUE SAVE FAIL : " + path + " could not be written");
  }
  isSaving = false;
}

eng::Task<void> userData_que_resource::Load() {
  bool first = !g_file_read;
  read_file_once();
  if (first && g_file_empty) {
    co_await nanoo_resource::LoadResourceAll();
    co_return;
  }
  if (hasPending()) co_await Upload();
}

eng::Task<void> userData_que_resource::Upload() {
  if (isUploading) co_return;
  read_file_once();
  isUploading = true;
  struct Release {
    ~Release() {
      count_call = 0;
      isUploading = false;
    }
  } release;

  co_await fold_credit();
  if (!hasPending()) co_return;

  std::map<std::string, int> read;
  for (const auto& key : keys_in_play()) {
    if (walletPart_now(key)) continue;
    std::optional<int> balance = co_await nanoo_resource::getResource_known(key);
    if (!balance) {
      // A total built on a balance that was not read would overwrite the real one.
      eng::Log::error("UPLOAD FAIL : the wallet balance of " + key + " could not be read; the push waits");
      co_return;
    }
    read[key] = *balance;
  }

  // Totals from the queue as it stands now; what arrives after this stays for the next push.
  nanoo_resource::Amounts batch;
  std::vector<Sent> sending;
  for (const auto& key : keys_in_play()) {
    std::optional<int> base = walletPart_now(key);
    if (!base) {
      auto it = read.find(key);
      if (it == read.end()) continue;
      base = it->second;
    }
    int carried = pending(key);
    int total = 0;
    if (!add_checked(*base, carried, total) || total < 0) {
      eng::Log::error("||| ERROR - UPLOAD SKIPS " + key + " : its balance would be " +
                      std::to_string(static_cast<long long>(*base) + carried));
      continue;
    }
    batch.emplace_back(key, total);
    sending.push_back({key, total, carried});
  }
  if (batch.empty()) co_return;
  for (const auto& s : sending) set_sent(s);
  Save();

  bool ok = false;
  try {
    ok = co_await nanoo_resource::PutAll(batch);
  } catch (const std::exception& e) {
    eng::Log::error(std::string("UPLOAD FAIL : ") + e.what());
  }
  if (!ok) {
    eng::Log::error("UPLOAD FAIL : the wallet did not confirm the push; its totals go again with the next one");
    co_return;
  }
  for (const auto& s : sending) {
    drop_sent(s.key);
    // The carried amount leaves the queue; -INT_MIN cannot be queued, so that one goes in two steps.
    if (s.carried == std::numeric_limits<int>::min()) {
      que_resource.emplace_back(s.key, std::numeric_limits<int>::max());
      que_resource.emplace_back(s.key, 1);
    } else if (s.carried != 0) {
      que_resource.emplace_back(s.key, -s.carried);
    }
  }
  Trim();
  Save();
}

bool userData_que_resource::Queue_together(const std::vector<Entry>& changes, const std::string& spend) {
  read_file_once();
  const std::deque<Entry> before = que_resource;
  const int calls = count_call;
  for (const auto& [key, amount] : changes) {
    if (enqueue(key, amount)) continue;
    que_resource = before;
    count_call = calls;
    return false;
  }
  if (!spend.empty()) spends.push_back(spend);
  Save();
  return true;
}

bool userData_que_resource::isMarked(std::string_view spend) {
  read_file_once();
  return std::find(spends.begin(), spends.end(), spend) != spends.end();
}

std::vector<std::string> userData_que_resource::marks() {
  read_file_once();
  return spends;
}

void userData_que_resource::Unmark(const std::vector<std::string>& marked, const std::vector<Entry>& changes) {
  read_file_once();
  for (const auto& [key, amount] : changes) enqueue(key, amount);
  std::erase_if(spends, [&](const std::string& s) { return std::find(marked.begin(), marked.end(), s) != marked.end(); });
  Save();
}

void userData_que_resource::Trim() { RemoveQue({}); }

void userData_que_resource::RemoveQue(std::string_view target_key) {
  if (que_resource.empty()) return;
  std::vector<std::pair<std::string, std::int64_t>> sums;
  for (const auto& [key, amount] : que_resource) {
    if (!target_key.empty() && key == target_key) continue;
    auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& e) { return e.first == key; });
    if (it == sums.end())
      sums.emplace_back(key, amount);
    else
      it->second += amount;
  }
  que_resource.clear();
  for (auto& [key, sum] : sums) {
    if (sum == 0) continue;
    // Each change was checked when it was queued, so a sum past 32 bits means a damaged queue:
    // it is held at the edge rather than wrapped into a balance of the other sign.
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
      eng::Log::error("||| ERROR - QUE SUM : the pending amount of " + key + " (" + std::to_string(sum) +
                      ") is out of range; held at the limit");
      sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    que_resource.emplace_back(key, static_cast<int>(sum));
  }
}

std::string userData_que_resource::path_saveFile() {
  std::string dir = eng::AppPaths::join(eng::AppPaths::data_dir(), "saveData");
  eng::fs::mkdirs(dir);
  return eng::AppPaths::join(dir, kFileName);
}

int userData_que_resource::pending(std::string_view key) {
  for (const auto& [k, a] : que_resource)
    if (k == key) return a;
  return 0;
}

std::optional<int> userData_que_resource::walletPart_now(std::string_view key) {
  if (const auto* s = find_sent(key)) {
    const std::int64_t part = std::int64_t{s->total} - s->carried;
    if (part < 0 || part > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(part);
  }
  return nanoo_resource::cached(key);
}

eng::Task<std::optional<int>> userData_que_resource::walletPart(std::string key) {
  read_file_once();
  if (auto v = walletPart_now(key)) co_return v;
  co_await nanoo_resource::getResource_known(key);
  co_return walletPart_now(key);
}

eng::Task<userData_que_resource::Balance> userData_que_resource::balance(std::string key) {
  co_await walletPart(key);
  co_return balance_now(key);
}

userData_que_resource::Balance userData_que_resource::balance_now(std::string_view key) {
  std::optional<int> wallet = walletPart_now(key);
  long long v = static_cast<long long>(wallet.value_or(0)) + pending(key);
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  return {static_cast<int>(v), wallet.has_value()};
}

bool userData_que_resource::hasPending() { return !que_resource.empty() || !unconfirmed.empty(); }

void userData_que_resource::Reset() {
  que_resource.clear();
  resource_que_max = 30;
  count_call = 0;
  isSaving = false;
  isUploading = false;
  unconfirmed.clear();
  spends.clear();
  g_file_read = false;
  g_file_empty = false;
}

}  // namespace game
