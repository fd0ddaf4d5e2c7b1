/*
 * Runs an OpenXR session as a source of tracking state and a sink for the main camera's picture.
 * Each `Poll` first works through the runtime's events, which begin and end the session, and then
 * opens a display frame; `_present` closes that frame later, in the render phase. A set `_session`
 * means the headset is running, while `hasBegun` inside it means that frames flow. OpenXR errors
 * raised along this path end in `_orStop`, which drops the whole session, so `_session` has to be
 * tested again after such work.
 */
#include "platform/xr/OpenXrHeadset.h"

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/graphics/Rendering.h"
#include "platform/xr/openxr/Display.h"
#include "platform/xr/openxr/Hands.h"

namespace atrium::xr {

using openxr::Check;

// The order of the members matters: `hands` and `display` are built from `runtime`, so it comes
// first and is destroyed last.
struct OpenXrHeadset::Session {
    openxr::Runtime runtime;
    openxr::Hands hands{runtime};
    openxr::Display display{runtime};
    XrSessionState state = XR_SESSION_STATE_IDLE;
    bool hasBegun = false;

    void Enter(XrSessionState next) {
        state = next;
        if (state == XR_SESSION_STATE_READY) {
            XrSessionBeginInfo info{XR_TYPE_SESSION_BEGIN_INFO, nullptr, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO};
            Check(xrBeginSession(runtime.session, &info), "begin the session");
            hasBegun = true;
        } else if (state == XR_SESSION_STATE_STOPPING) {
            hasBegun = false;
            Check(xrEndSession(runtime.session), "end the session");
        } else if (state == XR_SESSION_STATE_LOSS_PENDING) {
            throw openxr::RuntimeError("The headset was lost");
        }
    }
};

namespace {

/// OpenXR names no maker, but the headset's name usually does.
std::string MakerOf(std::string_view headset) {
    // The first match in this order wins: "Meta Quest 3" gives "Meta". A name that matches none
    // gives an empty string.
    for (const char* maker : {"Meta", "Oculus", "Pico", "HTC", "Lenovo"}) {
        if (ContainsIgnoringCase(headset, maker)) return maker;
    }
    return {};
}

}  // namespace

OpenXrHeadset::OpenXrHeadset() {
    _facts.displayId = "OpenXR Display";
    FillHostFacts(_facts);
    App::Current().On(Phase::Render).Add(this, &OpenXrHeadset::_present);
}

OpenXrHeadset::~OpenXrHeadset() = default;

bool OpenXrHeadset::Start() {
    if (_session) return true;
    try {
        // A constructor that throws leaves `_session` empty, so `Start` can be tried again later.
        _session = std::make_unique<Session>();
    } catch (const std::runtime_error& error) {
        Log::Info("[XR] No headset: {}", error.what());
        return false;
    }
    _facts.headsetName = _session->runtime.systemName;
    _facts.manufacturer = MakerOf(_facts.headsetName);
    _facts.hasHandTracking = _session->runtime.tracksHands;
    _session->display.Describe(_facts);
    return true;
}

void OpenXrHeadset::Stop() {
    _session.reset();
}

template <class Work>
void OpenXrHeadset::_orStop(Work work) {
    try {
        work();
    } catch (const openxr::RuntimeError& error) {
        Log::Error("[XR] The headset has stopped: {}", error.what());
        Stop();
    }
}

TrackingState OpenXrHeadset::Poll() {
    TrackingState state;
    _orStop([&] {
        if (_session) _handleEvents();
        // Asked after the events, since they may have begun, ended or dropped the session.
        if (!PacesFrames()) return;
        XrTime time = _session->display.BeginFrame();
        _session->display.Locate(state);
        _session->hands.Read(time, state);
        state.isFocused = _session->state == XR_SESSION_STATE_FOCUSED;
        // A session that is visible but not focused still counts as worn.
        state.isWorn = state.isFocused || _session->state == XR_SESSION_STATE_VISIBLE;
    });
    // Set outside the guarded work, so that the count survives a stop. `Tracking` would take a
    // fall to 0 and a later rise for a new recentring.
    state.recenterCount = _recenterCount;
    return state;
}

void OpenXrHeadset::Vibrate(Side side, float amplitude, float seconds) {
    if (PacesFrames()) _session->hands.Vibrate(side, amplitude, seconds);
}

bool OpenXrHeadset::PacesFrames() const {
    return _session && _session->hasBegun;
}

void OpenXrHeadset::_handleEvents() {
    for (;;) {
        XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
        XrResult result = xrPollEvent(_session->runtime.instance, &event);
        Check(result, "read the runtime's events");
        if (result == XR_EVENT_UNAVAILABLE) return;

        if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) throw openxr::RuntimeError("The runtime was lost");
        if (event.type == XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING) ++_recenterCount;
        if (event.type != XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) continue;
        _session->Enter(reinterpret_cast<const XrEventDataSessionStateChanged*>(&event)->state);
        if (_session->state == XR_SESSION_STATE_EXITING) {
            App::Current().Quit();
            // `Stop` destroys the session that the loop polls, so the loop must end here.
            return Stop();
        }
    }
}

void OpenXrHeadset::_present() {
    // No frame is open when `Poll` found the session not begun.
    if (!_session || !_session->display.IsInFrame()) return;
    graphics::Context();
    Guarded(graphics::RenderTargetCameras);
    _orStop([this] { _session->display.EndFrame(graphics::Camera::Main().Get(), display); });
}

}  // namespace atrium::xr
