// The game tests' entry: binds the main thread and registers the game's services before any test.
#include <gtest/gtest.h>

#include "platform/core/dispatch.h"
#include "shell/register_services.h"

int main(int argc, char** argv) {
  eng::Dispatch::bind_main_thread();
  game::register_services();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
