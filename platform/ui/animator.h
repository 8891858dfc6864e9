// Named animation states from data: tweens of position, scale, alpha and colour, and a state-end event.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/ui_element.h"

namespace eng {

enum class Ease : uint8_t {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InSine, OutSine, InOutSine,
};
// `t` in 0..1 eased; the back curves overshoot.
float ease(Ease e, float t);
// "linear", "in_quad", "out_quad", "in_out_quad", "in_cubic", "out_cubic", "in_out_cubic", "in_back",
// "out_back", "in_sine", "out_sine", "in_out_sine".
bool parse_ease(const std::string& s, Ease& out);

enum class TweenProperty : uint8_t {
  Position,  // anchored position of a rect, else the local position
  Scale,     // local scale
  Alpha,     // the canvas group's alpha when there is one, else the graphic's colour alpha
  Color,     // the graphic's colour
};

struct Tween {
  TweenProperty property = TweenProperty::Position;
  std::string target;  // path below the animator's object; empty is the object itself
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  bool has_from = false;  // without it, the tween starts from the value at play time
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::Linear;
  // > 0: the eased value moves in this many equal steps instead of smoothly, so a slow fade
  // changes what is drawn (and needs a present) only a few times a second.
  int steps = 0;
  // A later tween of the state writes the same property of the same target, so this one's value
  // never survives a frame: it is bound but not applied.
  bool shadowed = false;

  // Bound when the state plays.
  Ref<GameObject> object;
  Ref<Component> component;
  float start[4] = {0, 0, 0, 0};
};

// A named moment of a state (a shot, a return to the pool), raised as the state passes its time.
struct AnimEvent {
  float time = 0;  // seconds into the state
  std::string name;
};

struct AnimState {
  std::string name;
  std::vector<Tween> tweens;
  std::vector<AnimEvent> events;  // kept sorted by time
  float duration = 0;  // at least the end of the last tween and the last event
  bool loop = false;
  std::string next;    // played when this state ends (non-looping only)
  // Indices of the tweens not shadowed by a later one (filled by add_state): the frame step walks
  // only these.
  std::vector<uint16_t> applied;
};

class Animator : public Component {
 public:
  // What every frame step reads comes first, so a step touches as few cache lines of the animator
  // as it can.
  // Unscaled time keeps animating while the game is paused or slowed.
  bool unscaled_time = false;
  // Playback rate; 0 holds the animation where it is.
  float speed = 1;

 private:
  // One applied tween as the frame step reads it: its bound target and its figures.
  struct TweenStep {
    GameObject* object = nullptr;
    Component* component = nullptr;  // the canvas group or graphic an alpha or colour tween writes
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    float delay = 0;
    float duration = 0;
    int steps = 0;
    TweenProperty property = TweenProperty::Position;
    Ease ease = Ease::Linear;
    bool group = false;  // the alpha goes to a canvas group
  };
  // With the two above these fill the line after the component's base: a step of a state of two
  // tweens reads the animator's first four lines only.
  bool playing_ = false;
  bool hot_loop_ = false;
  bool hot_events_ = false;
  bool hot_all_ = false;  // more tweens than `applied` can index: walk them all
  bool inline_ok_ = false;
  uint8_t inline_count_ = 0;
  int current_ = -1;
  // The playing state's first and last event times: a step whose span lies outside them reads
  // no event list. Events are timed in floats, so these hold them exactly.
  float hot_event_first_ = 0;
  double time_ = 0;
  double hot_duration_ = 0;
  float hot_event_last_ = 0;
  uint64_t inline_lives_ = 0;  // lives_ended() when the inline pointers were read
  static constexpr size_t kInlineTweens = 3;
  TweenStep inline_[kInlineTweens];

 public:
  // Raised with the state's name when a non-looping state reaches its end, before `next` plays.
  Event<const std::string&> on_state_end;
  // Raised with an event's name once each time the playing state passes the event's time (an
  // event at 0 when the state starts, and again on every turn of a loop).
  Event<const std::string&> on_event;

  Animator() { set_processing(false); }

  // Played whenever the animator is enabled; empty plays nothing.
  std::string default_state;

  // Plays `name` from its start and applies its first frame at once. False (logged) for an unknown
  // state.
  bool play(const std::string& name);
  void stop() { set_playing(false); }
  // The state playing, or the one last played after it ended; empty before any play.
  const std::string& current_state() const;
  bool is_playing() const { return playing_; }
  // Steps taken by every animator so far.
  static uint64_t steps() { return steps_; }
  // Seconds into the current state.
  double state_time() const { return time_; }
  bool has_state(const std::string& name) const { return index_of(name) >= 0; }
  void add_state(AnimState s);

  // Moves the current state on by `seconds` (already scaled by the caller) and applies it.
  void advance(double seconds);

  // Keys: default_state, unscaled_time, speed, states: {name: {loop, next, duration,
  // tweens: [{property, target, from, to, duration, delay, ease, steps}], events: [{time, name}]}}.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Animator); }
  void OnEnable() override;
  void Update() override;

 private:
  static inline uint64_t steps_ = 0;
  // A stopped animator has nothing to step, so it leaves the frame loop until the next play.
  void set_playing(bool on) {
    playing_ = on;
    set_processing(on);
  }
  int index_of(const std::string& name) const;
  void bind(Tween& t);
  void apply(Tween& t, double state_time);
  void apply_all(AnimState& s, double state_time);
  // Raises the current state's events whose time lies in (from, to] (or [from, to] when
  // `inclusive`); false when a handler played another state.
  bool raise_events(double from, double to, bool inclusive);

  static TweenStep step_of(const Tween& t, GameObject* o, Component* c);
  static void apply_step(const TweenStep& t, double state_time);

  // The playing state's figures the frame step reads, copied here by play and add_state so a
  // step touches the state's tweens but not the state itself.
  void cache_hot();
  void apply_hot(double state_time);
  // Copies the applied tweens into inline_ when they fit (nearly every state does), so a step
  // reads neither the tween list nor the targets' handles; the pointers are read again from the
  // handles after anything was freed.
  void cache_inline();
  Tween* hot_tweens_ = nullptr;
  const uint16_t* hot_applied_ = nullptr;
  size_t hot_count_ = 0;

  std::vector<AnimState> states_;
  uint64_t plays_ = 0;  // counts play() calls, so a state-end handler's own play wins over `next`
};

}  // namespace eng
