// Currency conservation: seeded play over many processes with a misbehaving backend, then an exact audit of the wallet.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/operator_commands.h"
#include "tests/data/currency/currency_world.h"

// POSIX leaves it to the program to declare this variable. run_session copies it to build the
// child's environment.
extern char** environ;

namespace {

using eng::BackendCall;
using eng::FakeReply;
using game::Resource;
using que = game::userData_que_resource;

// The parent test sets these three and the session test reads them. They share the
// CURRENCY_SESSION_ prefix that run_session filters out of the inherited environment, so a new one
// should keep it.
constexpr const char* kEnvDir = "CURRENCY_SESSION_DIR";
constexpr const char* kEnvMode = "CURRENCY_SESSION_MODE";
constexpr const char* kEnvSeed = "CURRENCY_SESSION_SEED";

// Picked by index from the random sequence, so adding or reordering keys changes what a given seed
// plays.
const std::vector<std::string> kKeys = {"GEM", "GEM_BANK", "DIAMOND", "IDEA", "IDEA_PIECE", "TIME_TICKET"};
const std::vector<BackendCall> kWalletCalls = {BackendCall::WalletGet, BackendCall::WalletGetAll,
                                               BackendCall::WalletSet, BackendCall::WalletCharge,
                                               BackendCall::WalletSubtract};

// What the sessions did, one line each: "<KEY> <signed amount>", "CREDIT <n>" or "# <note>".
// Written and flushed at the moment a change is accepted, so it survives a killed process.
class Ledger {
 public:
  // Opened for appending: all sessions of a run write to one ledger, and the audit adds up the
  // whole of it.
  explicit Ledger(const std::string& path) : f_(std::fopen(path.c_str(), "a")) {}
  ~Ledger() {
    if (f_) std::fclose(f_);
  }
  void line(const std::string& text) {
    if (!f_) return;
    std::fputs((text + "\n").c_str(), f_);
    std::fflush(f_);
  }
  void change(const std::string& key, int amount) { line(key + " " + std::to_string(amount)); }

 private:
  std::FILE* f_;
};

// Shared by pointer with the running pay and spend tasks, so it has to outlive them.
struct Driver {
  test::CurrencyWorld* world;
  Ledger* ledger;
  int spends_in_flight = 0;
};

// A payment is accepted as it is made (valid key, amount >= 0), so it is written down first.
eng::Task<void> pay(Driver* d, std::string key, int amount) {
  d->ledger->change(key, amount);
  // If the process is killed during this wait, the ledger line stays, and the audit still expects
  // the payment to reach the wallet.
  bool ok = co_await Resource::Increase(key, amount);
  EXPECT_TRUE(ok) << key << " " << amount;
}

// As the spending features do: read the balance, spend only what is there. A blind spend skips
// the read and relies on the refusal.
eng::Task<void> spend(Driver* d, std::string key, int amount, bool check_first) {
  ++d->spends_in_flight;
  bool go = true;
  if (check_first) go = (co_await Resource::getValue(key)) >= amount;
  // Unlike a payment, a spend is written down only once it has been accepted; a refused one leaves
  // no trace. Between the acceptance and this line the ledger is behind, which is why play waits
  // for spends_in_flight to reach 0 before it kills the process.
  if (go && co_await Resource::Decrease(key, amount)) d->ledger->change(key, -amount);
  --d->spends_in_flight;
}

eng::Task<void> start_up() {
  // Load finishes before Upload begins, so the push works on what the previous process left
  // behind.
  co_await que::Load();
  co_await que::Upload();
}

// One draw from 0 to 99 picks the behaviour: 48% answer normally, 15% some frames late, 7% from
// another thread, 10% fail, 5% never answer, 7% answer after 45 seconds, and the last 8% answer in
// a damaged form.
FakeReply pick_reply(BackendCall call, std::mt19937& rng) {
  int r = static_cast<int>(rng() % 100);
  if (r < 48) return FakeReply::delegate();
  if (r < 63) return FakeReply::delegate().after_frames(1 + static_cast<int>(rng() % 15));
  if (r < 70) return FakeReply::delegate().after_frames(static_cast<int>(rng() % 3)).from_foreign_thread();
  if (r < 80) return FakeReply::failure("INJECTED");
  if (r < 85) return FakeReply::never();
  // Done by the wallet, but the answer comes after the call has timed out.
  if (r < 92) return FakeReply::delegate().after_seconds(45);
  // These replies still delegate, so the wallet does the work and only the answer is unusable.
  // Repeating such a change blindly would apply it twice, which the final audit would show.
  switch (call) {
    case BackendCall::WalletGet: return FakeReply::delegate().without_member("amount");
    case BackendCall::WalletGetAll: return FakeReply::delegate().with_member("items", "none");
    case BackendCall::WalletSet:
    case BackendCall::WalletCharge: return FakeReply::delegate().without_member("Items");
    default: return FakeReply::delegate().without_values();
  }
}

void inject(test::CurrencyWorld& w, std::mt19937& rng) {
  for (auto call : kWalletCalls) w.fake->set_reply(call, pick_reply(call, rng));
}

void behave(test::CurrencyWorld& w) {
  for (auto call : kWalletCalls) w.fake->clear_reply(call);
}

// One minute of the backend's clock now and then, so time-outs and late answers happen.
void pump_some(test::CurrencyWorld& w, std::mt19937& rng) {
  int frames = static_cast<int>(rng() % 8);
  // One time in six a frame lasts 7 seconds. Seven such frames make 49 seconds, enough for a 45
  // second answer to arrive; with normal frames a step passes at most 7/60 of a second. Zero
  // frames are possible too.
  double dt = rng() % 6 == 0 ? 7.0 : 1.0 / 60;
  w.fake->pump(frames, dt);
}

void play(test::CurrencyWorld& w, Ledger& ledger, std::mt19937& rng) {
  Driver d{&w, &ledger};
  // Set before start-up, so that loading and the first upload meet the bad replies as well.
  inject(w, rng);
  auto boot = start_up();
  ASSERT_TRUE(w.fake->pump_until([&] { return boot.done(); }, 2000, 1.0));

  // Declared after the driver, so the tasks are destroyed before the object they point to.
  std::vector<eng::Task<void>> running;
  const int steps = 30 + static_cast<int>(rng() % 30);
  for (int step = 0; step < steps; ++step) {
    inject(w, rng);
    const std::string& key = kKeys[rng() % kKeys.size()];
    // Out of 100 steps about 35 pay, 30 spend after reading the balance, 5 spend blindly, 8 credit
    // diamonds, and the other 22 only let time pass.
    int r = static_cast<int>(rng() % 100);
    if (r < 35) {
      // Zero is a valid amount. A payment of up to 259 pieces can cross the hundred more than
      // once: 259 pieces are two ideas and 59 pieces.
      running.push_back(pay(&d, key, static_cast<int>(rng() % (key == "IDEA_PIECE" ? 260 : 300))));
    } else if (r < 65) {
      running.push_back(spend(&d, key, static_cast<int>(rng() % 400), true));
    } else if (r < 70) {
      running.push_back(spend(&d, key, static_cast<int>(rng() % 600), false));
    } else if (r < 78) {
      int n = 1 + static_cast<int>(rng() % 80);
      std::ostringstream out, err;
      // Goes to the wallet's database through the operator command and not through the game's
      // queue, so the game has to cope with a balance that changes behind its back.
      ASSERT_EQ(eng::run_backend_command(w.db_path(), {"credit-diamond", std::to_string(n)}, out, err), 0) << err.str();
      ledger.line("CREDIT " + std::to_string(n));
    }
    pump_some(w, rng);
    std::erase_if(running, [](const eng::Task<void>& t) { return t.done(); });
    // Keeps the number of open tasks down by waiting until at most three are unfinished. This is
    // only a throttle, so running out of frames is no failure here.
    if (running.size() > 5)
      w.fake->pump_until([&] { return std::count_if(running.begin(), running.end(), [](auto& t) { return !t.done(); }) <= 3; },
                         2000, 0.5);
  }

  // Two sessions in three end in a kill on average; the rest go on to the orderly quit below.
  if (rng() % 3 != 0) {
    // Killed between steps: every spend has been decided, payments and pushes may be in flight.
    ASSERT_TRUE(w.fake->pump_until([&] { return d.spends_in_flight == 0; }, 4000, 1.0));
    pump_some(w, rng);
    ledger.line("# killed");
    // Leaves without destructors, exit handlers or the normal end of the test run, so nothing is
    // saved on the way out. The failures so far must therefore be passed on by hand as the exit
    // status.
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
  }
  // Replies are normal again from here, so that the open tasks and a running upload can finish
  // before the save.
  behave(w);
  ASSERT_TRUE(w.fake->pump_until(
      [&] { return std::all_of(running.begin(), running.end(), [](auto& t) { return t.done(); }) && !que::isUploading; },
      4000, 1.0));
  que::Save();  // the save on quit
  ledger.line("# quit");
}

void settle(test::CurrencyWorld& w) {
  behave(w);
  w.run(start_up(), 4000);
  // One upload may not be enough, so up to five are tried while anything is queued or DD still
  // holds an amount. The audit expects DD to be empty and the operator credits to be in DI.
  for (int i = 0; i < 5 && (que::hasPending() || w.balance("DD") > 0); ++i) w.run(que::Upload(), 4000);
  EXPECT_FALSE(que::hasPending());
  EXPECT_FALSE(eng::fs::exists(w.queue_file()));
}

}  // namespace

// One run of the game over the shared folder; only ever started by the test below.
TEST(CurrencyConservationSession, DISABLED_PlaysOneSessionOverTheSharedDataFolder) {
  const char* dir = std::getenv(kEnvDir);
  const char* mode = std::getenv(kEnvMode);
  const char* seed = std::getenv(kEnvSeed);
  // Started by hand without the variables, the test stops here, before a null folder name is used.
  ASSERT_TRUE(dir && mode && seed);
  test::CurrencyWorld w(dir);
  Ledger ledger(std::string(dir) + "/ledger.txt");
  std::mt19937 rng(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
  if (std::string(mode) == "settle") {
    settle(w);
    return;
  }
  if (std::string(mode) == "first") {
    // Each starting amount goes both into the wallet and into the ledger, so the two agree before
    // play begins. In the audit, 7 ideas and 60 pieces count as 760 pieces. The first session then
    // plays like the others.
    const std::map<std::string, int> start = {{"GEM", 500}, {"GEM_BANK", 40}, {"DIAMOND", 30},
                                              {"IDEA", 7},  {"IDEA_PIECE", 60}, {"TIME_TICKET", 3}};
    std::vector<eng::WalletItem> items;
    for (const auto& [key, amount] : start) {
      items.push_back({game::nanoo_resource::code(key), amount});
      ledger.change(key, amount);
    }
    w.set_wallet(items);
  }
  play(w, ledger, rng);
}

namespace {

std::string self_exe() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("/proc/self/exe") : p.string();
}

// Runs one session in a new process; its exit status.
int run_session(const std::string& dir, const std::string& mode, unsigned seed, const std::string& log) {
  std::string exe = self_exe();
  // The session test is disabled so that ordinary runs pass it by; the child needs both the filter
  // and the flag to run it and nothing else.
  std::vector<std::string> args = {exe, "--gtest_filter=CurrencyConservationSession.*", "--gtest_also_run_disabled_tests",
                                   "--gtest_brief=1"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    // Inherited GTEST_ settings, such as sharding, could make the child run no test and still exit
    // with 0. The other two groups are dropped because new values are added below.
    if (s.rfind("CURRENCY_SESSION_", 0) == 0 || s.rfind("GTEST_", 0) == 0 || s.rfind("ASAN_OPTIONS=", 0) == 0) continue;
    env.push_back(s);
  }
  env.push_back(std::string(kEnvDir) + "=" + dir);
  env.push_back(std::string(kEnvMode) + "=" + mode);
  env.push_back(std::string(kEnvSeed) + "=" + std::to_string(seed));
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  // These arrays point into the strings of args and env, so neither vector may change from here
  // until the spawn. Both arrays must end with a null pointer.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Standard output is opened on the log first and standard error is then copied from it; in the
  // reverse order errors would go to the parent's output.
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal gives 128 plus its number, for example 139 for signal 11, so a crash
  // is never taken for success. -1 means it could not be started or waited for.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string tail(const std::string& path, size_t bytes = 4000) {
  auto text = eng::fs::read(path).value_or("");
  return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

}  // namespace

TEST(CurrencyConservation, EveryPaymentSpendAndOperatorCreditReachesTheWalletExactlyOnceAcrossRestarts) {
  for (unsigned base_seed : {20240611u, 77u}) {
    SCOPED_TRACE("seed " + std::to_string(base_seed));
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const int sessions = 12;
    std::string logs;
    // Thirteen runs in strict order, each continuing from the folder the last one left: 0 is
    // "first", 1 to 11 are "play" and 12 is "settle".
    for (int i = 0; i <= sessions; ++i) {
      std::string mode = i == 0 ? "first" : i == sessions ? "settle" : "play";
      std::string log = dir.file("session-" + std::to_string(i) + ".log");
      // Each session gets its own seed: base 77 gives 7700 to 7712. A failing session can be
      // repeated only from the same folder state.
      int rc = run_session(dir.path(), mode, base_seed * 100 + i, log);
      ASSERT_EQ(rc, 0) << "session " << i << " (" << mode << ") failed; its log ends:\n" << tail(log);
      logs += eng::fs::read(log).value_or("");
    }

    std::map<std::string, long long> expected;
    long long credits = 0;
    int killed = 0;
    std::ifstream in(dir.file("ledger.txt"));
    std::string word;
    long long amount = 0;
    // A word "#" is followed by a note, and other words by a signed amount: "GEM -30" lowers what
    // is expected of GEM. Credits are summed apart because they did not pass through the game.
    while (in >> word) {
      if (word == "#") {
        std::string note;
        in >> note;
        killed += note == "killed";
        continue;
      }
      in >> amount;
      if (word == "CREDIT")
        credits += amount;
      else
        expected[word] += amount;
    }

    std::ostringstream out, err;
    // The balances are read by the operator command from the database, independently of what the
    // game believes it holds.
    ASSERT_EQ(eng::run_backend_command(dir.file(std::string(eng::kBackendDbFileName)), {"wallet"}, out, err), 0)
        << err.str();
    std::map<std::string, long long> wallet;
    std::istringstream lines(out.str());
    std::string code;
    while (lines >> code >> amount) wallet[code] = amount;

    // A code the command did not print reads as 0 here, so a missing currency fails unless nothing
    // of it is expected.
    EXPECT_EQ(wallet["GE"], expected["GEM"]);
    EXPECT_EQ(wallet["GD"], expected["GEM_BANK"]);
    EXPECT_EQ(wallet["TT"], expected["TIME_TICKET"]);
    EXPECT_EQ(wallet["DI"], expected["DIAMOND"] + credits);
    EXPECT_EQ(wallet["DD"], 0);
    // Pieces turn into ideas a hundred at a time; together they are conserved.
    EXPECT_EQ(wallet["ID"] * 100 + wallet["IP"], expected["IDEA"] * 100 + expected["IDEA_PIECE"]);
    for (const auto& [c, a] : wallet) EXPECT_GE(a, 0) << c;
    EXPECT_FALSE(eng::fs::exists(dir.file("saveData/queue_resource.json")));

    // The run really went through what it is meant to survive.
    EXPECT_GT(killed, 0);
    EXPECT_GT(credits, 0);
    // These texts are searched in the joined logs of all the sessions. Rewording one of the
    // messages in the game breaks this test, and so does a change that makes the seeds miss one of
    // the situations.
    EXPECT_NE(logs.find("UPLOAD FAIL"), std::string::npos);
    EXPECT_NE(logs.find("TIMEOUT"), std::string::npos);
    EXPECT_NE(logs.find("answer after completion dropped"), std::string::npos);
    EXPECT_NE(logs.find("folded into DIAMOND"), std::string::npos);
    EXPECT_NE(logs.find("unconfirmed push"), std::string::npos);
  }
}
