// Async tasks on C++20 coroutines: eager start, inline continuation, resumption only on the main thread.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

template <class T = void>
class Task;

namespace detail {

void log_task_exception(std::exception_ptr e);

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;
  bool observed = false;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) {
        if (p.error) log_task_exception(p.error);
        h.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

}  // namespace detail

// A task owns its coroutine frame. A capturing lambda used as a coroutine must outlive the task:
// its captures live in the lambda object, not in the frame.
//
// A task owns its coroutine frame. Dropping an unfinished task that nobody awaits lets it run on
// and free itself; dropping one that is being awaited (its awaiter was cancelled) cancels it too.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  bool failed() const { return h_ && h_.done() && h_.promise().error; }

  // Lets the task run to its end on its own; it frees itself and logs an exception it ends with.
  void detach() {
    if (!h_) return;
    if (h_.done()) {
      reset();
      return;
    }
    h_.promise().detached = true;
    h_ = {};
  }

  // Ends the task where it is suspended: locals are destroyed and it never resumes.
  void cancel() {
    if (h_ && !h_.done()) {
      h_.destroy();
      h_ = {};
    }
  }

  // The result of a finished task (tests and synchronous callers). Rethrows its exception.
  decltype(auto) result() {
    auto& p = h_.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return (*p.value);
  }

  auto operator co_await() && noexcept { return Awaiter{h_}; }
  auto operator co_await() & noexcept { return Awaiter{h_}; }

 private:
  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.done(); }
    void await_suspend(std::coroutine_handle<> cont) noexcept { h.promise().continuation = cont; }
    T await_resume() {
      auto& p = h.promise();
      p.observed = true;
      p.continuation = {};
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
  };

  void reset() {
    if (!h_) return;
    auto& p = h_.promise();
    if (h_.done()) {
      if (p.error && !p.observed) detail::log_task_exception(p.error);
      h_.destroy();
    } else if (p.continuation) {
      h_.destroy();
    } else {
      p.detached = true;
    }
    h_ = {};
  }

  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// Runs a task to its end without anyone awaiting it; an exception it ends with is logged.
template <class T>
void spawn(Task<T>&& t) {
  t.detach();
}

// ---- The scheduler: waits resumed by the frame loop's timer phase. ----

enum class TimeKind { Scaled, Unscaled };

class Scheduler {
 public:
  struct Entry {
    std::coroutine_handle<> handle;
    std::function<void()> call;   // timers call this instead of resuming
    std::function<bool()> until;  // condition waits
    double due = 0;
    double interval = 0;  // repeating timers
    TimeKind kind = TimeKind::Scaled;
    bool cancelled = false;
    bool next_frame = false;
  };

  // Resumes every wait that is due; waits begun during this call wait at least a frame.
  static void tick();
  static void add(std::shared_ptr<Entry> e);
  static void reset();
  static size_t waiting();
};

struct NextFrame {
  std::shared_ptr<Scheduler::Entry> e;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
  ~NextFrame() {
    if (e) e->cancelled = true;
  }
};

struct WaitSeconds {
  double seconds;
  TimeKind kind;
  std::shared_ptr<Scheduler::Entry> e;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
  ~WaitSeconds() {
    if (e) e->cancelled = true;
  }
};

struct WaitUntil {
  std::function<bool()> pred;
  std::shared_ptr<Scheduler::Entry> e;
  bool await_ready() const { return pred(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
  ~WaitUntil() {
    if (e) e->cancelled = true;
  }
};

inline NextFrame next_frame() { return {}; }
inline WaitSeconds wait_seconds(double s) { return {s, TimeKind::Scaled, nullptr}; }
inline WaitSeconds wait_seconds_unscaled(double s) { return {s, TimeKind::Unscaled, nullptr}; }
inline WaitUntil wait_until(std::function<bool()> pred) { return {std::move(pred), nullptr}; }

// Timed calls. The returned entry can be cancelled by setting `cancelled`.
std::shared_ptr<Scheduler::Entry> call_after(double seconds, std::function<void()> fn,
                                             TimeKind kind = TimeKind::Scaled);
std::shared_ptr<Scheduler::Entry> call_every(double seconds, std::function<void()> fn,
                                             TimeKind kind = TimeKind::Scaled);

// ---- Completion sources: a value set once, awaited by any number of tasks. ----

template <class T>
class Completion {
  struct State {
    std::optional<T> value;
    std::vector<std::shared_ptr<std::coroutine_handle<>>> waiters;
  };

 public:
  Completion() : s_(std::make_shared<State>()) {}
  bool done() const { return s_->value.has_value(); }
  // The first value wins; later ones are ignored. Main thread only.
  bool set(T v) {
    if (s_->value) return false;
    s_->value.emplace(std::move(v));
    auto waiters = std::move(s_->waiters);
    for (auto& w : waiters)
      if (*w) std::exchange(*w, {}).resume();
    return true;
  }
  const T& value() const { return *s_->value; }

  struct Awaiter {
    std::shared_ptr<State> s;
    std::shared_ptr<std::coroutine_handle<>> slot;
    bool await_ready() const noexcept { return s->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) {
      slot = std::make_shared<std::coroutine_handle<>>(h);
      s->waiters.push_back(slot);
    }
    T await_resume() const { return *s->value; }
    ~Awaiter() {
      if (slot) *slot = {};
    }
  };
  Awaiter operator co_await() const { return Awaiter{s_, nullptr}; }

 private:
  std::shared_ptr<State> s_;
};

// Awaits an SDK-style call: `start` receives a callback to call once with the result, from any
// thread; a foreign-thread call is posted to the main thread. Calls after the first are ignored.
// Build `start` as a named local before the co_await: GCC 12 has been seen to free a capturing
// lambda temporary twice when it is converted inside the co_await operand.
template <class T>
Task<T> wait_callback(std::function<void(std::function<void(T)>)> start);

// As wait_callback, but gives nullopt when no answer came within `seconds` of unscaled time.
// seconds <= 0 waits for ever.
template <class T>
Task<std::optional<T>> wait_callback_for(double seconds, std::function<void(std::function<void(T)>)> start);

namespace detail {
void post_to_main(std::function<void()> fn);
bool on_main_thread();
}  // namespace detail

template <class T>
Task<std::optional<T>> wait_callback_for(double seconds, std::function<void(std::function<void(T)>)> start) {
  Completion<std::optional<T>> done;
  auto deliver = [done](T v) mutable {
    auto fn = [done, v = std::move(v)]() mutable { done.set(std::optional<T>(std::move(v))); };
    if (detail::on_main_thread())
      fn();
    else
      detail::post_to_main(std::move(fn));
  };
  std::shared_ptr<Scheduler::Entry> timer;
  if (seconds > 0)
    timer = call_after(seconds, [done]() mutable { done.set(std::nullopt); }, TimeKind::Unscaled);
  start(std::move(deliver));
  auto r = co_await done;
  if (timer) timer->cancelled = true;
  co_return r;
}

template <class T>
Task<T> wait_callback(std::function<void(std::function<void(T)>)> start) {
  auto r = co_await wait_callback_for<T>(0, std::move(start));
  co_return std::move(*r);
}

}  // namespace eng
