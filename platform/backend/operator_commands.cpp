// Operator commands on the embedded backend's store.
#include "platform/backend/operator_commands.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/backend/embedded_backend.h"
#include "platform/backend/embedded_store.h"
#include "platform/io/files.h"

namespace eng {
namespace {

// Limits the credit argument in both directions and also serves as the highest balance
// wallet_charge may reach.
constexpr std::int64_t kMaxCredit = std::numeric_limits<std::int32_t>::max();
constexpr int kOperatorBusyTimeoutMs = 20000;

// from_chars takes neither leading blanks nor a plus sign and stops at the first character that
// does not fit, so the end-pointer test turns down "12x". On refusal `out` may already hold the
// part that parsed (12 here), so callers must test the result before using it.
bool parse_int(const std::string& s, std::int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// from_chars also reads "inf" and "nan", so isfinite is needed to keep them out of a coupon's
// count. Exponents pass: "1e3" gives 1000.
bool parse_number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

int refused(std::ostream& err, const std::string& what, const BackendResult& r) {
  err << what << " failed: " << r.error_code << "\n";
  return 1;
}

// One field of a board line: the separators and the escape itself written out, so a record id or
// extra data from a player cannot break the line apart.
std::string field(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Escaping the backslash too keeps the output reversible: a real tab is written \t, while a
    // backslash followed by the letter t is written \\t.
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

std::string score_text(double score) {
  // Below 9.0e15 a double holds every whole number exactly and the cast fits 64 bits; a cast
  // beyond the integer's range would be undefined. Infinities and NaN fail this test and go to the
  // stream.
  if (std::trunc(score) == score && std::fabs(score) < 9.0e15) return std::to_string(static_cast<std::int64_t>(score));
  std::ostringstream s;
  // Seventeen significant digits are enough to read back the same double; 0.1 therefore prints as
  // 0.10000000000000001.
  s.precision(17);
  s << score;
  return s.str();
}

int usage(std::ostream& err, const std::string& problem) {
  err << problem << "\n" << backend_command_usage();
  return 2;
}

}  // namespace

std::string backend_command_usage() {
  return "usage: game backend --data-dir DIR COMMAND\n"
         "  account                      the guest account's open id and nickname\n"
         "  wallet                       every balance as CODE AMOUNT\n"
         "  force-save FILE              put FILE's text in the slot savedata_force\n"
         "  credit-diamond N             add N to the operator diamond credit (DD)\n"
         "  coupon-add CODE ITEM COUNT   add an item to a coupon\n"
         "  slot KEY                     print a storage slot's text\n"
         "  board ID                     print a leaderboard as RANK, RECORD ID, SCORE, EXTRA (tab-separated)\n";
}

int run_backend_command(const std::string& db_path, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  if (args.empty()) return usage(err, "no command given");
  const std::string& cmd = args[0];
  struct Arity {
    const char* name;
    size_t args;
  };
  // Counts leave out the command name, hence the + 1 in the size test: "coupon-add" needs four
  // entries in `args`. That test is what makes the later args[1] to args[3] reads valid. A new
  // command needs a row here and its own branch, because whatever matches no branch ends up in the
  // slot code at the bottom.
  static const Arity kCommands[] = {{"account", 0},        {"wallet", 0},     {"force-save", 1},
                                    {"credit-diamond", 1}, {"coupon-add", 3}, {"slot", 1},
                                    {"board", 1}};
  const Arity* known = nullptr;
  for (const auto& c : kCommands)
    if (cmd == c.name) known = &c;
  if (!known) return usage(err, "unknown command: " + cmd);
  if (args.size() != known->args + 1) return usage(err, "wrong number of arguments for " + cmd);

  // Arguments are checked and the input file is read before the store is opened, so a mistyped
  // command leaves the database untouched.
  std::int64_t credit = 0;
  double count = 0;
  if (cmd == "credit-diamond") {
    if (!parse_int(args[1], credit)) return usage(err, "not a whole number: " + args[1]);
    // The game folds the credit into its diamonds, which are 32-bit: a larger credit could
    // never be folded.
    if (credit < -kMaxCredit || credit > kMaxCredit)
      return usage(err, "out of range: " + args[1] + " (at most " + std::to_string(kMaxCredit) + " either way)");
  }
  if (cmd == "coupon-add") {
    if (args[1].empty() || args[2].empty()) return usage(err, "coupon code and item must not be empty");
    if (!parse_number(args[3], count)) return usage(err, "not a number: " + args[3]);
  }
  std::string file_text;
  if (cmd == "force-save") {
    // Only a regular file's text: a folder or a device would store "" (or never end), and ""
    // in the slot would clear a forced save still waiting there.
    fs::ReadResult file = fs::read_file(args[1], fs::read_cap());
    if (!file.ok()) {
      err << "cannot read " << args[1] << ": " << fs::describe(file.status) << "\n";
      return 1;
    }
    if (file.data.empty()) {
      err << args[1] << " is empty; nothing was stored\n";
      return 1;
    }
    file_text = std::move(file.data);
  }

  // A longer wait than the game's: a game starting at the same moment may hold the lock
  // while it creates the store.
  EmbeddedStore store({.db_path = db_path, .busy_timeout_ms = kOperatorBusyTimeoutMs});
  if (!store.ok()) {
    err << "no usable backend store at " << db_path << ": "
        << (store.down_reason().empty() ? std::string("unknown reason") : store.down_reason()) << "\n";
    return 1;
  }
  // board and coupon-add run before the install_account call because neither needs an account. The
  // commands after it may create the guest account, even those that just print.
  if (cmd == "board") {
    BackendResult r = store.leaderboard_range(args[1], 0, std::numeric_limits<int>::max());
    if (!r.ok()) return refused(err, "board", r);
    for (const auto& item : r.values["Items"])
      out << item["Rank"].get<std::int64_t>() << "\t" << field(item["RecordId"].get<std::string>()) << "\t"
          << score_text(item["Score"].get<double>()) << "\t" << field(item["ExtraData"].get<std::string>()) << "\n";
    return 0;
  }
  if (cmd == "coupon-add") {
    if (!store.coupon_add(args[1], args[2], count)) {
      err << "coupon-add failed\n";
      return 1;
    }
    return 0;
  }
  auto account = store.install_account(std::string(kBackendInstall), "");
  if (!account) {
    err << "cannot read the guest account from " << db_path << "\n";
    return 1;
  }

  if (cmd == "account") {
    out << "openID " << account->open_id << "\n" << "nickname " << account->nickname << "\n";
    return 0;
  }
  if (cmd == "wallet") {
    BackendResult r = store.wallet_get_all(account->id);
    if (!r.ok()) return refused(err, "wallet", r);
    // Walks the known codes rather than the answer, so the order is fixed and a code without an
    // item in the answer prints 0.
    for (auto code : kWalletCodes) {
      std::int64_t amount = 0;
      for (const auto& item : r.values["items"])
        if (item["currency"] == code) amount = item["amount"].get<std::int64_t>();
      out << code << " " << amount << "\n";
    }
    return 0;
  }
  if (cmd == "force-save") {
    BackendResult r = store.storage_save(account->id, "savedata_force", file_text, true);
    return r.ok() ? 0 : refused(err, "force-save", r);
  }
  if (cmd == "credit-diamond") {
    // The range check on the argument does not bound the sum, so the limit is passed here as well:
    // with 2147483000 stored, adding 1000 would pass 2147483647 and is refused.
    BackendResult r =
        store.wallet_charge(account->id, {{.currency_code = "DD", .currency_amount = credit}}, kMaxCredit);
    if (!r.ok()) return refused(err, "credit-diamond", r);
    out << "DD " << r.values["Items"][0]["currency_amount"].get<std::int64_t>() << "\n";
    return 0;
  }
  // slot
  BackendResult r = store.storage_load(account->id, args[1]);
  if (!r.ok()) return refused(err, "slot", r);
  // A successful load without this member means the slot does not exist; a slot holding an empty
  // text has the member, prints nothing and returns 0.
  if (!r.values.contains("StorageValue")) {
    err << "slot " << args[1] << " was never written\n";
    return 1;
  }
  // No line break is added, so the output is just the stored text.
  out << r.values["StorageValue"].get<std::string>();
  return 0;
}

}  // namespace eng
