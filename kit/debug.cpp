/*
 * Colours outgoing log lines and mirrors the platform log into a panel. show sends tagged text to
 * eng::Log; while the component is enabled, the log passes messages to Receive, which queues them
 * and rewrites the label, and Update writes the smoothed frame time to a second one. The panel
 * state is static, so Pre has to bind the labels and set isLog before anything appears.
 */
#include "kit/debug.h"

#include <array>
#include <utility>

#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/time.h"

namespace game {
namespace {

struct Rule {
  char first;
  const char* prefix;
};
// Each prefix opens a colour tag and then a size tag; tagged closes them in reverse, so a new rule
// must keep this order.
constexpr std::array<Rule, 5> kFirstCharacter{{
    {'-', "<color=orange><size=12>"},
    {'!', "<color=yellow><size=12>"},
    {'@', "<color=#ff00ff><size=12>"},
    {'#', "<color=#00ffff><size=12>"},
    {'$', "<color=#00ff00><size=12>"},
}};

const char* kind_name(eng::LogKind kind) {
  switch (kind) {
    case eng::LogKind::Error: return "Error";
    case eng::LogKind::Assert: return "Assert";
    case eng::LogKind::Warning: return "Warning";
    case eng::LogKind::Exception: return "Exception";
    case eng::LogKind::Log: break;
  }
  return "Log";
}


}  // namespace

// The first character wins over the words, and "error" over "check". The search is case-sensitive:
// a line with only "ERROR" goes out unchanged.
std::string debug::tagged(std::string_view text) {
  const char* prefix = nullptr;
  if (!text.empty())
    for (const Rule& r : kFirstCharacter)
      if (text.front() == r.first) prefix = r.prefix;
  if (!prefix && text.find("error") != std::string_view::npos) prefix = "<color=orange><size=15>";
  if (!prefix && text.find("check") != std::string_view::npos) prefix = "<color=yellow><size=12>";
  if (!prefix) return std::string(text);
  return prefix + std::string(text) + "</size></color>";
}

void debug::show(std::string_view text) { eng::Log::info(tagged(text)); }

void debug::Pre() {
  tr = v::find_in_canvas("debug");
  t_label = v::label_at(tr.get(), "scroll/viewport/content/t");
  t_fps = v::label_at(tr.get(), "scroll/viewport/content/t_fps");
  isLog = true;
  timer = 0;
  que.clear();
  if (tr) tool::HideLayout(tr.get());
  show("check : DEBUG init.");
}

void debug::Receive(const std::string& text, const std::string& stack, eng::LogKind kind) {
  myLog = text;
  que.push_back(std::string("[") + kind_name(kind) + "] : " + text);
  // The stack is an entry of its own, so an exception uses two of the kMaxLines entries.
  if (kind == eng::LogKind::Exception) que.push_back(stack);
  while (que.size() > kMaxLines) que.pop_front();
  if (!isLog || !t_label) return;
  std::string joined;
  for (size_t i = 0; i < que.size(); ++i) {
    if (i) joined += '\n';
    joined += que[i];
  }
  tool::SetLabel(t_label, joined);
}

std::string debug::FrameText(float seconds) {
  // A frame of 0.02 s gives 20 ms and 50 fps; zero, as before the first update, gives 0 fps
  // instead of a division by zero.
  const float fps = seconds > 0 ? 1.0f / seconds : 0.0f;
  return tool::StrF1(seconds * 1000.0f) + " ms (" + tool::StrF0(fps) + " fps)";
}

void debug::OnEnable() { subscription_ = eng::Log::subscribe(&debug::Receive); }

void debug::OnDisable() {
  // The id is zeroed as it is handed over, so a second OnDisable does not unsubscribe again.
  if (subscription_) eng::Log::unsubscribe(std::exchange(subscription_, 0));
}

void debug::Update() {
  if (!isLog) return;
  // Moves a tenth of the way to the newest frame: from 0.016, a frame of 0.036 gives 0.018.
  timer += (eng::Time::unscaled_delta_time() - timer) * 0.1f;
  if (t_fps) tool::SetLabel(t_fps, FrameText(timer));
}

void debug::Reset() {
  tr = {};
  t_label = t_fps = nullptr;
  que.clear();
  myLog.clear();
  isLog = false;
  timer = 0;
}

}  // namespace game
