#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace eng {
namespace {

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ends_with_path(const std::string& path, const std::string& rest) {
  if (path == rest) return true;
  return path.size() > rest.size() && path.compare(path.size() - rest.size(), rest.size(), rest) == 0 &&
         path[path.size() - rest.size() - 1] == '/';
}

GameObject* find_suffix(GameObject* o, const std::string& rest) {
  if (!o->active_in_hierarchy() || o->pending_destroy()) return nullptr;
  if (ends_with_path(o->path(), rest)) return o;
  for (auto& c : o->children())
    if (auto* f = find_suffix(c.get(), rest)) return f;
  return nullptr;
}

}  // namespace

ScriptParse parse_script(const std::string& text, const std::string& name) {
  ScriptParse out;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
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
    ScriptStep s{ScriptStep::Kind::Wait, rest, "", 0, line};
    if (verb == "wait") {
      double secs = -1;
      auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), secs);
      if (ec != std::errc() || p != rest.data() + rest.size() || !(secs >= 0) || !std::isfinite(secs)) {
        fail("wait needs a number of seconds");
        return out;
      }
      s.seconds = secs;
    } else if (verb == "tap") {
      s.kind = ScriptStep::Kind::Tap;
    } else if (verb == "key") {
      s.kind = ScriptStep::Kind::Key;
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
  return out;
}

GameObject* find_script_path(const std::string& path) {
  Scene& scene = Scene::main();
  if (path.rfind("**/", 0) == 0) {
    const std::string rest = path.substr(3);
    for (auto& r : scene.roots())
      if (auto* f = find_suffix(r.get(), rest)) return f;
    return nullptr;
  }
  return scene.find(path);
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHost host)
    : steps_(std::move(steps)), host_(std::move(host)) {}

bool ScriptRunner::advance(double now) {
  if (!error_.empty()) return false;
  if (wait_until_ >= 0) {
    if (now + 1e-9 < wait_until_) return true;
    wait_until_ = -1;
  }
  while (next_ < steps_.size()) {
    const ScriptStep& s = steps_[next_++];
    if (!run(s, now)) return false;
    if (wait_until_ >= 0) return true;
  }
  return true;
}

bool ScriptRunner::run(const ScriptStep& s, double now) {
  auto fail = [&](const std::string& why) {
    error_ = "script line " + std::to_string(s.line) + ": " + why;
    Log::error(error_);
    return false;
  };
  switch (s.kind) {
    case ScriptStep::Kind::Wait:
      wait_until_ = now + s.seconds;
      return true;
    case ScriptStep::Kind::Tap: {
      GameObject* o = find_script_path(s.arg);
      if (!o || !o->active_in_hierarchy()) return fail("tap: no active node at " + s.arg);
      auto c = host_.screen_center ? host_.screen_center(o) : std::nullopt;
      if (!c) return fail("tap: " + s.arg + " is not on screen");
      host_.tap(*c);
      return true;
    }
    case ScriptStep::Kind::Key:
      host_.key(s.arg);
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
      if (t->find(s.text) == std::string::npos)
        return fail("expect-text: " + s.arg + " shows \"" + *t + "\", not \"" + s.text + "\"");
      return true;
    }
    case ScriptStep::Kind::ExpectLog:
      if (!Log::seen(s.arg)) return fail("expect-log: no log line contains \"" + s.arg + "\"");
      return true;
  }
  return true;
}

}  // namespace eng
