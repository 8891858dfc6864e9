// Where a tutorial left unfinished picks up again, read from the focused leader's saved state.
#pragma once

namespace game {

class Tutorial_resume {
 public:
  // The step whose action the saved state still lacks: 9 once an unlocked stat has been bought,
  // 4 while a research waits to be collected, 3 while one runs, 5 once one has been collected,
  // else 0. Only the finished flag is saved, so without this every launch would start at step 0,
  // whose slot may hold the research already and whose gate would then lock every button.
  static int Step();
};

}  // namespace game
