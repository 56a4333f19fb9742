#include "server/FloodGate.h"

#include <algorithm>

namespace {
constexpr double Whole =
    1.0 - 1e-9;  // a token refilled in steps still counts when rounding left it a hair short
}  // namespace

double FloodGate::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double minutes = std::chrono::duration<double>(now - bucket.at).count() / 60.0;
    return std::min(Rate_.burst, bucket.tokens + std::max(0.0, minutes) * Rate_.perMinute);
}

bool FloodGate::Admit(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(Mutex_);
    if (Buckets_.size() >= SweepAt_) Sweep(now);
    auto [it, added] = Buckets_.try_emplace(key, Bucket{Rate_.burst, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens < Whole) return false;
    bucket.tokens = std::max(0.0, bucket.tokens - 1.0);
    return true;
}

double FloodGate::WaitSeconds(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(Mutex_);
    const auto it = Buckets_.find(key);
    if (it == Buckets_.end()) return 0.0;
    const double tokens = Refilled(it->second, now);
    return tokens >= Whole ? 0.0 : (1.0 - tokens) / Rate_.perMinute * 60.0;
}

void FloodGate::Sweep(Clock::time_point now) {
    std::erase_if(Buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= Rate_.burst; });
    // Still crowded after the sweep: sweep again only once the table has doubled.
    SweepAt_ = std::max<std::size_t>(1024, Buckets_.size() * 2);
}
