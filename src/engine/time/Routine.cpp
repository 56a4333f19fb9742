#include "engine/time/Routine.h"

#include <array>
#include <new>

namespace ZEngine {

namespace {
// Free lists of coroutine frames by size, 64 bytes a class; a freed frame holds the link to the
// next free one. Larger frames go straight to the heap. Under AddressSanitizer frames are not
// reused, so that a use after the end of a routine is still caught.
constexpr std::size_t FrameGrain = 64;
constexpr std::size_t FrameClasses = 64;  // frames up to 4 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, FrameClasses + 1> freeFrames{};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolFrames = false;
#else
constexpr bool PoolFrames = true;
#endif

std::size_t FrameClass(std::size_t size) { return (size + FrameGrain - 1) / FrameGrain; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!PoolFrames || c > FrameClasses) return ::operator new(size);
    if (FreeFrame* frame = freeFrames[c]) {
        freeFrames[c] = frame->next;
        return frame;
    }
    return ::operator new(c* FrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!PoolFrames || c > FrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = freeFrames[c];
    freeFrames[c] = free;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (Handle_) Handle_.destroy();
        Handle_ = std::exchange(other.Handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (Handle_) Handle_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    // The parent takes over the child's frame; the child Routine object is a temporary.
    parent.promise().child = std::exchange(Handle_, {});
}

bool Routine::Tick(double dt) {
    if (!Handle_) return true;
    return TickHandle(Handle_, dt);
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

}  // namespace ZEngine
