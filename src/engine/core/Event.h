// Observer: a list of handlers that an event calls in subscription order.
// Handlers are identified by the id that Subscribe returns. A raise calls the handlers that were
// subscribed when it began: one subscribed during a raise is first called by the next raise, and
// one unsubscribed during a raise is skipped from then on. A handler may unsubscribe itself or
// subscribe others while it runs; its storage is released only once the outermost raise is over.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace ZEngine {

template <class Args>
class Event {
  public:
    using Handler = std::function<void(Args&)>;

    // Adds a handler; returns the id to unsubscribe it with. Never called by a raise already running.
    std::size_t Subscribe(Handler handler) {
        Handlers_.push_back({++LastId_, std::move(handler), false});
        return LastId_;
    }
    // Removes the handler with this id; an unknown or already removed id changes nothing.
    void Unsubscribe(std::size_t id) {
        for (auto& h : Handlers_)
            if (h.id == id) h.removed = true;
        if (Raising_ == 0) Compact();
    }
    // Calls every handler subscribed before this call, in subscription order, skipping any removed
    // meanwhile. Raises may nest (a handler may raise the same event).
    void Raise(Args& args) {
        const std::size_t count = Handlers_.size();  // the snapshot: later subscribers wait
        ++Raising_;
        struct Leave {
            Event& event;
            ~Leave() {
                if (--event.Raising_ == 0) event.Compact();
            }
        } leave{*this};
        // A deque keeps elements in place when others are appended, so the running handler stays valid.
        for (std::size_t i = 0; i < count; ++i)
            if (!Handlers_[i].removed) Handlers_[i].fn(args);
    }
    bool Empty() const {
        for (const auto& h : Handlers_)
            if (!h.removed) return false;
        return true;
    }

  private:
    struct Entry {
        std::size_t id;
        Handler fn;
        bool removed;  // kept until no raise is running, since the handler may be the one running
    };
    void Compact() {
        std::erase_if(Handlers_, [](const Entry& h) { return h.removed; });
    }
    std::deque<Entry> Handlers_;
    std::size_t LastId_ = 0;
    int Raising_ = 0;  // depth of raises in progress
};

}  // namespace ZEngine
