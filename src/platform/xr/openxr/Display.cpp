/*
 * Shows a camera in stereo through OpenXR and finds where the eyes are. A frame goes through
 * `BeginFrame`, `Locate` and `EndFrame` in that order, sharing the predicted time, the head's pose
 * and both views. `EndFrame` first brings swapchains, foveation, passthrough and refresh rate into
 * line with the settings, then draws each eye and submits the layers. Calls the picture depends on
 * throw through `Check`, while failures of the vendor extras do not.
 */
#include "platform/xr/openxr/Display.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/graphics/Rendering.h"

namespace atrium::xr::openxr {
namespace {

constexpr XrViewConfigurationType kStereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
constexpr int64_t kSrgb8Alpha8 = 0x8C43;
constexpr float kLeastScale = 0.25f, kGreatestScale = 2;

// The order is left, right, down, up, as in `EyeState`. An angle of -45 degrees becomes -1.
EyeState EyeOf(const XrView& view) {
    const XrFovf& fov = view.fov;
    return {FromXr(view.pose), std::tan(fov.angleLeft), std::tan(fov.angleRight), std::tan(fov.angleDown),
            std::tan(fov.angleUp)};
}

/// Clears the camera's picture to nothing for a while, so that the room shows through.
class SeeThrough {
public:
    // Each exchange sets the temporary value and keeps the old one. The destructor puts them back,
    // also when drawing throws.
    explicit SeeThrough(graphics::Camera& camera)
        : _camera(camera),
          _clear(std::exchange(camera.clear, graphics::Clear::Color)),
          _background(std::exchange(camera.background, kClear)) {}
    ~SeeThrough() {
        _camera.clear = _clear;
        _camera.background = _background;
    }

private:
    graphics::Camera& _camera;
    graphics::Clear _clear;
    Color _background;
};

}  // namespace

Display::Display(const Runtime& runtime) : _runtime(runtime) {
    // OpenXR wants the type filled in for each entry of an output list, so the blank entry carries
    // it.
    auto views =
        Enumerate("list the views", XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW}, [&](auto... list) {
            return xrEnumerateViewConfigurationViews(runtime.instance, runtime.system, kStereo, list...);
        });
    _blendModes = Enumerate("list the blend modes", XrEnvironmentBlendMode{}, [&](auto... list) {
        return xrEnumerateEnvironmentBlendModes(runtime.instance, runtime.system, kStereo, list...);
    });
    auto formats = Enumerate("list the picture formats", int64_t{},
                             [&](auto... list) { return xrEnumerateSwapchainFormats(runtime.session, list...); });
    // Later code counts on these checks: each eye has its view, and `_blendModes[0]` exists.
    if (views.size() != _views.size() || _blendModes.empty() || std::ranges::count(formats, kSrgb8Alpha8) == 0) {
        throw RuntimeError("The headset shows no stereo pictures in sRGB");
    }
    // The first view's advice serves for both eyes, so their pictures have one size.
    _advice = views[0];

    // Without the extension the list stays empty, and `_apply` then leaves the rate alone.
    if (!runtime.Has(XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME)) return;
    _refreshRates = Enumerate("list the refresh rates", 0.f, [&](auto... list) {
        return ATRIUM_XR_CALL(runtime, xrEnumerateDisplayRefreshRatesFB)(runtime.session, list...);
    });
}

void Display::Describe(DeviceFacts& facts) const {
    facts.eyeWidth = int(_advice.recommendedImageRectWidth);
    facts.eyeHeight = facts.screenHeight = int(_advice.recommendedImageRectHeight);
    // The screen counts as both eyes side by side: eyes 2000 wide make 4000.
    facts.screenWidth = 2 * facts.eyeWidth;
    facts.refreshRates = _refreshRates;
    facts.hasPassthrough = _runtime.Has(XR_FB_PASSTHROUGH_EXTENSION_NAME) ||
                           std::ranges::count(_blendModes, XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND) > 0;
}

XrTime Display::BeginFrame() {
    XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO};
    XrFrameState frame{XR_TYPE_FRAME_STATE};
    // Blocks until the runtime wants the next frame, which is what paces the app.
    Check(xrWaitFrame(_runtime.session, &wait, &frame), "wait for a frame");
    XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO};
    Check(xrBeginFrame(_runtime.session, &begin), "begin a frame");
    // Stored once both calls have passed, so `EndFrame` finds a frame that has really begun.
    _frame = frame;
    // Last frame's pose must not be drawn with. If `Locate` finds no head, this stays empty and
    // the world is left out.
    _head.reset();
    return frame.predictedDisplayTime;
}

void Display::Locate(TrackingState& state) {
    // Needs an open frame, since the eyes and the head are located for the time at which it will
    // be seen.
    XrViewLocateInfo info{XR_TYPE_VIEW_LOCATE_INFO, nullptr, kStereo, _frame->predictedDisplayTime, _runtime.playArea};
    XrViewState views{XR_TYPE_VIEW_STATE};
    uint32_t count = 0;
    _views.fill({XR_TYPE_VIEW});
    Check(xrLocateViews(_runtime.session, &info, &views, _views.size(), &count, _views.data()), "locate the eyes");
    XrSpaceLocation head{XR_TYPE_SPACE_LOCATION};
    Check(xrLocateSpace(_runtime.head, _runtime.playArea, info.displayTime, &head), "locate the head");

    state.isHeadTracked = (views.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT) &&
                          (head.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT);
    // The poses in `state` then keep the values they came with.
    if (!state.isHeadTracked) return;
    _head = state.head = FromXr(head.pose);
    // In the stereo configuration view 0 is the left eye and view 1 the right, which is also the
    // order of `Side`.
    state.eyes = {EyeOf(_views[0]), EyeOf(_views[1])};
}

void Display::EndFrame(graphics::Camera* camera, const DisplaySettings& settings) {
    // Requires an open frame. It is taken out at once, so an error further down does not leave it
    // marked as open.
    XrFrameState frame = *std::exchange(_frame, {});
    // Must come before the drawing and the layers below: it may replace the swapchains and the
    // passthrough handle.
    _apply(settings);
    // The fallback for passthrough without a vendor layer: the runtime itself mixes the picture
    // with the room by its alpha.
    bool blends = settings.passthrough && !_passthroughLayer &&
                  std::ranges::count(_blendModes, XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND) > 0;

    // Holds pointers to the locals below, which therefore have to live until `xrEndFrame`.
    std::vector<const XrCompositionLayerBaseHeader*> layers;
    auto add = [&](const auto& layer) {
        layers.push_back(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer));
    };
    XrCompositionLayerPassthroughFB room{.type = XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_FB,
                                         .flags = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT,
                                         .layerHandle = _passthroughLayer};
    std::array<XrCompositionLayerProjectionView, 2> eyes{};
    // Points at `eyes` while it is still blank. The drawing assigns into the same array, so the
    // pointer stays good.
    XrCompositionLayerProjection world{
        XR_TYPE_COMPOSITION_LAYER_PROJECTION, nullptr, 0, _runtime.playArea, 2, eyes.data()};

    // Layers are stacked in order, so the room goes in first and the world lies over it.
    if (frame.shouldRender && _passthroughLayer) add(room);
    if (frame.shouldRender && camera && _head) {
        std::optional<SeeThrough> seeThrough;
        if (blends || _passthroughLayer) {
            // Lasts until both eyes are drawn; then the camera has its own background back.
            seeThrough.emplace(*camera);
            world.layerFlags = XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT;
        }
        eyes = {_drawEye(*camera, Side::Left), _drawEye(*camera, Side::Right)};
        add(world);
    }

    // Sent even without layers, because a frame that was begun must be ended. The first blend mode
    // is the one the runtime prefers.
    XrFrameEndInfo end{XR_TYPE_FRAME_END_INFO,     nullptr,
                       frame.predictedDisplayTime, blends ? XR_ENVIRONMENT_BLEND_MODE_ALPHA_BLEND : _blendModes[0],
                       uint32_t(layers.size()),    layers.data()};
    Check(xrEndFrame(_runtime.session, &end), "show a frame");
}

// It takes all three: one for profiles, one for their levels, and one to set a profile on an
// existing swapchain.
bool Display::_canFoveate() const {
    return _runtime.Has(XR_FB_FOVEATION_EXTENSION_NAME) && _runtime.Has(XR_FB_FOVEATION_CONFIGURATION_EXTENSION_NAME) &&
           _runtime.Has(XR_FB_SWAPCHAIN_UPDATE_STATE_EXTENSION_NAME);
}

void Display::_apply(const DisplaySettings& settings) {
    // Scaling 2000 by 1.5 gives 3000, cut to 2800 if that is the most allowed. A scale of 5 counts
    // as 2.
    auto scaled = [&](uint32_t advised, uint32_t most) {
        return std::min(RoundToInt(float(advised) * Clamp(settings.renderScale, kLeastScale, kGreatestScale)),
                        int(most));
    };
    XrExtent2Di size{scaled(_advice.recommendedImageRectWidth, _advice.maxImageRectWidth),
                     scaled(_advice.recommendedImageRectHeight, _advice.maxImageRectHeight)};
    bool resized = size.width != _size.width || size.height != _size.height;
    if (resized) _createSwapchains(size);

    // The vendors' extras are best effort: the picture goes on without them.
    std::optional<DisplaySettings> before = std::exchange(_applied, settings);
    // New swapchains need the profile set again, even at the same level. `before` is read
    // unchecked, so the first call, which has no earlier settings, must count as a resize.
    if (_canFoveate() && (resized || settings.foveation != before->foveation)) _setFoveation(settings.foveation);
    // Having no earlier settings counts as off, so a first call without passthrough does nothing
    // here.
    if (settings.passthrough != (before && before->passthrough)) _setPassthrough(settings.passthrough);
    if (!_refreshRates.empty() && (!before || settings.refreshRate != before->refreshRate)) {
        // Of 72, 90 and 120, a wish for 100 picks 90. A tie goes to the rate listed first.
        float nearest =
            std::ranges::min(_refreshRates, {}, [&](float rate) { return std::abs(rate - settings.refreshRate); });
        ATRIUM_XR_CALL(_runtime, xrRequestDisplayRefreshRateFB)(_runtime.session, nearest);
    }
}

void Display::_createSwapchains(XrExtent2Di size) {
    _size = size;
    XrSwapchainCreateInfoFoveationFB foveation{XR_TYPE_SWAPCHAIN_CREATE_INFO_FOVEATION_FB, nullptr,
                                               XR_SWAPCHAIN_CREATE_FOVEATION_SCALED_BIN_BIT_FB};
    // `foveation` is chained by its address, so it must outlive the create calls in the loop.
    XrSwapchainCreateInfo info{.type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
                               .next = _canFoveate() ? &foveation : nullptr,
                               .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT,
                               .format = kSrgb8Alpha8,
                               .sampleCount = 1,
                               .width = uint32_t(size.width),
                               .height = uint32_t(size.height),
                               .faceCount = 1,
                               .arraySize = 1,
                               .mipCount = 1};
    for (Side side : kSides) {
        Eye& eye = _eyes[side];
        // Clearing the handle while destroying it means that a failed creation leaves none behind,
        // rather than a dead one.
        if (eye.swapchain) xrDestroySwapchain(std::exchange(eye.swapchain, {}));
        Check(xrCreateSwapchain(_runtime.session, &info, &eye.swapchain), "make a swapchain");
        eye.images =
            Enumerate("list a swapchain's images", XrSwapchainImageOpenGLESKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_ES_KHR},
                      [&](uint32_t capacity, uint32_t* count, XrSwapchainImageOpenGLESKHR* images) {
                          return xrEnumerateSwapchainImages(eye.swapchain, capacity, count,
                                                            reinterpret_cast<XrSwapchainImageBaseHeader*>(images));
                      });
    }
}

// A level of 0.5 gives step 2 and 0.75 gives 3; 1 gives 4, which is cut back to 3.
void Display::_setFoveation(float level) {
    // The app's five steps onto the runtime's four: the two highest are one.
    auto step = XrFoveationLevelFB(std::min(RoundToInt(Clamp01(level) * 4), int(XR_FOVEATION_LEVEL_HIGH_FB)));
    XrFoveationLevelProfileCreateInfoFB levels{.type = XR_TYPE_FOVEATION_LEVEL_PROFILE_CREATE_INFO_FB, .level = step};
    XrFoveationProfileCreateInfoFB info{XR_TYPE_FOVEATION_PROFILE_CREATE_INFO_FB, &levels};
    XrSwapchainStateFoveationFB state{XR_TYPE_SWAPCHAIN_STATE_FOVEATION_FB};
    // On failure the swapchains keep the foveation they had.
    if (XR_FAILED(ATRIUM_XR_CALL(_runtime, xrCreateFoveationProfileFB)(_runtime.session, &info, &state.profile)))
        return;
    for (Side side : kSides) {
        ATRIUM_XR_CALL(_runtime, xrUpdateSwapchainFB)(_eyes[side].swapchain,
                                                      reinterpret_cast<XrSwapchainStateBaseHeaderFB*>(&state));
    }
    // One profile serves both eyes, so it goes after the second update.
    ATRIUM_XR_CALL(_runtime, xrDestroyFoveationProfileFB)(state.profile);
}

void Display::_setPassthrough(bool on) {
    // The layer goes before the passthrough it was made from. Clearing both handles matters, as
    // `EndFrame` takes a set layer to mean that the room can be shown.
    if (_passthroughLayer) ATRIUM_XR_CALL(_runtime, xrDestroyPassthroughLayerFB)(std::exchange(_passthroughLayer, {}));
    if (_passthrough) ATRIUM_XR_CALL(_runtime, xrDestroyPassthroughFB)(std::exchange(_passthrough, {}));
    if (!on || !_runtime.Has(XR_FB_PASSTHROUGH_EXTENSION_NAME)) return;

    // Running from its creation, it needs no separate start call. The layer below gets the same
    // flag.
    XrPassthroughCreateInfoFB info{XR_TYPE_PASSTHROUGH_CREATE_INFO_FB, nullptr,
                                   XR_PASSTHROUGH_IS_RUNNING_AT_CREATION_BIT_FB};
    // With no layer made, `EndFrame` can still fall back to alpha blending.
    if (XR_FAILED(ATRIUM_XR_CALL(_runtime, xrCreatePassthroughFB)(_runtime.session, &info, &_passthrough))) return;
    XrPassthroughLayerCreateInfoFB layer{XR_TYPE_PASSTHROUGH_LAYER_CREATE_INFO_FB, nullptr, _passthrough, info.flags,
                                         XR_PASSTHROUGH_LAYER_PURPOSE_RECONSTRUCTION_FB};
    ATRIUM_XR_CALL(_runtime, xrCreatePassthroughLayerFB)(_runtime.session, &layer, &_passthroughLayer);
}

// Draws one eye into the next image of its swapchain, in the order OpenXR demands: acquire, wait,
// draw, release. `_head` must be set, which the caller has checked.
XrCompositionLayerProjectionView Display::_drawEye(graphics::Camera& camera, Side side) {
    const Eye& eye = _eyes[side];
    const XrView& view = _views[size_t(side)];
    XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    uint32_t image = 0;
    Check(xrAcquireSwapchainImage(eye.swapchain, &acquire, &image), "take an eye's image");
    // An acquired image may still be in use by the compositor, so it must not be drawn into before
    // this returns.
    XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
    Check(xrWaitSwapchainImage(eye.swapchain, &wait), "wait for an eye's image");

    EyeState lens = EyeOf(view);
    // Takes the eye's pose relative to the head and hangs it on the camera. With nothing turned, a
    // head at x = 0, an eye at -0.032 and a camera at 5 put the view at 4.968.
    graphics::View seen{
        camera.GetNode().WorldPose() * _head->Inverted() * lens.pose,
        graphics::View::Perspective(lens.left, lens.right, lens.down, lens.up, camera.nearClip, camera.farClip)};
    Guarded([&] { graphics::Render(camera, seen, {eye.images.at(image).image, _size.width, _size.height}); });

    XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    Check(xrReleaseSwapchainImage(eye.swapchain, &release), "hand back an eye's image");
    // Hands over the very pose and angles the picture was drawn with, from which the runtime
    // corrects for later head movement.
    return {
        XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW, nullptr, view.pose, view.fov, {eye.swapchain, {{0, 0}, _size}, 0}};
}

}  // namespace atrium::xr::openxr
