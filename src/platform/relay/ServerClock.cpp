#include "platform/relay/ServerClock.h"

#include <algorithm>
#include <cmath>

namespace atrium::relay {
namespace {

constexpr size_t kSamplesKept = 40;
/// How much faster or slower than real time the clock may run while it drifts.
constexpr double kDriftRate = 0.05;
/// Drifting further than this would take too long.
constexpr double kMaxDrift = 1;
constexpr double kSmoothing = 0.125;

}  // namespace

void ServerClock::AddSample(double sent, double received, double serverTime) {
    double roundTrip = std::max(0.0, received - sent);
    if (_samples.empty()) _roundTrip = roundTrip;
    _variance += (std::abs(roundTrip - _roundTrip) - _variance) * kSmoothing;
    _roundTrip += (roundTrip - _roundTrip) * kSmoothing;

    _samples.push_back({serverTime - received, serverTime - sent});
    if (_samples.size() > kSamplesKept) _samples.pop_front();
    _offset = At(received) - received;
    _driftingSince = received;
    // The quickest way there and the quickest way back hem the offset in best, whichever pings they belong to.
    double least = std::ranges::max(_samples, {}, &Sample::least).least;
    double most = std::ranges::min(_samples, {}, &Sample::most).most;
    _target = (least + most) / 2;
    if (std::abs(_target - _offset) > kMaxDrift) Snap();
}

double ServerClock::At(double localTime) const {
    double reach = kDriftRate * std::max(0.0, localTime - _driftingSince);
    return localTime + _offset + std::clamp(_target - _offset, -reach, reach);
}

bool ServerClock::IsSettled() const {
    return _samples.size() >= kSamplesKept / 2;
}
int ServerClock::RoundTripMilliseconds() const {
    return int(std::lround(_roundTrip * 1000));
}
int ServerClock::VarianceMilliseconds() const {
    return int(std::lround(_variance * 1000));
}

int32_t ToTimestamp(double seconds) {
    return int32_t(std::llround(seconds * 1000));
}

}  // namespace atrium::relay
