#include "engine/time/Routine.h"

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    // The parent takes over the child's frame; the child Routine object is a temporary.
    parent.promise().child = std::exchange(handle_, {});
}

bool Routine::Tick(double dt) {
    if (!handle_) return true;
    return TickHandle(handle_, dt);
}

bool Routine::TickHandle(Handle h, double dt) {
    if (h.done()) return true;
    auto& p = h.promise();
    bool resume = false;
    if (p.child) {
        if (TickHandle(p.child, dt)) {
            auto error = p.child.promise().error;
            p.child.destroy();
            p.child = {};
            if (error) std::rethrow_exception(error);
            resume = true;
        }
    } else if (p.waitUntil) {
        if (p.waitUntil()) {
            p.waitUntil = nullptr;
            resume = true;
        }
    } else if (p.waitSeconds >= 0.0) {
        p.waitSeconds -= dt;
        // Resume on the first frame at which the whole wait has passed (10 µs of tolerance absorbs
        // the rounding of summed frame times).
        if (p.waitSeconds <= 1e-5 && (dt > 0.0 || p.waitSeconds > -1e-12)) {
            p.waitSeconds = -1.0;
            resume = true;
        }
    }
    if (resume) h.resume();
    if (h.done() && p.error) std::rethrow_exception(p.error);
    return h.done();
}
