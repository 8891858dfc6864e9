// The game's side of the backend currency wallet: currency codes, the balance cache and the wallet calls as tasks.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.h"
#include "platform/core/task.h"

namespace game {

// Every call counts one backend call (userData.Increase_callNanoo) and fails after
// settings::backend_timeout_s without an answer. A key outside the code table is refused with a log line
// and never reaches the backend. Answers are applied to the cache in the order the calls were
// made: an answer that arrives after the answer of a later call leaves that call's entries alone.
class nanoo_resource {
 public:
  // Key to total, in the order the items are sent.
  using Amounts = std::vector<std::pair<std::string, int>>;

  // The wallet code of a currency key ("GEM" gives "GE"); "" for any other key.
  static std::string code(std::string_view resource_key);
  // The currency key of a wallet code; "" for any other code.
  static std::string resource_key(std::string_view currency_code);

  // Wallet code to the balance the backend last reported.
  static const std::map<std::string, int>& cache();
  static void set_cache(std::map<std::string, int> values);
  static bool isCache();
  static void Clear_cache();
  // The cached balance of a key, without calling the backend.
  static std::optional<int> cached(std::string_view resource_key);

  // The balance from the cache; else a full load, else a read of the one currency; 0 when the
  // backend cannot tell (getResource_known tells that case apart as nullopt).
  static eng::Task<int> getResource(std::string resource_key);
  static eng::Task<std::optional<int>> getResource_known(std::string resource_key);
  // The balance read from the backend, the cache untouched; 0 (nullopt) on failure.
  static eng::Task<int> getResource_directly(std::string resource_key);
  static eng::Task<std::optional<int>> getResource_directly_known(std::string resource_key);
  // Reads one currency (by code) into the cache.
  static eng::Task<bool> LoadResource(std::string currencyCode);
  // Clears the cache and reads every currency into it.
  static eng::Task<bool> LoadResourceAll();
  // Sets one balance; the task ends once the request is sent, the answer is only logged or cached.
  static eng::Task<void> Put(std::string resource_key, int amount);
  // Sets several balances in one request. On success the cache holds what was stored (the
  // answer's items, else the totals sent). A negative total is refused before anything is sent.
  static eng::Task<bool> PutAll(Amounts resources);
  // Adds each signed amount to its balance in one request, refused as a whole when any balance
  // would go negative. The cache follows a success; after a failure those balances are unknown.
  static eng::Task<eng::BackendResult> Charge(Amounts amounts);
  // Adds to one balance: {"IS_SUCCESS": true} or {"ERROR_CODE": message or "null"}. The cache
  // follows the answer only; a failed charge leaves it as it was.
  static eng::Task<nlohmann::ordered_json> IncreaseResource(std::string resource_key, int amount);
  // Subtracts from one balance: {"isSuccess": true} or {"ERROR_CODE": message or "null"}.
  static eng::Task<nlohmann::ordered_json> DecreaseResource(std::string resource_key, int amount);
  // The subtract call's answer as it came, so a caller can tell a refusal ("BALANCE_NEGATIVE")
  // from a failure. The cache follows a success.
  static eng::Task<eng::BackendResult> Subtract(std::string resource_key, int amount);
  // Creates the missing balances at 0.
  static eng::Task<bool> Init();

  static void Reset();
};

}  // namespace game
