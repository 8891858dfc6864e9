// Stand-in for the design table download until it is built: nothing is fetched, the title hand-off runs at once.
#pragma once
#include "platform/core/task.h"

namespace game {

class json_downloader {
 public:
  // Downloads and parses the design tables; the parser hands over to the title before this ends.
  static eng::Task<void> get_online();
};

}  // namespace game
