// A fresh game in the same process: every game service and the engine's global state as at launch,
// and helpers that run frames the way the frame loop does.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "kit/reset_registry.h"
#include "platform/app/app.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace test {

inline void fresh_game() {
  // App::reset leaves the version alone; take it back to what the process started with.
  static const std::string launch_version = eng::App::version();
  // Game services first: they cancel their tasks while the scene and scheduler still exist.
  game::ResetRegistry::reset_all();
  eng::Scene::main().clear();
  eng::Scheduler::reset();
  eng::Dispatch::clear();
  eng::Time::reset();
  eng::App::reset();
  eng::App::set_version(launch_version);
  eng::Input::reset();
  eng::Log::clear_history();
}

// Runs `n` frames of `dt` seconds each.
inline void frames(int n, double dt = 1.0 / 60) {
  for (int i = 0; i < n; ++i) eng::Scene::main().frame(dt);
}

// Runs frames until `done` holds, sleeping a little between them so worker threads (HTTP) can
// answer; gives up after `max_frames`. Returns whether `done` held.
inline bool frames_until(const std::function<bool()>& done, int max_frames = 4000, double dt = 1.0 / 60) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    eng::Scene::main().frame(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace test
