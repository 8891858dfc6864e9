/*
 * Keeps one list of waiting entries, each a coroutine to resume or a callback to run, and polls it
 * once per tick. The awaiters and call_after fill in an entry and add it; sharing it by pointer
 * lets its holder cancel it later. The list has no lock, so it belongs to one thread.
 */
#include "platform/core/task.h"

#include <algorithm>

#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng {
namespace detail {

void log_task_exception(std::exception_ptr e) {
  try {
    // Rethrowing is the way to reach the exception's type and message. The pointer must not be
    // null.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::write(LogKind::Exception, std::string("unawaited task failed: ") + ex.what());
  } catch (...) {
    Log::write(LogKind::Exception, "unawaited task failed with a non-standard exception");
  }
}

void post_to_main(std::function<void()> fn) { Dispatch::post(std::move(fn)); }
bool on_main_thread() { return Dispatch::is_main_thread(); }

}  // namespace detail

namespace {
std::vector<std::shared_ptr<Scheduler::Entry>> g_entries;

double now_of(TimeKind k) { return k == TimeKind::Scaled ? Time::time() : Time::unscaled_time(); }
}  // namespace

void Scheduler::add(std::shared_ptr<Entry> e) { g_entries.push_back(std::move(e)); }

void Scheduler::tick() {
  std::vector<std::shared_ptr<Entry>> batch;
  // Callbacks and resumed coroutines may add entries, which would upset a loop over g_entries
  // itself.
  batch.swap(g_entries);
  std::vector<std::shared_ptr<Entry>> keep;
  keep.reserve(batch.size());
  for (auto& e : batch) {
    // Cancelling only sets a flag; the entry is dropped here, at the next tick.
    if (e->cancelled) continue;
    bool due;
    if (e->next_frame)
      due = true;
    else if (e->until)
      due = e->until();
    else
      due = now_of(e->kind) >= e->due;
    if (!due) {
      keep.push_back(e);
      continue;
    }
    if (e->call) {
      e->call();
      if (e->interval > 0 && !e->cancelled) {
        e->due += e->interval;
        // Missed runs are skipped, not made up. With an interval of 0.5 and due at 10.0, a tick at
        // 10.1 sets 10.5, keeping the rhythm; a tick at 12.0 finds 10.5 already past and sets
        // 12.5.
        if (e->due < now_of(e->kind)) e->due = now_of(e->kind) + e->interval;
        keep.push_back(e);
      }
    } else if (e->handle) {
      // Marked finished before resuming, because the coroutine may run on to its end. Emptying the
      // handle ensures this entry can't resume it twice.
      e->cancelled = true;
      std::exchange(e->handle, {}).resume();
    }
  }
  // Entries added while resuming wait for the next tick, after those that were already waiting.
  keep.insert(keep.end(), std::make_move_iterator(g_entries.begin()), std::make_move_iterator(g_entries.end()));
  g_entries.swap(keep);
}

// Drops the entries without calling or resuming them.
void Scheduler::reset() { g_entries.clear(); }
size_t Scheduler::waiting() {
  return std::count_if(g_entries.begin(), g_entries.end(), [](auto& e) { return !e->cancelled; });
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
  e = std::make_shared<Scheduler::Entry>();
  e->handle = h;
  e->next_frame = true;
  Scheduler::add(e);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) {
  e = std::make_shared<Scheduler::Entry>();
  e->handle = h;
  e->kind = kind;
  e->due = now_of(kind) + seconds;
  Scheduler::add(e);
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  e = std::make_shared<Scheduler::Entry>();
  e->handle = h;
  e->until = pred;
  Scheduler::add(e);
}

std::shared_ptr<Scheduler::Entry> call_after(double seconds, std::function<void()> fn, TimeKind kind) {
  auto e = std::make_shared<Scheduler::Entry>();
  e->call = std::move(fn);
  e->kind = kind;
  e->due = now_of(kind) + seconds;
  Scheduler::add(e);
  return e;
}

std::shared_ptr<Scheduler::Entry> call_every(double seconds, std::function<void()> fn, TimeKind kind) {
  auto e = call_after(seconds, std::move(fn), kind);
  // An interval of 0 makes tick run the entry once and drop it. Setting it after the add works
  // because the list shares this entry.
  e->interval = seconds > 0 ? seconds : 0;
  return e;
}

}  // namespace eng
