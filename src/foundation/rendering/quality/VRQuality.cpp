/*
 * Applies the quality settings of a VR session from a coroutine that starts with the component.
 * The render scale and the level-of-detail bias come first and need no headset; processor levels,
 * foveation and frame rate wait until one is present. The values come from the component's fields,
 * a table of factors by device model and the device's own scale, and go to the shared
 * RenderQuality, the headset's display and DeviceInfo.
 */
#include "foundation/rendering/quality/VRQuality.h"

#include "foundation/core/CommandLineManager.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/App.h"
#include "platform/graphics/Screen.h"
#include "platform/xr/IHeadset.h"

namespace atrium::rendering {
namespace {

using core::DeviceInfo;
using graphics::RenderQuality;

constexpr float kCaptureScale = 2;
/// A headset that scales down by itself can afford to start higher.
constexpr float kDynamicHeadroom = 0.1f;

/// Nothing for a headset that a computer drives: that keeps its bias.
std::optional<float> LodBiasFactor(core::DeviceModelEnum model) {
    using enum core::DeviceModelEnum;
    // With the default bias of 0.7, a Meta_Quest_3 ends at 0.7 × 1.09714, about 0.768, and ISAR at
    // 7. An unlisted model gets factor 1, which still writes the default bias, whereas an empty
    // result leaves the bias as it is.
    switch (model) {
        case Unknown:
        case None:
        case Rift:
        case Oculus_Link_Quest:
        case Oculus_Link_Quest_2:
        case Meta_Link_Quest_Pro:
        case Meta_Link_Quest_3: return {};
        case Oculus_Quest_2:
        case Oculus_Quest_2_Business: return 0.91f;
        case Meta_Quest_Pro: return 1.044f;
        case Meta_Quest_3: return 1.09714f;
        case Pico_3_Pro:
        case Pico_3_Pro_Eye:
        case Pico_4:
        case Pico_4_Pro:
        case Pico_4_Enterprise: return 1.4f;
        case ISAR:
        case Furioos:
        case Vagon: return 10;
        default: return 1;
    }
}

}  // namespace

Task<> VRQuality::_apply() {
    co_await NextFrame();
    // Calling an empty std::function throws, so the wait is entered only when a condition was set.
    if (isReady) co_await Until(isReady);
    SetOversampleQuality(oversample);
    co_await Frames(3);
    _setLODBias();

    // Without a headset the coroutine stays here, with scale and bias already applied.
    co_await Until(DeviceInfo::IsHmdPresent);
    Log::Info("we are in vr");
    SetProcessorLevels(0, 0);
    DeviceInfo::SetFoveatedRenderingLevel(foveatedLevel);
    SetFrameRate();
    if (model::AppConfig::DevelopmentBranch() != model::DevelopmentBranchEnum::Production ||
        App::Current().Options().isDebugBuild) {
        Log::Info("VRQuality: Oversample: {} Foveated: {} CpuLevel: {} GpuLevel: {}",
                  RenderQuality::Current().renderScale, EnumName(DeviceInfo::FoveatedRenderingLevel()),
                  DeviceInfo::CpuLevel(), DeviceInfo::GpuLevel());
    }
}

void VRQuality::SetOversampleQuality(float value) {
    // Later assignments win: first the argument, with 1 in place of zero or less, then a known
    // device's scale, then the capture scale.
    float scale = value > 0 ? value : 1;
    if (auto device = DeviceInfo::CurrentDevice(); device.model != core::DeviceModelEnum::Unknown)
        scale = device.renderScale;
    if (core::CommandLineManager::Has("-hqCapture")) scale = kCaptureScale;

    auto* headset = FindPort<xr::IHeadset>();
    if (headset && headset->Facts().hasDynamicResolution) {
        Log::Info("Dynamic resolution is supported");
        // Added after the choice above, so it raises the capture scale too: 2 becomes 2.1.
        scale += kDynamicHeadroom;
    }
    RenderQuality::Current().renderScale = scale;
    if (headset) headset->display.renderScale = scale;
    Log::Info("Setting render oversampling to  {:g}", scale);
}

void VRQuality::_setLODBias() const {
    float& bias = RenderQuality::Current().lodBias;
    // Starts from the stored default and not from the current bias, so repeated calls do not
    // multiply up.
    if (std::optional<float> factor = LodBiasFactor(DeviceInfo::DeviceModel())) bias = _defaultLodBias * *factor;
    Log::Info("Setting {}LOD bias to {:g}", EnumName(DeviceInfo::DeviceModel()), bias);
}

void VRQuality::SetProcessorLevels(int cpu, int gpu) const {
    DeviceInfo::SetCpuLevel(cpu == 0 ? cpuLevel : cpu);
    DeviceInfo::SetGpuLevel(gpu == 0 ? gpuLevel : gpu);
}

void VRQuality::SetFrameRate() const {
    DeviceInfo::SetSystemDisplayFrequency(float(frameRate));
}

void VRQuality::DisplayRefreshRateChanged(float fromRefreshRate, float ToRefreshRate) const {
    Log::Info("!!! Refresh rate changed from {} to {}", fromRefreshRate, ToRefreshRate);
    // The display keeps whole hertz: 71.9 is stored as 71.
    if (auto* headset = FindPort<xr::IHeadset>()) headset->display.refreshRate = float(TruncateToInt(ToRefreshRate));
}

}  // namespace atrium::rendering
