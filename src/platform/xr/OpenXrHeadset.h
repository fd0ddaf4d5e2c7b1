#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/xr/IHeadset.h"

namespace atrium::xr {

/// A real headset, through the OpenXR loader. While its session runs, `Poll` waits for the display, and the main
/// camera is drawn for both eyes in `Phase::Render`. A runtime that fails or goes away stops it, with a log line.
class OpenXrHeadset final : public IHeadset, public Object {
public:
    OpenXrHeadset();
    ~OpenXrHeadset() override;

    bool Start() override;
    void Stop() override;
    bool IsRunning() const override { return _session != nullptr; }
    const DeviceFacts& Facts() const override { return _facts; }
    Battery GetBattery() const override { return ReadHostBattery(); }
    TrackingState Poll() override;
    void Vibrate(Side side, float amplitude, float seconds) override;

    /// Whether `Poll` keeps the frame rate. It does not while the headset sleeps.
    bool PacesFrames() const;

private:
    struct Session;

    void _handleEvents();
    void _present();
    template <class Work>
    void _orStop(Work work);

    std::unique_ptr<Session> _session;
    DeviceFacts _facts;
    int _recenterCount = 0;
};

}  // namespace atrium::xr
