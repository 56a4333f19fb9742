// A timed routine: a C++20 coroutine owned by a component (Component::StartRoutine).
// It runs at once until its first wait, then is resumed between frames when its wait is over:
//   co_await WaitSeconds{s};      s seconds of scaled game time (frozen while the time scale is 0)
//   co_await NextFrame{};         the next frame
//   co_await WaitUntil{pred};     the first frame on which pred() is true
//   co_await OtherRoutine();      runs a nested routine to its end
// Anything with IsDone() (an HTTP request, say) can be awaited through WaitUntil.
// A routine ends with its component: destroying the Routine destroys the coroutine frame and
// every local in it, which is how an awaited request gets aborted.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace ZEngine {

class Routine {
  public:
    struct promise_type {
        double waitSeconds = -1.0;                  // >= 0 while waiting on game time
        std::function<bool()> waitUntil;            // set while waiting on a condition
        std::coroutine_handle<promise_type> child;  // set while a nested routine runs
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from a pool of reused blocks, so a routine started during a run (a score
        // pop-up's timer, say) allocates nothing once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : Handle_(h) {}
    Routine(Routine&& other) noexcept : Handle_(std::exchange(other.Handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True once the routine has run to its end (or holds nothing).
    bool Done() const { return !Handle_ || Handle_.done(); }
    // Advances the routine by dt seconds of game time; resumes it when its wait is over.
    // Rethrows an exception that escaped the routine. Returns Done().
    bool Tick(double dt);
    // Rethrows an exception that ended the routine before its first wait.
    void RethrowIfFailed() const {
        if (Handle_ && Handle_.done() && Handle_.promise().error)
            std::rethrow_exception(Handle_.promise().error);
    }

    // Awaiting a routine runs it as a nested routine of the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() {}

  private:
    static bool TickHandle(Handle h, double dt);
    Handle Handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = 0.0; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().waitUntil = std::move(condition); }
    void await_resume() const noexcept {}
};

}  // namespace ZEngine
