// Scripted runs: a plain-text list of steps, one a line, driving a headless or windowed game.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {

struct ScriptStep {
  enum class Kind { Wait, Tap, Key, Screenshot, ExpectActive, ExpectGone, ExpectText, ExpectLog, WaitActive, WaitGone, WaitOnScreen, RepeatUntil, RepeatUntilGone, End, Resize } kind;
  std::string arg;   // seconds, path, key name or file
  std::string text;  // expect-text's TEXT
  double seconds = 0;  // wait's SECONDS, or the bound of wait-active and wait-gone, parsed once with the script
  int line = 0;
  int width = 0, height = 0;  // resize's W and H
  size_t match = 0;  // a repeat: the index of its end; end: the index of its repeat
};

struct ScriptParse {
  std::vector<ScriptStep> steps;
  std::string error;  // "FILE:LINE: reason" when the script is malformed
};

// Blank lines and lines starting with '#' are skipped.
ScriptParse parse_script(const std::string& text, const std::string& name);

// What the runner needs from the UI and renderer to carry out steps.
struct ScriptHost {
  std::function<std::optional<Vec2>(GameObject*)> screen_center;  // nullopt when not on screen
  std::function<std::optional<std::string>(GameObject*)> label_text;
  std::function<bool(const std::string& file)> screenshot;
  std::function<void(Vec2)> tap;
  std::function<void(const std::string&)> key;
  std::function<void(int w, int h)> resize;  // the window's (or headless output's) new size
};

// A PATH from a scene root ("ui/window/lobby"); "**/rest" is the first active node whose path ends
// with "/rest" (or is "rest"), where a '*' in a segment of rest stands for any run of characters
// ("**/units/unit_*_1_*").
GameObject* find_script_path(const std::string& path);
// Every active node a PATH matches, in scene order.
std::vector<GameObject*> find_script_paths(const std::string& path);

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptStep> steps, ScriptHost host);
  // Runs steps until one waits. Returns false once a step failed (see error()).
  bool advance(double unscaled_now);
  bool finished() const { return next_ >= steps_.size() && wait_until_ < 0 && !yield_; }
  const std::string& error() const { return error_; }

 private:
  bool run(const ScriptStep& s, double now);
  bool fail(const ScriptStep& s, const std::string& why);
  bool met(const ScriptStep& s) const;
  std::vector<ScriptStep> steps_;
  ScriptHost host_;
  size_t next_ = 0;
  double wait_until_ = -1;
  // Open repeat-until-active blocks, outermost first.
  struct Block {
    size_t repeat;
    double deadline;
  };
  std::vector<Block> blocks_;
  bool yield_ = false;  // an end was reached: the block goes on next frame
  // Leaves the outermost block whose node is active (true), or fails one past its bound.
  bool check_blocks(double now, bool& left);
  const ScriptStep* waiting_for_ = nullptr;  // a conditional wait still unmet; its bound is wait_until_
  std::string error_;
};

}  // namespace eng
