#pragma once

#include <cstdint>
#include <deque>

namespace atrium::relay {

/// A client's estimate of the server's clock. All times are in seconds.
class ServerClock {
public:
    /// Forgets the samples, and keeps the time until there are new ones.
    void Restart() { _samples.clear(); }
    /// A ping that left and came back at these local times, and met the server's clock at `serverTime`.
    void AddSample(double sent, double received, double serverTime);
    /// Goes to the best estimate at once. Otherwise the clock drifts there, and so never jumps or runs backwards.
    void Snap() { _offset = _target; }

    double At(double localTime) const;
    /// Whether it has enough samples to be pinged at leisure.
    bool IsSettled() const;
    int RoundTripMilliseconds() const;
    int VarianceMilliseconds() const;

private:
    /// What one ping says of the offset between the clocks.
    struct Sample {
        double least, most;
    };

    std::deque<Sample> _samples;
    double _offset = 0;
    double _target = 0;
    double _driftingSince = 0;
    double _roundTrip = 0;
    double _variance = 0;
};

/// Seconds as wrapping milliseconds.
int32_t ToTimestamp(double seconds);

}  // namespace atrium::relay
