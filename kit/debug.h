// The game's log: colour-tagged lines by their first character, and a component that mirrors the
// last lines and the frame time into the debug panel.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace eng {
class Label;
}

namespace game {

class debug : public eng::Component {
 public:
  static constexpr size_t kMaxLines = 30;

  // Writes one line to the platform log, tagged by its first character ('-', '!', '@', '#', '$')
  // or else by whether it contains "error" or "check"; other lines go out unchanged.
  static void show(std::string_view text);
  // The line as show() writes it.
  static std::string tagged(std::string_view text);

  // Binds the panel "debug" under the canvas and its two labels, starts mirroring, hides the panel.
  static void Pre();

  // What a platform log message adds to the mirrored lines.
  static void Receive(const std::string& text, const std::string& stack, eng::LogKind kind);

  static inline eng::Ref<eng::GameObject> tr;
  static inline eng::Label* t_label = nullptr;
  static inline eng::Label* t_fps = nullptr;
  static inline std::deque<std::string> que;
  static inline std::string myLog;
  static inline bool isLog = false;
  static inline float timer = 0;  // smoothed frame time, seconds

  // The frame-time label's text for a smoothed frame time.
  static std::string FrameText(float seconds);

  static void Reset();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  const char* type_name() const override { return "debug"; }

 private:
  int subscription_ = 0;
};

}  // namespace game
