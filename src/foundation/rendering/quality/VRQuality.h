#pragma once

#include "foundation/core/device/DeviceEnums.h"
#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Sets the render scale, the level-of-detail bias and the headset's own levels, once, when start-up is over.
class VRQuality : public scene::Component {
public:
    /// For a device that is not in the table.
    float oversample = 1;
    /// The desktop build's scale, and a foveation switch: the headset build reads neither.
    float oversampleWindows = 1.5f;
    bool foveatedRendering = true;
    core::FixedFoveatedRenderingLevel foveatedLevel = core::FixedFoveatedRenderingLevel::Medium;
    int frameRate = 72;
    int cpuLevel = 2, gpuLevel = 2;
    /// What each headset's factor multiplies.
    float _defaultLodBias = 0.7f;
    /// The field of view in degrees that the bias was chosen for; not read.
    float _referenceFov = 106;
    /// Tells when start-up is over. Without it, nothing is waited for.
    std::function<bool()> isReady;

    /// A known device's own scale goes before `value`, and the option "-hqCapture" before both.
    static void SetOversampleQuality(float value);
    /// 0 stands for this component's own level.
    void SetProcessorLevels(int cpu, int gpu) const;
    void SetFrameRate() const;
    void DisplayRefreshRateChanged(float fromRefreshRate, float ToRefreshRate) const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(oversample, oversampleWindows, foveatedRendering, foveatedLevel, frameRate, cpuLevel, gpuLevel,
                      _defaultLodBias, _referenceFov);
    }

private:
    void OnStart() override { Run(_apply()); }
    Task<> _apply();
    void _setLODBias() const;
};

}  // namespace atrium::rendering
