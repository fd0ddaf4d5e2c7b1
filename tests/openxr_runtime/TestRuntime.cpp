/*
 * Plays an OpenXR runtime inside the test process. The loader negotiates for
 * `GetInstanceProcAddr`, whose table leads it to the functions here. `script` holds what a test
 * sets and what the runtime has seen, while `own` holds the bookkeeping of the current instance.
 * Calls are expected in OpenXR's order: graphics requirements, session, begin, and then wait,
 * begin and end for each frame; a breach is noted in `script.faults`. Swapchains are real OpenGL
 * ES textures, which `EndFrame` reads back so that a test can look at the pictures.
 */
#include "tests/openxr_runtime/TestRuntime.h"

// clang-format off
#define EGL_NO_X11
#define XR_USE_PLATFORM_EGL
#define XR_USE_GRAPHICS_API_OPENGL_ES
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <openxr/openxr_platform.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

// Looks the function up anew at each use, through the pointer that `CreateSession` stores, so it
// needs a session first and a current context on the calling thread.
#define GL(name, type) reinterpret_cast<type>(own.glFunction(#name))

namespace atrium::test {
namespace {

// In nanoseconds, cut to a whole number: 13,888,888. Predicted times are exact multiples of it,
// which lets `EndFrame` compare them for equality.
constexpr XrTime kFramePeriod = 1'000'000'000 / 72;
// Position and orientation, each both valid and tracked. The bits are laid out alike for spaces
// and for views, so `LocateViews` uses them too.
constexpr XrSpaceLocationFlags kTracked = 0b1111;
constexpr XrResult kOk = XR_SUCCESS;

// A swapchain has a single image, so its index is always 0 and one flag is enough to follow it.
struct Swapchain {
    GLuint texture = 0;
    int width = 0, height = 0;
    bool isAcquired = false;
};

/// What lasts as long as an instance.
struct {
    uintptr_t lastHandle = 0;
    // An `XrPath` is a position in this list plus one, because 0 is OpenXR's null path.
    std::vector<std::string> paths;
    // One action may have several bindings, such as the same button on both hands.
    std::multimap<XrAction, std::string> bindings;
    // These point into `script`, so a pose that a test changes shows at the next locating.
    std::map<XrSpace, const XrPosef*> spaces;
    std::map<XrSwapchain, Swapchain> swapchains;
    PFNEGLGETPROCADDRESSPROC glFunction = nullptr;
    XrSession session{};
    bool knowsRequirements = false, isRunning = false, hasWaited = false, isInFrame = false;
} own;
// Unlike `own`, this is not reset by a new instance: what a test sets beforehand holds, and what
// was seen adds up.
TestRuntime script;

template <class Handle>
XrResult Make(Handle* handle) {
    *handle = reinterpret_cast<Handle>(++own.lastHandle);
    return kOk;
}

// Notes a fault and turns it into an error code. Callers often pass a `std::exchange`, so the
// state may move on even when the check fails.
XrResult Expect(bool holds, const char* fault) {
    if (!holds) script.faults.emplace_back(fault);
    return holds ? kOk : XR_ERROR_CALL_ORDER_INVALID;
}

// OpenXR's way of listing in two calls: a capacity of 0 only asks for the count. With two items
// and a capacity of 1, the count is 2, nothing is copied and the call fails.
template <class T>
XrResult List(const std::vector<T>& items, uint32_t capacity, uint32_t* count, T* result) {
    *count = items.size();
    if (capacity > 0 && capacity < items.size()) return XR_ERROR_SIZE_INSUFFICIENT;
    if (capacity > 0) std::ranges::copy(items, result);
    return kOk;
}

// The null path makes the position wrap around, and `at` throws.
const std::string& TextOf(XrPath path) {
    return own.paths.at(path - 1);
}

// Finds the action's binding on the asked hand by its prefix: "/user/hand/right" matches
// "/user/hand/right/input/thumbstick", and with the part "/x" the input ".../thumbstick/x" is
// read. An input that the test never set reads as 0, as does an action without a binding on that
// hand.
float ValueOf(const XrActionStateGetInfo* info, const char* part = "") {
    for (auto [binding, end] = own.bindings.equal_range(info->action); binding != end; ++binding) {
        if (binding->second.starts_with(TextOf(info->subactionPath))) return script.inputs[binding->second + part];
    }
    return 0;
}

// The instance.

XrResult EnumerateInstanceExtensionProperties(const char*, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* result) {
    std::vector<const char*> names{"XR_KHR_opengl_es_enable", "XR_MNDX_egl_enable", "XR_MND_headless"};
    if (script.offersExtras) {
        names.insert(names.end(), {"XR_EXT_hand_tracking", "XR_FB_display_refresh_rate", "XR_FB_swapchain_update_state",
                                   "XR_FB_foveation", "XR_FB_foveation_configuration", "XR_FB_passthrough",
                                   "XR_BD_controller_interaction"});
    }
    std::vector<XrExtensionProperties> extensions(names.size(), {XR_TYPE_EXTENSION_PROPERTIES, nullptr, "", 1});
    for (size_t i = 0; i < names.size(); ++i) std::strcpy(extensions[i].extensionName, names[i]);
    return List(extensions, capacity, count, result);
}

XrResult CreateInstance(const XrInstanceCreateInfo*, XrInstance* instance) {
    // Forgets all but the handle counter, so that handles of an earlier instance are not given out
    // again.
    own = {.lastHandle = own.lastHandle};
    return Make(instance);
}

XrResult GetSystem(XrInstance, const XrSystemGetInfo*, XrSystemId* system) {
    *system = 1;
    return kOk;
}

XrResult GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* properties) {
    std::strcpy(properties->systemName, "Test Headset");
    // Whatever is chained here is taken to be the hand tracking properties. Support is reported
    // even if `script.tracksHands` is false; that flag only decides whether the located joints are
    // active.
    if (auto* hands = static_cast<XrSystemHandTrackingPropertiesEXT*>(properties->next))
        hands->supportsHandTracking = true;
    return kOk;
}

XrResult StringToPath(XrInstance, const char* text, XrPath* path) {
    // Each text is stored once, so equal texts give equal paths; the first one gets 1.
    if (std::ranges::count(own.paths, text) == 0) own.paths.emplace_back(text);
    *path = std::ranges::find(own.paths, text) - own.paths.begin() + 1;
    return kOk;
}

XrResult PollEvent(XrInstance, XrEventDataBuffer* buffer) {
    // Recentering is reported once per request, and ahead of any waiting session states.
    if (std::exchange(script.recenters, false)) {
        // The event is built in place at the start of the caller's buffer; fields not named here
        // become zero.
        new (buffer) XrEventDataReferenceSpaceChangePending{XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING, nullptr,
                                                            own.session};
        return kOk;
    }
    // Each call hands out one state, in order, until none is left.
    if (script.states.empty()) return XR_EVENT_UNAVAILABLE;
    new (buffer) XrEventDataSessionStateChanged{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr, own.session,
                                                script.states.front()};
    script.states.pop_front();
    return kOk;
}

// The session.

XrResult GetOpenGLESGraphicsRequirementsKHR(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLESKHR*) {
    own.knowsRequirements = true;
    return kOk;
}

XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
    // The binding is read from `script`, not from `info`, so it must be set before the session is
    // made.
    own.glFunction = static_cast<const XrGraphicsBindingEGLMNDX*>(script.graphicsBinding)->getProcAddress;
    // Replaces any states left over from an earlier session. The application is expected to begin
    // the session at `READY`, and `BeginSession` queues the rest.
    script.states = {XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY};
    ++script.sessions;
    Make(session);
    own.session = *session;
    // The handle is filled in even when this check fails.
    return Expect(own.knowsRequirements, "a session before the graphics requirements");
}

XrResult BeginSession(XrSession, const XrSessionBeginInfo*) {
    script.states = {XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED};
    return Expect(!std::exchange(own.isRunning, true), "a session begun twice");
}

XrResult EndSession(XrSession) {
    // No state is queued here, so any that should follow the end must come from the test.
    return Expect(std::exchange(own.isRunning, false), "a session ended twice");
}

XrResult EnumerateReferenceSpaces(XrSession, uint32_t capacity, uint32_t* count, XrReferenceSpaceType* result) {
    return List({XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL, XR_REFERENCE_SPACE_TYPE_STAGE}, capacity,
                count, result);
}

XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
    Make(space);
    // Other reference spaces get a handle but no pose. They can serve as the base in
    // `LocateSpace`, which ignores it, but locating one of them throws.
    if (info->referenceSpaceType == XR_REFERENCE_SPACE_TYPE_VIEW) own.spaces[*space] = &script.head;
    return kOk;
}

XrResult LocateSpace(XrSpace space, XrSpace, XrTime, XrSpaceLocation* location) {
    location->locationFlags = kTracked;
    location->pose = *own.spaces.at(space);
    return kOk;
}

// Controllers and hands.

XrResult SuggestInteractionProfileBindings(XrInstance, const XrInteractionProfileSuggestedBinding* suggestion) {
    const std::string& profile = TextOf(suggestion->interactionProfile);
    // One profile is refused, as by a runtime that does not know it, and is not noted in
    // `script.profiles`.
    if (profile.ends_with("pico_neo3_controller")) return XR_ERROR_PATH_UNSUPPORTED;
    script.profiles.insert(profile);
    // Every other profile is accepted, but only Touch bindings are kept, since `script.inputs` is
    // keyed by their paths. Keeping more would let `ValueOf` pick a path that the test never set.
    for (uint32_t i = 0; i < suggestion->countSuggestedBindings && profile.ends_with("touch_controller"); ++i) {
        own.bindings.emplace(suggestion->suggestedBindings[i].action, TextOf(suggestion->suggestedBindings[i].binding));
    }
    return kOk;
}

XrResult CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space) {
    Make(space);
    // The comparison is the index: 1 for the right hand, 0 for anything else.
    own.spaces[*space] = &script.controllers[TextOf(info->subactionPath).ends_with("right")];
    return kOk;
}

// Serves all four state calls. A pose has no value to fill in, and a vector reads its two axes as
// separate inputs. For a boolean the number is cut to an integer, so a test must set 1 for a
// press; 0.5 would read as false.
template <class State>
XrResult GetActionState(XrSession, const XrActionStateGetInfo* info, State* state) {
    state->isActive = true;
    if constexpr (std::is_same_v<State, XrActionStateVector2f>) {
        state->currentState = {ValueOf(info, "/x"), ValueOf(info, "/y")};
    } else if constexpr (!std::is_same_v<State, XrActionStatePose>) {
        state->currentState = ValueOf(info);
    }
    return kOk;
}

XrResult ApplyHapticFeedback(XrSession, const XrHapticActionInfo* info, const XrHapticBaseHeader* vibration) {
    // Only the hand and the strength are kept, not the duration or the frequency.
    script.vibrations.emplace_back(TextOf(info->subactionPath),
                                   reinterpret_cast<const XrHapticVibration*>(vibration)->amplitude);
    return kOk;
}

/// All joints lie at one point, as if every finger pinched.
XrResult LocateHandJointsEXT(XrHandTrackerEXT, const XrHandJointsLocateInfoEXT*, XrHandJointLocationsEXT* locations) {
    locations->isActive = script.tracksHands;
    // Both hands get the right controller's pose, with a radius of one centimeter per joint. The
    // array and its length are the caller's, and it is filled even while the hands are inactive.
    std::fill_n(locations->jointLocations, locations->jointCount,
                XrHandJointLocationEXT{kTracked, script.controllers[1], 0.01f});
    return kOk;
}

// Frames.

XrResult EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity,
                                         uint32_t* count, XrViewConfigurationView* result) {
    constexpr uint32_t kSize = TestRuntime::kEyeSize;
    // Recommends 96 by 96 pixels for each eye and allows up to 384 by 384, with one sample.
    XrViewConfigurationView view{XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, kSize, 4 * kSize, kSize, 4 * kSize, 1, 1};
    return List({view, view}, capacity, count, result);
}

XrResult EnumerateEnvironmentBlendModes(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity,
                                        uint32_t* count, XrEnvironmentBlendMode* result) {
    return List({XR_ENVIRONMENT_BLEND_MODE_OPAQUE}, capacity, count, result);
}

XrResult EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* result) {
    return List<int64_t>({GL_RGBA8, GL_SRGB8_ALPHA8}, capacity, count, result);
}

// Needs the application's context to be current, and leaves the new texture bound to
// `GL_TEXTURE_2D`. The storage has one level, in the format that the application chose.
XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* handle) {
    Make(handle);
    Swapchain& swapchain = own.swapchains[*handle] = {0, int(info->width), int(info->height)};
    GL(glGenTextures, PFNGLGENTEXTURESPROC)(1, &swapchain.texture);
    GL(glBindTexture, PFNGLBINDTEXTUREPROC)(GL_TEXTURE_2D, swapchain.texture);
    GL(glTexStorage2D, PFNGLTEXSTORAGE2DPROC)(GL_TEXTURE_2D, 1, info->format, swapchain.width, swapchain.height);
    return kOk;
}

XrResult EnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* result) {
    XrSwapchainImageOpenGLESKHR image{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_ES_KHR, nullptr,
                                      own.swapchains.at(swapchain).texture};
    return List({image}, capacity, count, reinterpret_cast<XrSwapchainImageOpenGLESKHR*>(result));
}

XrResult AcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*, uint32_t* index) {
    *index = 0;
    // The flag is set either way; a second acquisition without a release between them is a fault.
    return Expect(!std::exchange(own.swapchains.at(swapchain).isAcquired, true), "an image acquired twice");
}

XrResult ReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
    return Expect(std::exchange(own.swapchains.at(swapchain).isAcquired, false), "an image released twice");
}

XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* state) {
    // `frames` counts the frames already ended, so the first one is predicted for 13,888,888, one
    // period after zero.
    state->predictedDisplayTime = (script.frames + 1) * kFramePeriod;
    state->predictedDisplayPeriod = kFramePeriod;
    state->shouldRender = true;
    // While the session is not running, the right side is not evaluated, and the wait does not
    // count for `BeginFrame`.
    return Expect(own.isRunning && !std::exchange(own.hasWaited, true), "a wait out of turn");
}

XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) {
    // Uses up the wait. Without one, the frame does not count as begun, so the `EndFrame` after it
    // is a fault as well.
    return Expect(std::exchange(own.hasWaited, false) && !std::exchange(own.isInFrame, true),
                  "a frame begun out of turn");
}

XrResult LocateViews(XrSession, const XrViewLocateInfo*, XrViewState* state, uint32_t capacity, uint32_t* count,
                     XrView* result) {
    state->viewStateFlags = kTracked;
    std::vector<XrView> views(2, {XR_TYPE_VIEW, nullptr, script.head, {-0.7f, 0.7f, 0.7f, -0.7f}});
    // The eyes lie 3.2 centimeters to either side of the head, 6.4 apart. Each sees 0.7 radians,
    // about 40 degrees, in every direction.
    views[0].pose.position.x -= 0.032f;
    views[1].pose.position.x += 0.032f;
    return List(views, capacity, count, result);
}

// Reads the texture through a framebuffer of its own, as OpenGL ES cannot read a texture directly.
// Rows run from the bottom up, and a picture of 96 by 96 takes 36,864 bytes. Deleting the
// framebuffer while it is bound sets the read binding back to 0.
std::vector<uint8_t> ReadPixels(const Swapchain& swapchain) {
    std::vector<uint8_t> pixels(size_t(swapchain.width) * swapchain.height * 4);
    GLuint framebuffer = 0;
    GL(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)(1, &framebuffer);
    GL(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)(GL_READ_FRAMEBUFFER, framebuffer);
    GL(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                                              swapchain.texture, 0);
    GL(glReadPixels, PFNGLREADPIXELSPROC)(0, 0, swapchain.width, swapchain.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                          pixels.data());
    GL(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)(1, &framebuffer);
    return pixels;
}

XrResult EndFrame(XrSession, const XrFrameEndInfo* info) {
    // The count goes up before the comparison, so it yields the same time that `WaitFrame`
    // predicted from `frames + 1`. This check and the one on the images only note faults; the
    // result tells only whether a frame was open.
    Expect(info->displayTime == ++script.frames * kFramePeriod, "a frame at a time that was not predicted");
    for (uint32_t layer = 0; layer < info->layerCount; ++layer) {
        // Other layers, such as passthrough, have no views to read.
        if (info->layers[layer]->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION) continue;
        for (int eye : {0, 1}) {
            const auto& view = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[layer])->views[eye];
            const Swapchain& swapchain = own.swapchains.at(view.subImage.swapchain);
            Expect(!swapchain.isAcquired, "an image shown before its release");
            // With several projection layers the last one stays; with none, the pictures of an
            // earlier frame do.
            script.eyes[eye] = ReadPixels(swapchain);
        }
    }
    return Expect(std::exchange(own.isInFrame, false), "a frame ended out of turn");
}

XrResult EnumerateDisplayRefreshRatesFB(XrSession, uint32_t capacity, uint32_t* count, float* result) {
    return List({72.f, 90.f}, capacity, count, result);
}

XrResult RequestDisplayRefreshRateFB(XrSession, float rate) {
    // Only noted: the predicted times keep to 72 frames a second.
    script.refreshRate = rate;
    return kOk;
}

XrResult CreateFoveationProfileFB(XrSession, const XrFoveationProfileCreateInfoFB* info,
                                  XrFoveationProfileFB* profile) {
    // Relies on the level being chained first. It is noted when the profile is made, not when a
    // swapchain takes it on.
    script.foveation = static_cast<const XrFoveationLevelProfileCreateInfoFB*>(info->next)->level;
    return Make(profile);
}

// The table of calls.

/// For a function type: a call that only succeeds, and one that only makes a handle.
template <class Function>
struct Plain;
template <class... Args>
struct Plain<XrResult (*)(Args...)> {
    static XrResult Succeed(Args...) { return kOk; }
    // Functions that create something take the place for the handle as their last parameter, so
    // the last argument is the one to fill in.
    static XrResult Create(Args... args) { return Make(std::get<sizeof...(Args) - 1>(std::tuple(args...))); }
};

// Naming the function's exact type first is what selects the right instance of the
// `GetActionState` template; only then is the type erased for the table.
#define AS(name, function) {"xr" #name, reinterpret_cast<PFN_xrVoidFunction>(PFN_xr##name(function))}
#define OWN(name) AS(name, name)
#define SUCCEEDS(name) AS(name, Plain<PFN_xr##name>::Succeed)
#define CREATES(name) AS(name, Plain<PFN_xr##name>::Create)

// Finds extension functions whether or not `script.offersExtras` is set. An unknown name gives a
// null pointer and an error.
XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    // clang-format off
    static const std::map<std::string_view, PFN_xrVoidFunction> kFunctions{
        OWN(GetInstanceProcAddr), OWN(EnumerateInstanceExtensionProperties), OWN(CreateInstance), OWN(GetSystem),
        OWN(GetSystemProperties), OWN(StringToPath), OWN(PollEvent), OWN(GetOpenGLESGraphicsRequirementsKHR),
        OWN(CreateSession), OWN(BeginSession), OWN(EndSession), OWN(EnumerateReferenceSpaces),
        OWN(CreateReferenceSpace), OWN(LocateSpace), OWN(SuggestInteractionProfileBindings), OWN(CreateActionSpace),
        OWN(ApplyHapticFeedback), OWN(LocateHandJointsEXT), OWN(EnumerateViewConfigurationViews),
        OWN(EnumerateEnvironmentBlendModes), OWN(EnumerateSwapchainFormats), OWN(CreateSwapchain),
        OWN(EnumerateSwapchainImages), OWN(AcquireSwapchainImage), OWN(ReleaseSwapchainImage), OWN(WaitFrame),
        OWN(BeginFrame), OWN(LocateViews), OWN(EndFrame), OWN(EnumerateDisplayRefreshRatesFB),
        OWN(RequestDisplayRefreshRateFB), OWN(CreateFoveationProfileFB),
        AS(GetActionStateBoolean, GetActionState), AS(GetActionStateFloat, GetActionState),
        AS(GetActionStateVector2f, GetActionState), AS(GetActionStatePose, GetActionState),
        CREATES(CreateActionSet), CREATES(CreateAction), CREATES(CreateHandTrackerEXT), CREATES(CreatePassthroughFB),
        CREATES(CreatePassthroughLayerFB),
        SUCCEEDS(DestroyInstance), SUCCEEDS(DestroySession), SUCCEEDS(DestroySwapchain), SUCCEEDS(WaitSwapchainImage),
        SUCCEEDS(AttachSessionActionSets), SUCCEEDS(SyncActions), SUCCEEDS(StopHapticFeedback),
        SUCCEEDS(UpdateSwapchainFB), SUCCEEDS(DestroyFoveationProfileFB), SUCCEEDS(DestroyPassthroughFB),
        SUCCEEDS(DestroyPassthroughLayerFB),
    };
    // clang-format on
    auto found = kFunctions.find(name);
    *function = found == kFunctions.end() ? nullptr : found->second;
    return *function ? kOk : XR_ERROR_FUNCTION_UNSUPPORTED;
}

}  // namespace

const PFN_xrEnumerateSwapchainImages TestRuntime::kListImages = EnumerateSwapchainImages;

TestRuntime& TestRuntime::Get() {
    return script;
}

/// What the loader asks of a runtime; its header for that is not installed.
struct RuntimeRequest {
    // The loader passes its own structure, so the order and types of these fields must match it:
    // the values are written by position.
    uint32_t type, version;
    size_t size;
    uint32_t interfaceVersion;
    XrVersion apiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

// The loader looks this entry point up by name, hence the C linkage. Its own range of versions, in
// the first argument, is not examined.
extern "C" XrResult xrNegotiateLoaderRuntimeInterface(const void*, RuntimeRequest* request) {
    request->interfaceVersion = 1;
    request->apiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = GetInstanceProcAddr;
    return kOk;
}

}  // namespace atrium::test
