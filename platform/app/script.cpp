/*
 * Turns script text into a flat list of steps and plays that list against the main scene.
 * parse_script() checks the whole text first and ties each repeat to its end by index, so running
 * needs no nesting, only jumps of next_. advance() is then called with the current time: it
 * settles the open repeat blocks, then the pending wait, then runs steps until one has to hold.
 * Between calls the state lives in next_, wait_until_, waiting_for_, blocks_ and yield_. The first
 * failure is kept in error_ and stops the run for good.
 */
#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace eng {
namespace {

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "SECONDS" as a finite number of seconds not below zero.
bool parse_seconds(const std::string& text, double& out) {
  double secs = -1;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), secs);
  // The whole text must be consumed, so "1.5s" fails. from_chars also accepts "nan" and "inf": the
  // negated comparison rejects NaN, which compares false with everything, and isfinite rejects
  // infinity.
  if (ec != std::errc() || p != text.data() + text.size() || !(secs >= 0) || !std::isfinite(secs)) return false;
  out = secs;
  return true;
}

std::string seconds_text(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

// One path segment against a pattern segment in which '*' stands for any run of characters.
bool glob_segment(std::string_view name, std::string_view pat) {
  // Matches greedily and remembers only the latest '*'. For "aab" against "*ab", the star first
  // takes nothing, 'a' matches, then 'a' fails against 'b'; the star grows to one character and
  // "ab" matches the rest.
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pat.size() && pat[p] == name[n]) {
      ++p, ++n;
    } else if (star != std::string_view::npos) {
      // Mismatch after a star: let it swallow one more character and retry the pattern from just
      // behind it.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// The views point into `path`, so its string must outlive the result. An empty path gives one
// empty segment, and "a//b" gives an empty one in the middle.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    const size_t slash = path.find('/', at);
    out.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
    if (slash == std::string_view::npos) return out;
    at = slash + 1;
  }
}

// Whether the last segments of `o`'s path match those of `rest`. Walks up the names instead of
// building the path: a bounded wait checks every node of the scene each frame.
bool ends_with_path(const GameObject* o, const std::vector<std::string_view>& rest) {
  // `i` counts the segments still unmatched, taken from the end. With rest {"x", "a", "b"} and a
  // node named "a/b", this node uses up "b" and "a", and its parent's name must then end in "x".
  size_t i = rest.size();
  for (; o && i > 0; o = o->parent()) {
    // A name holding '/' counts as the segments it splits into, as in the path.
    std::string_view name = o->name();
    while (i > 0) {
      const size_t slash = name.rfind('/');
      if (!glob_segment(slash == std::string_view::npos ? name : name.substr(slash + 1), rest[--i])) return false;
      if (slash == std::string_view::npos) break;
      name = name.substr(0, slash);
    }
  }
  // Running out of parents with segments left over is no match.
  return i == 0;
}

void find_suffix(GameObject* o, const std::vector<std::string_view>& rest, std::vector<GameObject*>& out, bool all) {
  // An inactive or dying node cuts off its whole subtree, so pattern searches never return
  // anything below it.
  if (!o->active_in_hierarchy() || o->pending_destroy()) return;
  if (ends_with_path(o, rest)) {
    out.push_back(o);
    // With `all`, the search goes on below a match, since a descendant may match too; parents come
    // before their children in `out`.
    if (!all) return;
  }
  for (auto& c : o->children()) {
    find_suffix(c.get(), rest, out, all);
    if (!all && !out.empty()) return;
  }
}

std::vector<GameObject*> find_matches(const std::string& path, bool all) {
  std::vector<GameObject*> out;
  Scene& scene = Scene::main();
  if (path.rfind("**/", 0) == 0) {
    const std::vector<std::string_view> rest = segments(std::string_view(path).substr(3));
    for (auto& r : scene.roots()) {
      find_suffix(r.get(), rest, out, all);
      if (!all && !out.empty()) break;
    }
  } else if (GameObject* o = scene.find(path)) {
    // An exact path gives at most one node. Its activity is not tested here, unlike in the pattern
    // search, so met() and the expect-active and expect-gone steps test it on the result.
    out.push_back(o);
  }
  return out;
}

}  // namespace

// Returns either the steps or an error, never both: the first bad line ends the parse and clears
// the steps. Text with no steps in it is not an error.
ScriptParse parse_script(const std::string& text, const std::string& name) {
  ScriptParse out;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  std::vector<size_t> open;  // repeat blocks not yet ended
  auto fail = [&](const std::string& why) {
    out.error = name + ":" + std::to_string(line) + ": " + why + " in \"" + trim(raw) + "\"";
    out.steps.clear();
  };
  while (std::getline(in, raw)) {
    ++line;
    const std::string l = trim(raw);
    if (l.empty() || l[0] == '#') continue;
    const size_t sp = l.find_first_of(" \t");
    const std::string verb = l.substr(0, sp);
    const std::string rest = sp == std::string::npos ? "" : trim(l.substr(sp + 1));
    // Every step starts as a Wait holding the rest of the line as its argument; the branches below
    // change what differs.
    ScriptStep s{ScriptStep::Kind::Wait, rest, "", 0, line};
    if (verb == "wait") {
      if (!parse_seconds(rest, s.seconds)) {
        fail("wait needs a number of seconds");
        return out;
      }
    } else if (verb == "end") {
      if (!rest.empty() || open.empty()) {
        fail(open.empty() ? "end without a repeat-until-active or repeat-until-gone" : "end takes no argument");
        return out;
      }
      s.kind = ScriptStep::Kind::End;
      // Filled in only to get past the shared check for an empty argument below.
      s.arg = "end";
      // Links both ways by index; the end itself is pushed further down, so its index is the
      // current size. A repeat at 2 closed by an end at 5 gets match 5, and the end gets match 2.
      s.match = open.back();
      out.steps[open.back()].match = out.steps.size();
      open.pop_back();
    } else if (verb == "wait-active" || verb == "wait-gone" || verb == "wait-onscreen" ||
               verb == "repeat-until-active" || verb == "repeat-until-gone") {
      s.kind = verb == "wait-active"       ? ScriptStep::Kind::WaitActive
               : verb == "wait-gone"     ? ScriptStep::Kind::WaitGone
               : verb == "wait-onscreen" ? ScriptStep::Kind::WaitOnScreen
               : verb == "repeat-until-active" ? ScriptStep::Kind::RepeatUntil
                                               : ScriptStep::Kind::RepeatUntilGone;
      if (s.kind == ScriptStep::Kind::RepeatUntil || s.kind == ScriptStep::Kind::RepeatUntilGone)
        open.push_back(out.steps.size());
      // Splits at the last blank, so the path may hold blanks itself: "ui/my panel 5" is the path
      // "ui/my panel" and 5 seconds.
      const size_t sp2 = rest.find_last_of(" \t");
      if (sp2 == std::string::npos || !parse_seconds(rest.substr(sp2 + 1), s.seconds)) {
        fail(verb + " needs a PATH and a number of seconds");
        return out;
      }
      s.arg = trim(rest.substr(0, sp2));
    } else if (verb == "tap") {
      s.kind = ScriptStep::Kind::Tap;
    } else if (verb == "key") {
      s.kind = ScriptStep::Kind::Key;
      // A key that presses nothing would let the run go on as if it had.
      if (!rest.empty()) {
        s.arg = Input::key_name(rest);
        if (s.arg.empty()) {
          std::string known;
          for (const std::string& k : Input::key_names()) known += (known.empty() ? "" : ", ") + k;
          fail("unknown key '" + rest + "' (known keys: " + known + ")");
          return out;
        }
      }
    } else if (verb == "resize") {
      s.kind = ScriptStep::Kind::Resize;
      std::istringstream wh(rest);
      std::string extra;
      // Exactly two whole numbers from 1 to 8192. "100x200" fails because "x200" is no number, and
      // a third word is caught by `extra`.
      if (!(wh >> s.width >> s.height) || (wh >> extra) || s.width < 1 || s.height < 1 || s.width > 8192 ||
          s.height > 8192) {
        fail("resize needs a width and a height in pixels");
        return out;
      }
    } else if (verb == "screenshot") {
      s.kind = ScriptStep::Kind::Screenshot;
    } else if (verb == "expect-active") {
      s.kind = ScriptStep::Kind::ExpectActive;
    } else if (verb == "expect-gone") {
      s.kind = ScriptStep::Kind::ExpectGone;
    } else if (verb == "expect-log") {
      s.kind = ScriptStep::Kind::ExpectLog;
    } else if (verb == "expect-text") {
      s.kind = ScriptStep::Kind::ExpectText;
      // Splits at the first blank, the other way round from the waits: here the text may hold
      // blanks and the path may not.
      const size_t sp2 = rest.find_first_of(" \t");
      if (sp2 == std::string::npos) {
        fail("expect-text needs a PATH and a TEXT");
        return out;
      }
      s.arg = rest.substr(0, sp2);
      s.text = trim(rest.substr(sp2 + 1));
    } else {
      fail("unknown step '" + verb + "'");
      return out;
    }
    if (s.arg.empty()) {
      fail("'" + verb + "' needs an argument");
      return out;
    }
    out.steps.push_back(std::move(s));
  }
  if (!open.empty()) {
    // Points the message at the innermost unclosed repeat instead of the last line read, by
    // resetting `line` and `raw`, which fail() reports. Both are taken from the steps before
    // fail() clears them.
    line = out.steps[open.back()].line;
    const bool gone = out.steps[open.back()].kind == ScriptStep::Kind::RepeatUntilGone;
    raw = std::string(gone ? "repeat-until-gone " : "repeat-until-active ") + out.steps[open.back()].arg;
    fail(std::string(gone ? "repeat-until-gone" : "repeat-until-active") + " without an end");
  }
  return out;
}

GameObject* find_script_path(const std::string& path) {
  std::vector<GameObject*> found = find_matches(path, false);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> find_script_paths(const std::string& path) { return find_matches(path, true); }

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHost host)
    : steps_(std::move(steps)), host_(std::move(host)) {}

// Returns false only when a block failed; `left` tells whether one was left. Each block's
// condition is tested before its deadline, so a node that changes on the very last frame still
// counts.
bool ScriptRunner::check_blocks(double now, bool& left) {
  left = false;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const ScriptStep& r = steps_[blocks_[i].repeat];
    if (met(r)) {
      // Continues behind the block's end: a repeat whose end is at 5 goes on at 6. Shrinking to
      // `i` also drops the blocks nested inside, and any pending wait belonged to a step in the
      // body, so it is cancelled too.
      next_ = r.match + 1;
      blocks_.resize(i);
      waiting_for_ = nullptr;
      wait_until_ = -1;
      yield_ = false;
      left = true;
      return true;
    }
    // The small tolerance keeps rounding in the clock from costing an extra frame.
    if (now + 1e-9 >= blocks_[i].deadline)
      return fail(r, (r.kind == ScriptStep::Kind::RepeatUntil ? "repeat-until-active: " + r.arg + " did not become active"
                                                              : "repeat-until-gone: " + r.arg + " was still active") +
                         " within " + seconds_text(r.seconds) + " s");
  }
  return true;
}

bool ScriptRunner::advance(double now) {
  if (!error_.empty()) return false;
  yield_ = false;
  bool left = false;
  // Must come before the pending wait, so that a block can be left, or time out, while a step in
  // its body is still waiting.
  if (!check_blocks(now, left)) return false;
  if (waiting_for_) {
    if (met(*waiting_for_)) {
      waiting_for_ = nullptr;
      wait_until_ = -1;
    } else if (now + 1e-9 < wait_until_) {
      return true;
    } else {
      const ScriptStep& s = *waiting_for_;
      waiting_for_ = nullptr;
      wait_until_ = -1;
      const char* what = s.kind == ScriptStep::Kind::WaitActive ? "wait-active: %s did not become active"
                         : s.kind == ScriptStep::Kind::WaitGone ? "wait-gone: %s was still active"
                                                                 : "wait-onscreen: %s did not come on screen";
      std::string why = what;
      // Plain text substitution, not formatting, so a '%' in the path does no harm.
      why.replace(why.find("%s"), 2, s.arg);
      return fail(s, why + " within " + seconds_text(s.seconds) + " s");
    }
  } else if (wait_until_ >= 0) {
    if (now + 1e-9 < wait_until_) return true;
    wait_until_ = -1;
  }
  while (next_ < steps_.size()) {
    // Checked before every step: a tap may have met a block's condition in this same frame, and a
    // repeat just entered may be met already. After leaving, next_ has moved, so the loop bound
    // has to be tested again.
    if (!check_blocks(now, left)) return false;
    if (left) continue;
    // Moves on before running, because an end step overwrites next_ with its jump back.
    const ScriptStep& s = steps_[next_++];
    if (!run(s, now)) return false;
    if (wait_until_ >= 0 || yield_) return true;
  }
  return true;
}

bool ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  error_ = "script line " + std::to_string(s.line) + ": " + why;
  Log::error(error_);
  return false;
}

bool ScriptRunner::met(const ScriptStep& s) const {
  if (s.kind == ScriptStep::Kind::RepeatUntil || s.kind == ScriptStep::Kind::RepeatUntilGone) {
    GameObject* o = find_script_path(s.arg);
    // A missing node counts as not active, so it meets repeat-until-gone and not
    // repeat-until-active.
    return (o && o->active_in_hierarchy()) == (s.kind == ScriptStep::Kind::RepeatUntil);
  }
  if (s.kind == ScriptStep::Kind::WaitOnScreen) {
    if (!host_.screen_center) return false;
    for (GameObject* o : find_script_paths(s.arg))
      if (host_.screen_center(o)) return true;
    return false;
  }
  GameObject* o = find_script_path(s.arg);
  const bool active = o && o->active_in_hierarchy();
  return s.kind == ScriptStep::Kind::WaitActive ? active : !active;
}

bool ScriptRunner::run(const ScriptStep& s, double now) {
  auto fail = [&](const std::string& why) { return this->fail(s, why); };
  switch (s.kind) {
    case ScriptStep::Kind::Wait:
      // A negative wait_until_ means no wait, so the clock must not run below zero. "wait 0" still
      // holds until the next advance() call.
      wait_until_ = now + s.seconds;
      return true;
    case ScriptStep::Kind::Tap: {
      // The first match on screen: of several units matching a pattern, one in view.
      const std::vector<GameObject*> found = find_script_paths(s.arg);
      if (found.empty()) return fail("tap: no active node at " + s.arg);
      for (GameObject* o : found)
        if (auto c = host_.screen_center ? host_.screen_center(o) : std::nullopt) {
          host_.tap(*c);
          return true;
        }
      return fail("tap: " + s.arg + " is not on screen");
    }
    case ScriptStep::Kind::Key:
      // Called without a check, as tap is, so the host must supply both; the other callbacks may
      // be left empty and make their steps fail.
      host_.key(s.arg);
      return true;
    case ScriptStep::Kind::Resize:
      if (!host_.resize) return fail("resize: this run cannot resize");
      host_.resize(s.width, s.height);
      return true;
    case ScriptStep::Kind::Screenshot:
      if (!host_.screenshot || !host_.screenshot(s.arg)) return fail("screenshot: could not write " + s.arg);
      return true;
    case ScriptStep::Kind::ExpectActive: {
      GameObject* o = find_script_path(s.arg);
      if (!o || !o->active_in_hierarchy()) return fail("expect-active: " + s.arg + " is not active");
      return true;
    }
    case ScriptStep::Kind::ExpectGone: {
      GameObject* o = find_script_path(s.arg);
      if (o && o->active_in_hierarchy()) return fail("expect-gone: " + s.arg + " is still active");
      return true;
    }
    case ScriptStep::Kind::ExpectText: {
      GameObject* o = find_script_path(s.arg);
      if (!o) return fail("expect-text: no node at " + s.arg);
      auto t = host_.label_text ? host_.label_text(o) : std::nullopt;
      if (!t) return fail("expect-text: " + s.arg + " has no label");
      // A substring is enough: "10" is found in "Score: 100".
      if (t->find(s.text) == std::string::npos)
        return fail("expect-text: " + s.arg + " shows \"" + *t + "\", not \"" + s.text + "\"");
      return true;
    }
    case ScriptStep::Kind::WaitActive:
    case ScriptStep::Kind::WaitGone:
    case ScriptStep::Kind::WaitOnScreen:
      // Met now: go on in this frame; otherwise hold, checking each frame until the bound.
      if (met(s)) return true;
      // Points into steps_, which must therefore not change while the script runs.
      waiting_for_ = &s;
      wait_until_ = now + s.seconds;
      return true;
    case ScriptStep::Kind::RepeatUntil:
    case ScriptStep::Kind::RepeatUntilGone:
      // Met already: the block is skipped (the next check leaves it at once).
      blocks_.push_back({static_cast<size_t>(&s - steps_.data()), now + s.seconds});
      return true;
    case ScriptStep::Kind::End:
      // Round again from the block's first step, next frame.
      next_ = s.match + 1;
      yield_ = true;
      return true;
    case ScriptStep::Kind::ExpectLog:
      if (!Log::seen(s.arg)) return fail("expect-log: no log line contains \"" + s.arg + "\"");
      return true;
  }
  return true;
}

}  // namespace eng
