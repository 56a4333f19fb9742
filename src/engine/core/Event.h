// Observer: a list of handlers that an event calls in subscription order.
// Handlers are identified by the id that Subscribe returns; unsubscribing during a raise is safe
// (the handler is skipped from then on).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class Args>
class Event {
public:
    using Handler = std::function<void(Args&)>;

    // Adds a handler; returns the id to unsubscribe it with.
    std::size_t Subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    // Removes the handler with this id; an unknown id changes nothing.
    void Unsubscribe(std::size_t id) {
        for (auto& h : handlers_)
            if (h.id == id) h.fn = nullptr;
    }
    // Calls every handler with args, in subscription order.
    void Raise(Args& args) {
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].fn) handlers_[i].fn(args);
    }
    bool Empty() const {
        for (const auto& h : handlers_)
            if (h.fn) return false;
        return true;
    }

private:
    struct Entry {
        std::size_t id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    std::size_t lastId_ = 0;
};
