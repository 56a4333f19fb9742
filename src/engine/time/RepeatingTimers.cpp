/*
 * Counts named timers down by the frame's time and calls those that are due. Cancelling only marks
 * a timer; Sweep later moves it to the spares, from which Repeat takes its next one. During a Tick
 * the sweep waits until the loop is over, so a call may add or cancel timers, its own included.
 */
#include "engine/time/RepeatingTimers.h"

#include <algorithm>
#include <utility>

namespace ZEngine {

void RepeatingTimers::Repeat(std::string name, double delay, double period, std::function<void()> fn) {
    std::unique_ptr<Timer> timer;
    if (Spare_.empty()) {
        timer = std::make_unique<Timer>();
    } else {
        timer = std::move(Spare_.back());
        Spare_.pop_back();
    }
    timer->name = std::move(name);
    timer->remaining = delay < 0.0 ? 0.0 : delay;
    timer->period = period;
    timer->fn = std::move(fn);
    timer->cancelled = false;
    Timers_.push_back(std::move(timer));
}

void RepeatingTimers::Sweep() {
    // Ended timers move to the spares, keeping the order of the live ones.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Timers_.size(); ++i) {
        if (Timers_[i]->cancelled) {
            // Frees what the function captured now, not when the spare is reused.
            Timers_[i]->fn = nullptr;
            Spare_.push_back(std::move(Timers_[i]));
        } else {
            Timers_[kept++] = std::move(Timers_[i]);
        }
    }
    Timers_.resize(kept);
}

void RepeatingTimers::Cancel(std::string_view name) {
    for (auto& t : Timers_)
        if (t->name == name) t->cancelled = true;
    // Sweeping inside a Tick would shift the entries under its loop and clear the function being
    // run.
    if (!Ticking_) Sweep();
}

bool RepeatingTimers::IsRunning(std::string_view name) const {
    return std::any_of(Timers_.begin(), Timers_.end(),
                       [&](const auto& t) { return !t->cancelled && t->name == name; });
}

void RepeatingTimers::Tick(double dt) {
    if (Timers_.empty() || dt <= 0.0) return;
    Ticking_ = true;
    // Timers added by a call start counting on the next frame. 10 µs of tolerance absorbs the
    // rounding of summed float frame times.
    const std::size_t count = Timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = Timers_[i].get();
        if (t->cancelled) continue;
        t->remaining -= dt;
        while (!t->cancelled && t->remaining <= 1e-5) {
            // The timer is updated before its call, so IsRunning no longer counts a one-shot timer
            // inside its own function. With 0.1 s remaining, a period of 0.5 and dt 1.2, remaining
            // goes from -1.1 to 0.4 in three calls.
            const bool once = t->period <= 0.0;
            if (once)
                t->cancelled = true;
            else
                t->remaining += t->period;
            t->fn();
            if (once) break;
        }
    }
    Ticking_ = false;
    Sweep();
}

}  // namespace ZEngine
