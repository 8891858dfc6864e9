/*
 * Plays named sets of tweens and timed events on an object and those below it. configure turns
 * JSON into states, and add_state puts them in the form the frame step relies on. play picks a
 * state, binds its tweens to live objects and writes the first frame; from then on Update feeds
 * advance, which moves the clock, writes the values and then raises events. The frame step works
 * from hot_ and inline_ copies of the current state, so code that changes current_, states_ or a
 * binding has to refresh them through cache_hot or cache_inline.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_props.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = 3.14159265358979f;
// Must stay in the order of the Ease enumerators, because parse_ease casts the index to Ease:
// "out_back" sits at 8, the value of Ease::OutBack.
constexpr const char* kEaseNames[] = {"linear",   "in_quad",  "out_quad", "in_out_quad", "in_cubic", "out_cubic",
                                      "in_out_cubic", "in_back", "out_back", "in_sine",  "out_sine", "in_out_sine"};
constexpr double kEndSlack = 1e-6;  // frame steps summed in floating point land a hair short of the end

int components_of(TweenProperty p) {
  switch (p) {
    case TweenProperty::Position:
    case TweenProperty::Scale: return 2;
    case TweenProperty::Alpha: return 1;
    case TweenProperty::Color: return 4;
  }
  return 0;
}

// `out` is written only after a successful parse, so on false the caller's array keeps its
// defaults.
bool read_value(TweenProperty p, const nlohmann::json& v, float out[4]) {
  switch (p) {
    case TweenProperty::Position:
    case TweenProperty::Scale: {
      Vec2 x;
      if (!props::parse_vec2(v, x)) return false;
      out[0] = x.x;
      out[1] = x.y;
      return true;
    }
    case TweenProperty::Alpha:
      if (!v.is_number()) return false;
      out[0] = v.get<float>();
      return true;
    case TweenProperty::Color: {
      Color c;
      if (!props::parse_color(v, c)) return false;
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
      return true;
    }
  }
  return false;
}
}  // namespace

float ease(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
  }
  return t;
}

bool parse_ease(const std::string& s, Ease& out) {
  for (size_t i = 0; i < std::size(kEaseNames); ++i)
    if (s == kEaseNames[i]) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

int Animator::index_of(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::current_state() const {
  static const std::string none;
  return current_ >= 0 ? states_[current_].name : none;
}

void Animator::add_state(AnimState s) {
  float end = 0;
  for (const Tween& t : s.tweens) end = std::max(end, t.delay + t.duration);
  // Targets are compared as path text. With alpha on "icon", scale on "icon" and alpha on "icon"
  // again, the first is shadowed and applied becomes {1, 2}.
  for (size_t i = 0; i < s.tweens.size(); ++i) {
    Tween& t = s.tweens[i];
    t.shadowed = false;
    for (size_t j = i + 1; j < s.tweens.size() && !t.shadowed; ++j)
      t.shadowed = s.tweens[j].property == t.property && s.tweens[j].target == t.target;
  }
  // The 16-bit index would wrap in a very long list; cache_hot and apply_all test for more than
  // 0xFFFF tweens and then walk the full list instead.
  s.applied.clear();
  for (size_t i = 0; i < s.tweens.size(); ++i)
    if (!s.tweens[i].shadowed) s.applied.push_back(static_cast<uint16_t>(i));
  // raise_events rejects spans by the first and last event, which needs this order. The stable
  // sort keeps events of equal time in the order they were given.
  std::stable_sort(s.events.begin(), s.events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  for (const AnimEvent& e : s.events) end = std::max(end, e.time);
  // With a tween ending at 1.5 and an event at 2, a given duration of 1 becomes 2, while 3 stays 3
  // and holds the final values.
  s.duration = std::max(s.duration, end);
  if (const int i = index_of(s.name); i >= 0) {
    // Replaced in place, so current_ and the other indices still name the same states.
    states_[i] = std::move(s);
  } else {
    states_.push_back(std::move(s));
  }
  // Replacing the current state frees the arrays the hot pointers refer to, so they are fetched
  // again here.
  cache_hot();
}

void Animator::cache_hot() {
  if (current_ < 0 || current_ >= static_cast<int>(states_.size())) {
    hot_loop_ = hot_events_ = hot_all_ = false;
    hot_duration_ = 0;
    hot_tweens_ = nullptr;
    hot_applied_ = nullptr;
    hot_count_ = 0;
    inline_ok_ = false;
    inline_count_ = 0;
    return;
  }
  AnimState& st = states_[current_];
  hot_loop_ = st.loop;
  hot_events_ = !st.events.empty();
  hot_event_first_ = hot_events_ ? st.events.front().time : 0;
  hot_event_last_ = hot_events_ ? st.events.back().time : 0;
  hot_duration_ = st.duration;
  hot_tweens_ = st.tweens.data();
  hot_all_ = st.tweens.size() > 0xFFFF;
  hot_applied_ = st.applied.data();
  hot_count_ = hot_all_ ? st.tweens.size() : st.applied.size();
  cache_inline();
}

// Copies targets and start values as they are now, so it has to run again after bind. A state too
// large for inline_ leaves inline_ok_ false, and apply_hot reads the tween list instead.
void Animator::cache_inline() {
  inline_ok_ = false;
  inline_count_ = 0;
  if (current_ < 0 || current_ >= static_cast<int>(states_.size()) || hot_all_ || hot_count_ > kInlineTweens) return;
  for (size_t i = 0; i < hot_count_; ++i) {
    const Tween& t = hot_tweens_[hot_applied_[i]];
    inline_[inline_count_++] = step_of(t, t.object.get(), t.component.get());
  }
  inline_lives_ = lives_ended();
  inline_ok_ = true;
}

void Animator::apply_hot(double state_time) {
  if (inline_ok_) {
    // The raw pointers in inline_ are good only while lives_ended() stays the same. Once it moves
    // they are fetched again from the tweens' handles, and apply_step skips a step whose object
    // comes back null.
    if (inline_lives_ != lives_ended()) {
      for (size_t i = 0; i < inline_count_; ++i) {
        const Tween& t = hot_tweens_[hot_applied_[i]];
        inline_[i].object = t.object.get();
        inline_[i].component = t.component.get();
      }
      inline_lives_ = lives_ended();
    }
    for (size_t i = 0; i < inline_count_; ++i) apply_step(inline_[i], state_time);
    return;
  }
  if (hot_all_) {
    for (size_t i = 0; i < hot_count_; ++i) apply(hot_tweens_[i], state_time);
    return;
  }
  for (size_t i = 0; i < hot_count_; ++i) apply(hot_tweens_[hot_applied_[i]], state_time);
}

// Resolves the target and samples its present value into start, whether or not the tween has a
// `from`; step_of picks between them. With no target found, object is an empty handle and the
// tween writes nothing.
void Animator::bind(Tween& t) {
  GameObject* o = t.target.empty() ? &game_object() : game_object().find(t.target);
  t.object = o ? o->ref() : Ref<GameObject>();
  t.component = {};
  if (!o) {
    props::warn(*this, "tween target '" + t.target + "' not found");
    return;
  }
  if (t.property == TweenProperty::Alpha) {
    if (auto* g = o->get_component<CanvasGroup>()) t.component = g->ref_as<Component>();
  }
  if ((t.property == TweenProperty::Alpha || t.property == TweenProperty::Color) && !t.component) {
    if (auto* g = o->get_component<Graphic>())
      t.component = g->ref_as<Component>();
    else
      props::warn(*this, "tween target '" + o->path() + "' has no graphic to colour");
  }
  float* s = t.start;
  switch (t.property) {
    case TweenProperty::Position: {
      const Vec2 p = o->rect() ? o->rect()->anchored_position : o->transform().position;
      s[0] = p.x;
      s[1] = p.y;
      break;
    }
    case TweenProperty::Scale:
      s[0] = o->transform().scale.x;
      s[1] = o->transform().scale.y;
      break;
    case TweenProperty::Alpha:
      if (auto* c = t.component.get()) {
        if (ui_kind(c) == UiKind::CanvasGroup)
          s[0] = static_cast<CanvasGroup*>(c)->alpha;
        else
          s[0] = static_cast<Graphic*>(c)->color.a;
      }
      break;
    case TweenProperty::Color:
      if (auto* c = t.component.get()) {
        const Color col = static_cast<Graphic*>(c)->color;
        s[0] = col.r;
        s[1] = col.g;
        s[2] = col.b;
        s[3] = col.a;
      }
      break;
  }
}

Animator::TweenStep Animator::step_of(const Tween& t, GameObject* o, Component* c) {
  TweenStep h;
  h.object = o;
  h.component = c;
  const float* from = t.has_from ? t.from : t.start;
  for (int i = 0; i < 4; ++i) {
    h.from[i] = from[i];
    h.to[i] = t.to[i];
  }
  h.delay = t.delay;
  h.duration = t.duration;
  h.steps = t.steps;
  h.property = t.property;
  h.ease = t.ease;
  h.group = c && ui_kind(c) == UiKind::CanvasGroup;
  return h;
}

void Animator::apply(Tween& t, double state_time) {
  if (t.shadowed) return;
  GameObject* o = t.object.get();
  if (!o) return;
  apply_step(step_of(t, o, t.component.get()), state_time);
}

// Turns state time into progress, eases it, then blends `from` towards `to`. With delay 0.5 and
// duration 2, time 1.5 gives u = 0.5. Before the delay u is 0, so the `from` value is already
// written while the tween waits.
void Animator::apply_step(const TweenStep& t, double state_time) {
  GameObject* o = t.object;
  if (!o) return;
  float u;
  // A zero duration cannot be divided by; such a tween jumps from `from` to `to` once its delay is
  // reached.
  if (t.duration > 0)
    u = static_cast<float>(std::clamp((state_time - t.delay) / t.duration, 0.0, 1.0));
  else
    u = state_time + kEndSlack >= t.delay ? 1.0f : 0.0f;
  float e = ease(t.ease, u);
  // With steps = 4 an eased 0.6 becomes round(2.4) / 4 = 0.5, so the value holds still between
  // quarters.
  if (t.steps > 0) e = std::round(e * t.steps) / t.steps;
  float v[4];
  const int n = components_of(t.property);
  for (int i = 0; i < n; ++i) v[i] = t.from[i] + (t.to[i] - t.from[i]) * e;
  // Writes of an unchanged value are skipped, so a resting tween leaves the world transforms cached.
  const GameObject& ro = *o;
  switch (t.property) {
    case TweenProperty::Position:
      if (o->rect())
        o->rect()->anchored_position = {v[0], v[1]};
      else if (ro.transform().position.x != v[0] || ro.transform().position.y != v[1])
        o->transform().position = {v[0], v[1]};
      break;
    case TweenProperty::Scale:
      if (ro.transform().scale.x != v[0] || ro.transform().scale.y != v[1]) o->transform().scale = {v[0], v[1]};
      break;
    case TweenProperty::Alpha:
      if (Component* c = t.component) {
        if (t.group)
          static_cast<CanvasGroup*>(c)->alpha = v[0];
        else
          static_cast<Graphic*>(c)->color.a = v[0];
      }
      break;
    case TweenProperty::Color:
      if (Component* c = t.component) static_cast<Graphic*>(c)->color = {v[0], v[1], v[2], v[3]};
      break;
  }
}

void Animator::apply_all(AnimState& s, double state_time) {
  if (s.tweens.size() > 0xFFFF) {
    for (Tween& t : s.tweens) apply(t, state_time);
    return;
  }
  for (uint16_t i : s.applied) apply(s.tweens[i], state_time);
}

bool Animator::play(const std::string& name) {
  const int i = index_of(name);
  if (i < 0) {
    props::warn(*this, "no state '" + name + "'");
    return false;
  }
  // Counted before a handler can run, so raise_events and advance notice a play from inside a
  // handler, even one of the same state.
  ++plays_;
  current_ = i;
  cache_hot();
  time_ = 0;
  set_playing(true);
  // Binding is finished before the first write, so start values are sampled from the objects as
  // they were before this state touched them.
  for (Tween& t : states_[i].tweens) bind(t);
  // cache_hot filled inline_ before bind had set targets and start values, so it is filled again.
  // The hot pointers stay good, since bind edits the tweens in place.
  cache_inline();
  apply_all(states_[i], 0);
  // The empty span, taken as inclusive, raises the events at time 0, which the first span of
  // advance leaves out.
  raise_events(0, 0, true);
  return true;
}

// A false result means a handler called play or stop; the rest of the span is then dropped and the
// caller must not carry on with the old state.
bool Animator::raise_events(double from, double to, bool inclusive) {
  if (current_ < 0) return true;
  // The events are sorted by time: when the last is before the span or the first after it, none
  // is raised (the same tests as the loop's, on the ends).
  const bool none_after = inclusive ? hot_event_last_ + kEndSlack < from : hot_event_last_ <= from + kEndSlack;
  if (!hot_events_ || none_after || hot_event_first_ > to + kEndSlack) return true;
  const uint64_t plays = plays_;
  const int state = current_;
  // Handlers may add states, so index afresh each time rather than holding a reference.
  for (size_t i = 0; i < states_[state].events.size(); ++i) {
    const AnimEvent& e = states_[state].events[i];
    const double t = e.time;
    // The same slack on both ends, so an event fired a hair early is not fired again next frame.
    const bool after_from = inclusive ? t + kEndSlack >= from : t > from + kEndSlack;
    if (!after_from || t > to + kEndSlack) continue;
    const std::string name = e.name;
    on_event.raise(name);
    if (plays != plays_ || !playing_) return false;
  }
  return true;
}

// Values for the new time are written before events are raised, so handlers find the objects
// already at that frame.
void Animator::advance(double seconds) {
  if (!playing_ || current_ < 0) return;
  if (seconds > 0) ++steps_;
  const double before = time_;
  time_ += seconds;
  // Without events raise_events has nothing to do and returns true, so it is skipped.
  if (hot_loop_ && hot_duration_ > 0) {
    const double duration = hot_duration_;
    if (time_ >= duration) {
      // With duration 2, a step of 0.3 from 1.9 reaches 2.2 and wraps to 0.2. Events in (1.9, 2]
      // are raised, then those in [0, 0.2] unless a handler has played or stopped.
      time_ = std::fmod(time_, duration);
      apply_hot(time_);
      // The rest of this turn, then the new turn from its start.
      if (hot_events_ && raise_events(before, duration, false)) raise_events(0, time_, true);
      return;
    }
    apply_hot(time_);
    if (hot_events_) raise_events(before, time_, false);
    return;
  }
  if (time_ + kEndSlack < hot_duration_) {
    apply_hot(time_);
    if (hot_events_) raise_events(before, time_, false);
    return;
  }
  // Set to the exact end, so a long step does not carry state_time() past it. A loop of zero
  // duration gets here too and ends like a plain state, as fmod could not wrap it.
  time_ = hot_duration_;
  apply_hot(time_);
  if (!raise_events(before, time_, false)) return;
  AnimState& s = states_[current_];
  // Stopped before the end is announced, so when a handler calls play, the animator it starts is
  // not switched off again.
  set_playing(false);
  const uint64_t plays = plays_;
  // Copied because a handler may add or replace states, which could leave `s` dangling.
  const std::string ended = s.name;
  const std::string next = s.next;
  on_state_end.raise(ended);
  if (plays == plays_ && !next.empty() && active_and_enabled()) play(next);
}

void Animator::OnEnable() {
  if (!default_state.empty()) play(default_state);
}

void Animator::Update() {
  const double dt = unscaled_time ? Time::unscaled_delta_time() : Time::delta_time();
  advance(dt * speed);
}

// A malformed entry is skipped and the rest still load. Tweens and events keep their list order,
// on which add_state relies for shadowing and for events of equal time.
void Animator::configure(const nlohmann::json& j) {
  props::read(j, "default_state", default_state, *this);
  props::read(j, "unscaled_time", unscaled_time, *this);
  props::read(j, "speed", speed, *this);
  auto states = j.find("states");
  if (states == j.end()) return;
  if (!states->is_object()) {
    props::warn(*this, "'states' should be an object of named states");
    return;
  }
  for (auto it = states->begin(); it != states->end(); ++it) {
    const nlohmann::json& sj = it.value();
    if (!sj.is_object()) {
      props::warn(*this, "state '" + it.key() + "' should be an object");
      continue;
    }
    AnimState s;
    s.name = it.key();
    props::read(sj, "loop", s.loop, *this);
    props::read(sj, "next", s.next, *this);
    props::read(sj, "duration", s.duration, *this);
    auto tweens = sj.find("tweens");
    if (tweens != sj.end() && !tweens->is_array()) props::warn(*this, "state '" + s.name + "': 'tweens' should be a list");
    if (tweens != sj.end() && tweens->is_array()) {
      for (const auto& tj : *tweens) {
        if (!tj.is_object()) continue;
        Tween t;
        static constexpr props::Named<TweenProperty> kProperties[] = {{"position", TweenProperty::Position},
                                                                        {"scale", TweenProperty::Scale},
                                                                        {"alpha", TweenProperty::Alpha},
                                                                        {"color", TweenProperty::Color}};
        std::string prop;
        props::read(tj, "property", prop, *this);
        // A Tween defaults to Position, so without this flag an unknown property name would move
        // the target.
        bool known = false;
        for (const auto& k : kProperties)
          if (prop == k.name) {
            t.property = k.value;
            known = true;
          }
        if (!known) {
          props::warn(*this, "state '" + s.name + "': unknown tween property '" + prop + "'");
          continue;
        }
        props::read(tj, "target", t.target, *this);
        props::read(tj, "duration", t.duration, *this);
        props::read(tj, "delay", t.delay, *this);
        props::read(tj, "steps", t.steps, *this);
        t.steps = std::max(0, t.steps);
        t.duration = std::max(0.0f, t.duration);
        t.delay = std::max(0.0f, t.delay);
        std::string e;
        props::read(tj, "ease", e, *this);
        if (!e.empty() && !parse_ease(e, t.ease)) props::warn(*this, "state '" + s.name + "': unknown ease '" + e + "'");
        auto to = tj.find("to");
        if (to == tj.end() || !read_value(t.property, *to, t.to)) {
          props::warn(*this, "state '" + s.name + "': tween of '" + prop + "' needs a valid 'to'");
          continue;
        }
        // A bad `from` does not drop the tween: has_from stays false and it starts from the value
        // found at play time.
        if (auto from = tj.find("from"); from != tj.end()) {
          t.has_from = read_value(t.property, *from, t.from);
          if (!t.has_from) props::warn(*this, "state '" + s.name + "': tween of '" + prop + "' has an invalid 'from'");
        }
        s.tweens.push_back(std::move(t));
      }
    }
    if (auto events = sj.find("events"); events != sj.end()) {
      if (!events->is_array()) props::warn(*this, "state '" + s.name + "': 'events' should be a list");
      else
        for (const auto& ej : *events) {
          AnimEvent e;
          if (!ej.is_object() || !ej.contains("name") || !ej["name"].is_string()) {
            props::warn(*this, "state '" + s.name + "': an event needs a 'name'");
            continue;
          }
          props::read(ej, "time", e.time, *this);
          props::read(ej, "name", e.name, *this);
          // A negative time would lie before the first span play raises and never be reached; at 0
          // the event is raised as the state starts.
          e.time = std::max(0.0f, e.time);
          s.events.push_back(std::move(e));
        }
    }
    add_state(std::move(s));
  }
}

}  // namespace eng
