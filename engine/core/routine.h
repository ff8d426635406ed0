// Timed routines as C++20 coroutines.
//
//   Routine Blink() {
//     co_await wait(0.5f);        // scaled game time, at least one frame
//     light->SetActive(false);
//     co_await nextFrame();       // the next frame, whatever the time scale
//     startRoutine(Blink());      // a routine may start a fresh copy of itself
//   }
//   startRoutine(Blink());        // on this behaviour, or other->startRoutine(...)
//
// A routine runs at once up to its first wait. It ends when the object it was
// started on is deactivated or destroyed, or its scene unloads; its frame is
// destroyed then (destructors of its locals run). Waits hold at time scale 0.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace ft {

using RoutineId = uint64_t;

class Routine {
 public:
  enum class Wait { None, Seconds, Realtime, Frame };
  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine to the scheduler.
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitAwaiter {
  Routine::Wait kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (at least one frame).
inline WaitAwaiter wait(double seconds) {
  return {Routine::Wait::Seconds, seconds};
}
// Waits `seconds` of unscaled time (at least one frame); for interface timers.
inline WaitAwaiter waitRealtime(double seconds) {
  return {Routine::Wait::Realtime, seconds};
}
// Resumes on the next frame.
inline WaitAwaiter nextFrame() {
  return {Routine::Wait::Frame, 0};
}

}  // namespace ft
