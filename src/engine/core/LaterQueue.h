// LaterQueue: the things made on their first use (art drawn later, sounds made later), in the
// order they were asked for, so that idle time can make them before anyone asks. The queue holds
// them weakly: a thing nobody holds any more is dropped, never made. Any thread may add; one
// thread drains.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace ZEngine {

template <typename Thing>
class LaterQueue {
  public:
    void Add(const std::shared_ptr<const Thing>& thing) {
        const std::lock_guard lock(Mutex_);
        Waiting_.push_back(thing);
    }

    // Makes waiting things, oldest first, until `budget` is spent (at least one when any waits)
    // or none is left; `isMade` skips what its first use made already and `make` makes one.
    // Returns how many were made.
    template <typename IsMade, typename Make>
    int Drain(std::chrono::microseconds budget, IsMade isMade, Make make) {
        const auto end = std::chrono::steady_clock::now() + budget;
        int made = 0;
        do {
            const auto next = TakeNext(isMade);
            if (!next) break;
            std::invoke(make, *next);
            ++made;
        } while (std::chrono::steady_clock::now() < end);
        return made;
    }

  private:
    template <typename IsMade>
    std::shared_ptr<const Thing> TakeNext(IsMade isMade) {
        const std::lock_guard lock(Mutex_);
        while (!Waiting_.empty()) {
            auto next = Waiting_.front().lock();
            Waiting_.pop_front();
            if (next && !std::invoke(isMade, *next)) return next;
        }
        return nullptr;
    }

    std::mutex Mutex_;
    std::deque<std::weak_ptr<const Thing>> Waiting_;
};

}  // namespace ZEngine
