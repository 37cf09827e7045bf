#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Until, Child } kind = Kind::None;
  long long frame = 0;   // resume on or after this frame
  double until = 0;      // engine time to reach (Seconds)
  std::function<bool()> condition;  // Until
};

/// A routine: a C++20 coroutine that waits for frames or engine seconds, started through
/// `Component::StartCoroutine` and bound to that component's life.
///
///   Routine Blink(Image* image) {
///     for (int i = 0; i < 3; ++i) { image->color.a = 0; co_await WaitSeconds(0.2f); ... }
///   }
///
/// A routine may `co_await` another routine; it continues once the inner one finishes.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr exception;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a routine from inside another one runs it to completion first.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent) noexcept {
    parent.promise().child = handle_;
    parent.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}};
    handle_.promise().parent = parent;
  }
  void await_resume() {
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
  }

 private:
  Handle handle_;
};

/// Awaitable that sets the waiting routine's condition.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

/// Resume in the next frame.
RoutineAwaiter NextFrame();
/// Resume after `frames` frames (at least one).
RoutineAwaiter WaitFrames(int frames);
/// Resume on the first frame whose engine time is at least `seconds` after now (at least one frame).
RoutineAwaiter WaitSeconds(float seconds);
/// Resume on the first frame on which the condition holds (checked once per frame).
RoutineAwaiter WaitUntil(std::function<bool()> condition);

/// Identifies a running routine for StopCoroutine.
struct RoutineHandle {
  long long id = 0;
  bool IsValid() const { return id != 0; }
};

}  // namespace engine
