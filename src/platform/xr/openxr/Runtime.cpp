/*
 * Connects to an OpenXR runtime and opens a session on the process's GL context. The constructor
 * goes through four steps, each building on the handles stored before it: the instance with its
 * extensions, the headset, the session and the reference spaces. `Check` turns a failed call into
 * a `RuntimeError`, and the constructor then closes what was already open. Later, `Has`,
 * `Function` and `Path` serve classes such as `Hands`.
 */
#include "platform/xr/openxr/Runtime.h"

#include <fmt/core.h>
#include <openxr/openxr_reflection.h>

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/Rendering.h"
#include "platform/xr/SimulatedHeadset.h"

namespace atrium::xr::openxr {
namespace {

// A session on an EGL context needs both, so construction fails if either is missing. Those in
// `kWelcome` are enabled where offered, and code that depends on them asks `Has` first.
constexpr const char* kNeeded[] = {XR_KHR_OPENGL_ES_ENABLE_EXTENSION_NAME, XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
constexpr const char* kWelcome[] = {XR_EXT_HAND_TRACKING_EXTENSION_NAME,
                                    XR_FB_HAND_TRACKING_AIM_EXTENSION_NAME,
                                    XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME,
                                    XR_FB_SWAPCHAIN_UPDATE_STATE_EXTENSION_NAME,
                                    XR_FB_FOVEATION_EXTENSION_NAME,
                                    XR_FB_FOVEATION_CONFIGURATION_EXTENSION_NAME,
                                    XR_FB_PASSTHROUGH_EXTENSION_NAME,
                                    kPicoControllersExtension};

// The OpenXR header applies the macro to each result it lists, which makes a chain of comparisons.
// A code that the header does not list comes out as its number.
std::string NameOf(XrResult result) {
#define ATRIUM_XR_NAME(name, value) \
    if (result == name) return #name;
    XR_LIST_ENUM_XrResult(ATRIUM_XR_NAME);
#undef ATRIUM_XR_NAME
    return std::to_string(result);
}

}  // namespace

// Only negative codes are failures, so a qualified success such as `XR_SESSION_NOT_FOCUSED` passes
// silently.
void Check(XrResult result, std::string_view what) {
    if (XR_FAILED(result)) throw RuntimeError(fmt::format("Could not {} ({})", what, NameOf(result)));
}

Pose FromXr(const XrPosef& pose) {
    const auto& [turn, place] = pose;
    // Mirrors the z axis: (1, 2, -3), three units ahead in OpenXR, becomes (1, 2, 3). The mirror
    // also reverses turns about x and y but not those about z, hence the two signs in the
    // quaternion.
    return {{place.x, place.y, -place.z}, Quat(turn.w, -turn.x, -turn.y, turn.z)};
}

Runtime::Runtime() {
    try {
        _createInstance();
        _findSystem();
        _createSession();
        _createSpaces();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handles made
        // so far are released here.
        _close();
        throw;
    }
}

PFN_xrVoidFunction Runtime::Function(const char* name) const {
    PFN_xrVoidFunction function = nullptr;
    Check(xrGetInstanceProcAddr(instance, name, &function), fmt::format("find {}", name));
    return function;
}

XrPath Runtime::Path(const std::string& text) const {
    XrPath path = XR_NULL_PATH;
    Check(xrStringToPath(instance, text.c_str(), &path), "make a path");
    return path;
}

void Runtime::_createInstance() {
    setenv("XR_LOADER_DEBUG", "none", false);  // or the loader prints a page about a missing runtime
    auto offered = Enumerate("reach an OpenXR runtime", XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES},
                             [](auto... list) { return xrEnumerateInstanceExtensionProperties(nullptr, list...); });
    std::vector<const char*> names;
    auto take = [&](const char* name) {
        bool found =
            std::ranges::any_of(offered, [&](auto& each) { return std::string_view(each.extensionName) == name; });
        if (found) names.push_back(name);
        return found;
    };
    for (const char* name : kNeeded) {
        if (!take(name)) throw RuntimeError(fmt::format("The OpenXR runtime lacks {}", name));
    }
    std::ranges::for_each(kWelcome, take);
    // Filled with what the instance is about to enable, so `Has` means enabled and not merely
    // known to this code.
    _extensions.insert(names.begin(), names.end());

    XrInstanceCreateInfo info{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                              .applicationInfo = {"Atrium", 1, "Atrium", 1, XR_MAKE_VERSION(1, 0, 0)},
                              .enabledExtensionCount = uint32_t(names.size()),
                              .enabledExtensionNames = names.data()};
    Check(xrCreateInstance(&info, &instance), "start the OpenXR runtime");
}

void Runtime::_findSystem() {
    XrSystemGetInfo info{XR_TYPE_SYSTEM_GET_INFO, nullptr, XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    Check(xrGetSystem(instance, &info, &system), "find a headset");

    XrSystemHandTrackingPropertiesEXT hands{XR_TYPE_SYSTEM_HAND_TRACKING_PROPERTIES_EXT};
    // If `hands` is not chained, it keeps its zeroes and `tracksHands` becomes false. The
    // extension alone is not enough, as the headset itself has to support hand tracking.
    XrSystemProperties properties{XR_TYPE_SYSTEM_PROPERTIES,
                                  Has(XR_EXT_HAND_TRACKING_EXTENSION_NAME) ? &hands : nullptr};
    Check(xrGetSystemProperties(instance, system, &properties), "ask the headset what it is");
    systemName = properties.systemName;
    tracksHands = hands.supportsHandTracking;
}

void Runtime::_createSession() {
    XrGraphicsRequirementsOpenGLESKHR needs{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_ES_KHR};
    // OpenXR demands this query before `xrCreateSession`, which fails without it.
    Check(ATRIUM_XR_CALL(*this, xrGetOpenGLESGraphicsRequirementsKHR)(instance, system, &needs), "agree on OpenGL ES");

    const graphics::ContextInfo& gl = graphics::Context();
    XrGraphicsBindingEGLMNDX binding{.type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX,
                                     .getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(gl.getProcAddress),
                                     .display = gl.display,
                                     .config = gl.config,
                                     .context = gl.context};
    XrSessionCreateInfo info{.type = XR_TYPE_SESSION_CREATE_INFO, .next = &binding, .systemId = system};
    Check(xrCreateSession(instance, &info, &session), "open a session");
}

void Runtime::_createSpaces() {
    auto create = [this](XrReferenceSpaceType type, float height) {
        XrReferenceSpaceCreateInfo info{XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type, kIdentity};
        // Moves the origin along y. The stage already has it on the floor and passes 0; the local
        // space starts at the head, so a negative eye height lowers it to about the floor.
        info.poseInReferenceSpace.position.y = height;
        XrSpace space = XR_NULL_HANDLE;
        Check(xrCreateReferenceSpace(session, &info, &space), "make a reference space");
        return space;
    };
    auto types = Enumerate("list the reference spaces", XrReferenceSpaceType{},
                           [this](auto... list) { return xrEnumerateReferenceSpaces(session, list...); });
    // A device that knows no floor has its origin where the head began.
    playArea = std::ranges::count(types, XR_REFERENCE_SPACE_TYPE_STAGE) > 0
                   ? create(XR_REFERENCE_SPACE_TYPE_STAGE, 0)
                   : create(XR_REFERENCE_SPACE_TYPE_LOCAL, -SimulatedHeadset::kEyeHeight);
    head = create(XR_REFERENCE_SPACE_TYPE_VIEW, 0);
}

void Runtime::_close() {
    // Null handles are skipped, because this also runs after a construction that stopped halfway.
    // The session goes before the instance it belongs to.
    if (session) xrDestroySession(session);
    if (instance) xrDestroyInstance(instance);
}

}  // namespace atrium::xr::openxr
