// The main-thread dispatch queue: any thread posts, the frame loop runs them.
#pragma once
#include <functional>

namespace eng {

class Dispatch {
 public:
  // Thread-safe. The function runs on the main thread during the next frame's dispatch phase.
  static void post(std::function<void()> fn);
  // Runs everything posted before this call began; work posted meanwhile waits a frame.
  // Returns how many functions ran. Main thread only.
  static int run_pending();
  // Marks the calling thread as the main thread (the frame loop does this at start).
  static void bind_main_thread();
  static bool is_main_thread();
  static int pending();
  // Drops queued work; used when a test builds a fresh game.
  static void clear();
};

}  // namespace eng
