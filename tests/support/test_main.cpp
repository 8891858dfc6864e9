// The test entry: binds the main thread before any test runs.
#include <gtest/gtest.h>

#include "platform/core/dispatch.h"

int main(int argc, char** argv) {
  eng::Dispatch::bind_main_thread();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
