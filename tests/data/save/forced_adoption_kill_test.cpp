// Adopting a forced save, killed at every step in turn: a child process runs the load and is
// killed just before its n-th write, fsync, rename or remove; the next start must still hold the
// forced save, adopt it once, clear its slot, and never adopt it again over later progress.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/data/save/save_harness.h"

using namespace game;
using save_test::SaveTest;

namespace {

int g_steps = 0;
int g_kill_at = -1;

void kill_at_step(std::string_view, const std::string&) {
  if (++g_steps == g_kill_at) ::raise(SIGKILL);
}

class ForcedAdoptionKill : public SaveTest {
 protected:
  eng::Task<void> start() {
    userData::Load_sys();
    return userData::Load();
  }
  // Runs a start to its end and lets the slot clear that follows it finish.
  void load_to_end() {
    auto load = start();
    ASSERT_TRUE(run(load, 600, 0.1));
    frames(20, 0.1);
  }
};

TEST_F(ForcedAdoptionKill, AKillAtEveryStepOfTheAdoptionNeverLosesTheForcedSaveAndItIsAdoptedOnce) {
  constexpr int kMostSteps = 60;
  int kill_at = 1;
  bool finished = false;
  for (; kill_at <= kMostSteps && !finished; ++kill_at) {
    SCOPED_TRACE("killed before step " + std::to_string(kill_at));
    const std::string folder = dir.file("kill-" + std::to_string(kill_at));
    begin_world(folder);
    put_slot(nanoo_data::KEY_FORCE, stored_model("forced"));
    ASSERT_TRUE(eng::fs::write(nanoo_data::path_saveFile(), stored_model("local")));

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A connection of its own: one inherited across fork must not be used.
      auto mine = std::make_shared<eng::EmbeddedBackend>(
          eng::EmbeddedBackendOptions{.db_path = eng::AppPaths::join(folder, "backend.sqlite"), .locale = "en_US"});
      auto in = eng::run_backend_call([&](eng::BackendCallback cb) { mine->sign_in_guest(cb); });
      if (!in || !in->ok()) ::_exit(3);
      fake = std::make_shared<save_test::SlotBackend>(mine);
      eng::Backend::install(fake);
      eng::Log::set_stderr(false);
      g_steps = 0;
      g_kill_at = kill_at;
      eng::fs::set_step_hook(&kill_at_step);
      auto load = start();
      for (int i = 0; i < 600 && !load.done(); ++i) frame(0.1);
      frames(20, 0.1);
      ::_exit(load.done() && source_of_model() == "forced" ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's load ran through without being killed";
      finished = true;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    // The next start after the kill.
    restart();
    load_to_end();
    EXPECT_EQ(source_of_model(), "forced") << "the forced save survived and was adopted";
    EXPECT_EQ(slot(nanoo_data::KEY_FORCE), "") << "and its slot is cleared";

    // Progress made after it is never undone by adopting the forced save a second time.
    userData::data_outgame["SOURCE"] = "played on";
    ASSERT_TRUE(userData::Save());
    restart();
    load_to_end();
    EXPECT_EQ(source_of_model(), "played on");
  }
  EXPECT_TRUE(finished) << "the adoption takes more than " << kMostSteps << " steps";
  EXPECT_GT(kill_at, 5) << "the kill landed on several steps";
}

}  // namespace
