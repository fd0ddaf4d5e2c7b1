#pragma once

#include <optional>

#include "platform/xr/IHeadset.h"
#include "platform/xr/openxr/Runtime.h"

namespace atrium::graphics {
class Camera;
}

namespace atrium::xr::openxr {

/// The two eyes: their views, their swapchains and the frames that are shown on them.
class Display {
public:
    explicit Display(const Runtime& runtime);

    void Describe(DeviceFacts& facts) const;

    /// Waits for the runtime's next frame, and gives the time at which that will be seen.
    XrTime BeginFrame();
    bool IsInFrame() const { return _frame.has_value(); }
    /// Finds the head and the eyes, for this frame.
    void Locate(TrackingState& state);
    /// The camera stands for the head. Without one, the frame is empty.
    void EndFrame(graphics::Camera* camera, const DisplaySettings& settings);

private:
    struct Eye {
        XrSwapchain swapchain = XR_NULL_HANDLE;
        std::vector<XrSwapchainImageOpenGLESKHR> images;
    };

    bool _canFoveate() const;
    void _apply(const DisplaySettings& settings);
    void _createSwapchains(XrExtent2Di size);
    void _setFoveation(float level);
    void _setPassthrough(bool on);
    XrCompositionLayerProjectionView _drawEye(graphics::Camera& camera, Side side);

    const Runtime& _runtime;
    XrViewConfigurationView _advice{};
    std::vector<XrEnvironmentBlendMode> _blendModes;
    std::vector<float> _refreshRates;
    PerSide<Eye> _eyes;
    XrExtent2Di _size{};
    std::optional<DisplaySettings> _applied;
    XrPassthroughFB _passthrough = XR_NULL_HANDLE;
    XrPassthroughLayerFB _passthroughLayer = XR_NULL_HANDLE;

    std::optional<XrFrameState> _frame;
    std::array<XrView, 2> _views{};
    /// Empty in a frame whose views are unknown.
    std::optional<Pose> _head;
};

}  // namespace atrium::xr::openxr
