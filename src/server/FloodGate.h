// FloodGate: how often one address or one device key may submit. Each key has a bucket of
// `burst` submissions that refills at `perMinute`; a submission finding its bucket empty is
// refused until it refills. Keys whose buckets are full again are forgotten, so the table
// stays as small as the flood. The clock is passed in, so tests need not wait. Thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class FloodGate {
  public:
    using Clock = std::chrono::steady_clock;

    struct Rate {
        double perMinute = 30.0;
        double burst = 10.0;
    };

    explicit FloodGate(Rate rate) : Rate_(rate) {}

    // Takes one submission from key's bucket at `now`: false (and nothing taken) when it is empty.
    bool Admit(const std::string& key, Clock::time_point now);
    // Seconds until key may submit again at `now` (0 when it may now).
    double WaitSeconds(const std::string& key, Clock::time_point now);

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    void Sweep(Clock::time_point now);

    Rate Rate_;
    std::mutex Mutex_;
    std::unordered_map<std::string, Bucket> Buckets_;
    std::size_t SweepAt_ = 1024;  // sweep full buckets away when the table reaches this size
};
