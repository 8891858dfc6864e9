// The game binary.
#include "platform/core/log.h"

int main() {
  eng::Log::info("game starting");
  return 0;
}
