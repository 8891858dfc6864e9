// The backend currency wallet: codes, the ordered balance cache and the wallet calls.
#include "data/nanoo_resource.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "data/userData.h"
#include "kit/reset_registry.h"
#include "kit/settings.h"
#include "platform/core/log.h"

namespace game {
namespace {

using json = nlohmann::ordered_json;
using Start = std::function<void(eng::Backend&, eng::BackendCallback, eng::BackendCallOptions)>;

// One row ties the game's resource key to the code the wallet uses. code() and resource_key()
// search the table in opposite directions, so keys and codes must both stay unique.
struct Code {
  const char* key;
  const char* code;
};
// The codes can't be derived from the keys: "GEM_BANK" maps to "GD" and "DIAMOND" to "DI". A key
// without a row here is refused before anything is sent.
constexpr Code kCodes[] = {{"GEM", "GE"}, {"GEM_BANK", "GD"},   {"DIAMOND", "DI"},    {"CS_DIAMOND", "DD"},
                           {"IDEA", "ID"}, {"IDEA_PIECE", "IP"}, {"TIME_TICKET", "TT"}};

// Keyed by currency code, not by resource key. A missing entry means the balance is unknown, which
// is different from a stored 0.
std::map<std::string, int> g_cache;
// Per code, the number of the call whose answer last wrote (or voided) the entry. Calls are
// numbered as they are made, so an answer overtaken by the answer of a later call is ignored.
std::map<std::string, std::uint64_t> g_written_by;
// Incremented before use, so the first call is number 1 and the 0 that g_written_by creates for a
// new code is older than every call.
std::uint64_t g_calls_made = 0;
// Calls made before the last Reset: their late answers belong to a run that is over.
std::uint64_t g_calls_before_reset = 0;


// Example: calls 4 and 5 both concern "GE" and 5 answers first. It stores its amount and sets the
// mark to 5, so the late answer of 4 is dropped.
void write_entry(const std::string& code, int amount, std::uint64_t call) {
  if (call <= g_calls_before_reset) return;
  auto& by = g_written_by[code];
  // An equal number must pass: PutAll and Charge touch the same entry twice under one call number,
  // and the second write has to win.
  if (call < by) return;
  by = call;
  g_cache[code] = amount;
}

// The outcome of a call that may or may not have been carried out: the entry is unknown now.
void void_entry(const std::string& code, std::uint64_t call) {
  if (call <= g_calls_before_reset) return;
  // The mark moves although the entry is erased; otherwise an older answer arriving later would
  // bring back a balance already known to be stale.
  auto& by = g_written_by[code];
  if (call < by) return;
  by = call;
  g_cache.erase(code);
}

// A whole number within int, truncating a fraction; nullopt for anything else.
std::optional<int> int_of(const json& v) {
  if (v.is_number_integer()) {
    // Unsigned values are tested on their own because one above the int64 range would turn
    // negative when read as signed and could slip past the range check.
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    // Truncating comes before the range test, so 2147483647.9 becomes 2147483647 and is accepted,
    // while 2147483648.0 is refused. NaN and infinity stay non-finite and are refused too.
    double d = std::trunc(v.get<double>());
    if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// The pointer leads into r.values, so it is valid only as long as r lives. Null means that the
// values are no object or lack the name.
const json* member(const eng::BackendResult& r, const char* name) {
  if (!r.values.is_object()) return nullptr;
  auto it = r.values.find(name);
  return it == r.values.end() ? nullptr : &*it;
}

std::optional<int> amount_of(const eng::BackendResult& r) {
  const json* a = member(r, "amount");
  return a ? int_of(*a) : std::nullopt;
}

// Callers come here after a failed answer or after a successful one without a usable amount. The
// second kind has no error to quote, hence the fixed text.
std::string error_of(const eng::BackendResult& r) {
  if (!r.error_code.empty()) return r.error_code;
  return r.ok() ? "the answer is malformed" : r.status;
}

// Writes the well-formed entries of the answer's list `list` into the cache; false when the
// answer carries no such list.
bool store_list(const eng::BackendResult& r, const char* list, const char* code_member, const char* amount_member,
                std::uint64_t call) {
  const json* items = member(r, list);
  if (!items || !items->is_array()) return false;
  for (const auto& item : *items) {
    if (!item.is_object()) continue;
    auto c = item.find(code_member);
    auto a = item.find(amount_member);
    if (c == item.end() || a == item.end() || !c->is_string()) continue;
    // An entry with an unusable amount is skipped and leaves that code's cached value alone; the
    // rest of the list is still stored. An empty list therefore counts as success.
    if (auto amount = int_of(*a)) write_entry(c->get<std::string>(), *amount, call);
  }
  return true;
}

// The balances now stored, as the set, charge and initialise answers list them.
void store_items(const eng::BackendResult& r, std::uint64_t call) {
  // These answers name their members differently from the list LoadResourceAll reads. The result
  // is dropped on purpose: an answer without the list changes nothing in the cache.
  store_list(r, "Items", "currency_code", "currency_amount", call);
}

// The code of `key`, or "" after logging the refusal.
std::string code_or_refuse(std::string_view key, std::string_view what) {
  std::string c = nanoo_resource::code(key);
  if (c.empty()) eng::Log::error("! " + std::string(what) + " REFUSED : unknown currency key \"" + std::string(key) + "\"");
  return c;
}

// Counts the call, makes it and waits for its answer (a failure when no client is installed).
eng::Task<eng::BackendResult> call(Start start) {
  // Counted before the client is looked up, so a call that fails with NO_BACKEND is included.
  userData::Increase_callNanoo();
  // This shared pointer keeps the client alive while the coroutine is suspended, even if another
  // one is installed meanwhile.
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) co_return eng::BackendResult::failure("NO_BACKEND");
  // Named, not built inside the co_await: the compiler mishandles such temporaries' lifetimes.
  std::function<void(std::function<void(eng::BackendResult)>)> begin =
      [backend, start = std::move(start)](std::function<void(eng::BackendResult)> done) {
        start(*backend, [done](const eng::BackendResult& r) { done(r); },
              eng::BackendCallOptions{.timeout_seconds = settings::backend_timeout_s});
      };
  eng::BackendResult r = co_await eng::wait_callback<eng::BackendResult>(std::move(begin));
  co_return r;
}

// Leaves the cache and the call numbering alone; LoadResource adds both, while
// getResource_directly_known needs neither. The code is taken by value because the coroutine
// outlives the caller's argument.
eng::Task<eng::BackendResult> read_one(std::string code) {
  Start start = [code](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_get(code, std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  co_return r;
}

// Keys must have been checked beforehand, since an unknown one would be sent with an empty code.
// PutAll and Charge check every key first.
std::vector<eng::WalletItem> wallet_items(const nanoo_resource::Amounts& amounts) {
  std::vector<eng::WalletItem> items;
  for (const auto& [key, amount] : amounts) items.push_back({nanoo_resource::code(key), amount});
  return items;
}

}  // namespace

std::string nanoo_resource::code(std::string_view resource_key) {
  for (const auto& c : kCodes)
    if (resource_key == c.key) return c.code;
  return "";
}

std::string nanoo_resource::resource_key(std::string_view currency_code) {
  for (const auto& c : kCodes)
    if (currency_code == c.code) return c.key;
  return "";
}

// Refers to the live map, which later answers change; copy it to keep a snapshot across a
// co_await.
const std::map<std::string, int>& nanoo_resource::cache() { return g_cache; }
// Replaces the whole map but not the call marks, so the answer of a call already under way can
// still overwrite a value set here.
void nanoo_resource::set_cache(std::map<std::string, int> values) { g_cache = std::move(values); }
// True as soon as one balance is known; it does not say that a particular one is.
bool nanoo_resource::isCache() { return !g_cache.empty(); }
// Answers still on their way can refill the cache afterwards. Reset also shuts those out.
void nanoo_resource::Clear_cache() { g_cache.clear(); }

std::optional<int> nanoo_resource::cached(std::string_view resource_key) {
  auto it = g_cache.find(code(resource_key));
  if (it == g_cache.end()) return std::nullopt;
  return it->second;
}

// An unknown balance comes back as 0, just like an empty one. Use getResource_known where the
// difference matters.
eng::Task<int> nanoo_resource::getResource(std::string resource_key) {
  co_return (co_await getResource_known(std::move(resource_key))).value_or(0);
}

// Tries the cache, then a load of the whole wallet, then a read of the single code. Nullopt means
// the key is unknown or none of the three gave a balance.
eng::Task<std::optional<int>> nanoo_resource::getResource_known(std::string resource_key) {
  std::string c = code_or_refuse(resource_key, "LOAD RESOURCE");
  if (c.empty()) co_return std::nullopt;
  if (auto v = cached(resource_key)) co_return v;
  // The returned bool is ignored because the cache lookup that follows decides: a list can load
  // well and still lack this code.
  co_await LoadResourceAll();
  if (auto v = cached(resource_key)) co_return v;
  co_await LoadResource(c);
  co_return cached(resource_key);
}

eng::Task<int> nanoo_resource::getResource_directly(std::string resource_key) {
  co_return (co_await getResource_directly_known(std::move(resource_key))).value_or(0);
}

// Asks the wallet every time and neither reads nor updates the cache, so a later cached() may
// still return a different amount.
eng::Task<std::optional<int>> nanoo_resource::getResource_directly_known(std::string resource_key) {
  std::string c = code_or_refuse(resource_key, "LOAD RESOURCE");
  if (c.empty()) co_return std::nullopt;
  eng::BackendResult r = co_await read_one(c);
  std::optional<int> amount = r.ok() ? amount_of(r) : std::nullopt;
  if (!amount) eng::Log::error("! LOAD RESOURCE FAIL. ERROR : " + error_of(r));
  co_return amount;
}

// Takes the currency code, not the key: "GE" is accepted and "GEM" is refused.
eng::Task<bool> nanoo_resource::LoadResource(std::string currencyCode) {
  if (resource_key(currencyCode).empty()) {
    eng::Log::error("! LOAD RESOURCE REFUSED : unknown currency code \"" + currencyCode + "\"");
    co_return false;
  }
  // The number is taken before the wait, so it reflects the order of sending and not of answering.
  std::uint64_t n = ++g_calls_made;
  eng::BackendResult r = co_await read_one(currencyCode);
  std::optional<int> amount = r.ok() ? amount_of(r) : std::nullopt;
  if (!amount) {
    eng::Log::error("! LOAD RESOURCE FAIL. ERROR : " + error_of(r));
    co_return false;
  }
  write_entry(currencyCode, *amount, n);
  co_return true;
}

eng::Task<bool> nanoo_resource::LoadResourceAll() {
  // Emptied before the request, so after a failed load old balances don't pass for current ones.
  // Until the answer arrives, cached() finds nothing unless another call writes an entry.
  g_cache.clear();
  std::uint64_t n = ++g_calls_made;
  Start start = [](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_get_all(std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  co_return r.ok() && store_list(r, "items", "currency", "amount", n);
}

// Returns once the request is sent, without waiting for the answer. Failures are only logged, so a
// caller that needs the outcome should use PutAll. A balance of 0 is allowed.
eng::Task<void> nanoo_resource::Put(std::string resource_key, int amount) {
  std::string c = code_or_refuse(resource_key, "RESOURCE PUT");
  if (c.empty()) co_return;
  if (amount < 0) {
    eng::Log::error("RESOURCE PUT FAIL : a negative balance for " + resource_key);
    co_return;
  }
  std::uint64_t n = ++g_calls_made;
  userData::Increase_callNanoo();
  std::shared_ptr<eng::Backend> backend = eng::Backend::installed();
  if (!backend) {
    eng::Log::error("RESOURCE PUT FAIL : NO_BACKEND");
    co_return;
  }
  backend->wallet_set(
      {{c, amount}},
      [c, n](const eng::BackendResult& r) {
        if (!r.ok()) {
          eng::Log::error("RESOURCE PUT FAIL : " + error_of(r));
          void_entry(c, n);
          return;
        }
        store_items(r, n);
      },
      eng::BackendCallOptions{.timeout_seconds = settings::backend_timeout_s});
}

// All entries are checked before anything is sent, so one bad key or negative amount stops the
// whole batch.
eng::Task<bool> nanoo_resource::PutAll(Amounts resources) {
  for (const auto& [key, amount] : resources) {
    if (code_or_refuse(key, "RESOURCE PUT ALL").empty()) co_return false;
    if (amount < 0) {
      eng::Log::error("RESOURCE PUT ALL FAIL : a negative balance for " + key);
      co_return false;
    }
  }
  std::uint64_t n = ++g_calls_made;
  auto items = wallet_items(resources);
  Start start = [items](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_set(items, std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  if (!r.ok()) {
    eng::Log::error("RESOURCE PUT ALL FAIL : " + error_of(r));
    // It may have been stored all the same: the balances are unknown until read again.
    for (const auto& item : items) void_entry(item.currency_code, n);
    co_return false;
  }
  // The wallet stored what was sent; its answer, when it lists the balances, has the last word.
  for (const auto& item : items) write_entry(item.currency_code, static_cast<int>(item.currency_amount), n);
  // Runs second under the same number so that it can override: if 100 was sent for "GE" and the
  // answer lists 120, the cache ends at 120.
  store_items(r, n);
  co_return true;
}

eng::Task<eng::BackendResult> nanoo_resource::Charge(Amounts amounts) {
  for (const auto& [key, amount] : amounts)
    if (code_or_refuse(key, "RESOURCE CHARGE").empty())
      co_return eng::BackendResult::failure(eng::backend_error::kCurrencyUnknown);
  std::uint64_t n = ++g_calls_made;
  auto items = wallet_items(amounts);
  Start start = [items](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_charge(items, std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  // Charged or not, the cached balances are stale; a success's answer lists the new ones.
  for (const auto& item : items) void_entry(item.currency_code, n);
  // Must follow the voiding, which would otherwise erase the new balances. Codes missing from the
  // answer stay unknown and are read again on demand.
  if (r.ok()) store_items(r, n);
  co_return r;
}

// A refusal made here, or a failure without a code, gives the string "null" as ERROR_CODE, not a
// JSON null. Success is reported under "IS_SUCCESS", whereas DecreaseResource uses "isSuccess".
eng::Task<nlohmann::ordered_json> nanoo_resource::IncreaseResource(std::string resource_key, int amount) {
  if (amount <= 0 || code_or_refuse(resource_key, "RESOURCE INCREASE").empty()) co_return json{{"ERROR_CODE", "null"}};
  Amounts one;
  one.emplace_back(resource_key, amount);
  eng::BackendResult r = co_await Charge(std::move(one));
  if (!r.ok()) co_return json{{"ERROR_CODE", r.error_code.empty() ? "null" : r.error_code}};
  co_return json{{"IS_SUCCESS", true}};
}

// The cached balance is not compared with the amount; whether enough is left is for the wallet to
// decide.
eng::Task<eng::BackendResult> nanoo_resource::Subtract(std::string resource_key, int amount) {
  std::string c = code_or_refuse(resource_key, "RESOURCE DECREASE");
  if (c.empty()) co_return eng::BackendResult::failure(eng::backend_error::kCurrencyUnknown);
  if (amount <= 0) co_return eng::BackendResult::failure(eng::backend_error::kAmountInvalid);
  std::uint64_t n = ++g_calls_made;
  Start start = [c, amount](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_subtract(c, amount, std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  // The answer carries the balance that remains. A success without a readable amount still returns
  // as a success, but the cached entry is voided.
  std::optional<int> left = r.ok() ? amount_of(r) : std::nullopt;
  if (left)
    write_entry(c, *left, n);
  else
    void_entry(c, n);
  co_return r;
}

// Only the amount is checked here; an unknown key is refused inside Subtract, and its error code
// is passed on.
eng::Task<nlohmann::ordered_json> nanoo_resource::DecreaseResource(std::string resource_key, int amount) {
  if (amount <= 0) co_return json{{"ERROR_CODE", "null"}};
  eng::BackendResult r = co_await Subtract(std::move(resource_key), amount);
  if (!r.ok()) co_return json{{"ERROR_CODE", r.error_code.empty() ? "null" : r.error_code}};
  co_return json{{"isSuccess", true}};
}

eng::Task<bool> nanoo_resource::Init() {
  std::uint64_t n = ++g_calls_made;
  Start start = [](eng::Backend& b, eng::BackendCallback cb, eng::BackendCallOptions o) {
    b.wallet_init(std::move(cb), o);
  };
  eng::BackendResult r = co_await call(std::move(start));
  if (!r.ok()) {
    eng::Log::error("RESOURCE INIT FAIL : " + error_of(r));
    co_return false;
  }
  // The list is optional: Init succeeds without one and the cache then stays as it was.
  store_items(r, n);
  co_return true;
}

void nanoo_resource::Reset() {
  g_cache.clear();
  g_written_by.clear();
  // The counter itself keeps running. After 7 calls the limit becomes 7, so their late answers are
  // dropped while the next call, number 8, is accepted. Restarting at 0 would let old and new
  // calls share numbers.
  g_calls_before_reset = g_calls_made;
}

}  // namespace game
