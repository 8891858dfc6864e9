/*
 * Posted functions collect in one mutex-guarded vector, which run_pending() takes whole and runs
 * in posting order.
 */
#include "platform/core/dispatch.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
// Until bind_main_thread() is called, the thread that initialised this variable counts as main.
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void Dispatch::post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

int Dispatch::run_pending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    // The calls below run with the lock released, so a function may itself call post() without
    // deadlocking.
    batch.swap(g_queue);
  }
  for (auto& fn : batch) fn();
  return static_cast<int>(batch.size());
}

void Dispatch::bind_main_thread() { g_main = std::this_thread::get_id(); }
bool Dispatch::is_main_thread() { return std::this_thread::get_id() == g_main; }

int Dispatch::pending() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_queue.size());
}

void Dispatch::clear() {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
}

}  // namespace eng
