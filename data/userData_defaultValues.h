// The contents of a new leader section.
#pragma once
#include "data/save_types.h"

namespace game {

class userData_defaultValues {
 public:
  // Research slots (0 free, 1 and 2 locked), owned camp 1000 and soldier 499, research 0 open,
  // upgrade items 0 and 3, level 0 with 0 of 10 experience, and the 17 stat levels at "0".
  static Section getLeaderDefaultData();
};

}  // namespace game
