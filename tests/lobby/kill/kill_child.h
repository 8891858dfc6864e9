// A piece of work run in a child process that is killed just before its n-th disk step.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace kill_test {

inline int g_steps = 0;
inline int g_kill_at = -1;

inline void kill_at_step(std::string_view, const std::string&) {
  if (++g_steps == g_kill_at) ::raise(SIGKILL);
}

enum class End { Finished, Killed, Failed };

// Forks; the child counts the disk steps (writes, fsyncs, renames, removes) from zero and is
// killed just before step `step`; one that gets through exits 0 when `work` returned true.
inline End run_killed_before(int step, const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return End::Failed;
  if (pid == 0) {
    eng::Log::set_stderr(false);
    g_steps = 0;
    g_kill_at = step;
    eng::fs::set_step_hook(&kill_at_step);
    ::_exit(work() ? 0 : 4);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return End::Failed;
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? End::Finished : End::Failed;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? End::Killed : End::Failed;
}

}  // namespace kill_test
