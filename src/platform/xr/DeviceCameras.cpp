/*
 * Simulates camera feeds that share one fixed picture and take their start and frame ticks from
 * the clock.
 */
#include "platform/xr/DeviceCameras.h"

#include <cmath>

#include "platform/base/Time.h"

namespace atrium::xr {
namespace {

struct SimulatedFeed final : ICameraFeed {
    bool IsPlaying() const override { return Time::Now() >= start; }
    bool DidUpdateThisFrame() const override {
        // True when the tick crosses a frame boundary: at 30 a second, 1.02 to 1.04 s goes from
        // 30.6 to 31.2.
        return IsPlaying() && std::floor(Time::Now() * rate) != std::floor((Time::Now() - Time::Delta()) * rate);
    }
    std::shared_ptr<graphics::Texture> Picture() const override { return picture; }

    std::shared_ptr<graphics::Texture> picture;
    double start = 0, rate = 0;
};

}  // namespace

std::shared_ptr<ICameraFeed> SimulatedCameras::Open(const std::string&, int, int, int framesPerSecond) {
    auto feed = std::make_shared<SimulatedFeed>();
    feed->picture = picture;
    feed->start = Time::Now() + startSeconds;
    feed->rate = framesPerSecond;
    return feed;
}

}  // namespace atrium::xr
