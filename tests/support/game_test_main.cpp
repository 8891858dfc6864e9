// The game tests' entry: binds the main thread and registers the game's services before any test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/dispatch.h"
#include "shell/register_services.h"

int main(int argc, char** argv) {
  // No test opens a real display or sound device; a child game process inherits these too.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::Dispatch::bind_main_thread();
  game::register_services();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
