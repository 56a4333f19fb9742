// Repeating timers by name: Repeat(name, delay, period, fn) calls fn after delay seconds of game
// time and then every period seconds (once only when period <= 0); Cancel(name) stops every timer
// of that name. Timers stand still while the time scale is 0. A long frame fires a timer once per
// period that passed, so no tick is lost.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZEngine {

class RepeatingTimers {
  public:
    void Repeat(std::string name, double delay, double period, std::function<void()> fn);
    // Stops every timer called name; also safe from inside a timer's own call.
    void Cancel(std::string_view name);
    bool IsRunning(std::string_view name) const;
    bool Empty() const { return Timers_.empty(); }
    // Advances every timer by dt and calls the due ones.
    void Tick(double dt);

  private:
    struct Timer {
        std::string name;
        double remaining;  // seconds until the next call
        double period;     // <= 0: call once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<std::unique_ptr<Timer>> Timers_;  // stable addresses: a call may add timers
    std::vector<std::unique_ptr<Timer>> Spare_;   // ended timers kept for reuse: no allocation per start
    void Sweep();
    bool Ticking_ = false;
};

}  // namespace ZEngine
