#pragma once

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/xr/TrackingState.h"

namespace atrium::interaction {

/// One polled view of the two controllers and the two bare hands. Every question names inputs and devices by masks,
/// and only a connected, tracked device answers. An `XRInputManager` advances it once a frame.
class XRInput {
public:
    // clang-format off
    enum class Controller { None, LController, RController, BothControllers, LHand = 16, RHand = 32, BothHands = 48,
                            Active = 256, All = -1 };
    enum class Hand { None, LHand, RHand, BothHands, Active = 256, All = -1 };
    enum class Button : uint32_t {
        None = 0, One = 1, Two = 2, Three = 4, Four = 8, DpadUp = 16, DpadDown = 32, DpadLeft = 64, DpadRight = 128,
        Start = 256, Back = 512, Touchpad = 1024, Shoulder = 4096, IndexTrigger = 8192, HandTrigger = 16384,
        Thumbstick = 32768, ThumbstickUp = 1 << 16, ThumbstickDown = 1 << 17, ThumbstickLeft = 1 << 18,
        ThumbstickRight = 1 << 19, Up = 1 << 28, Down = 1 << 29, Left = 1 << 30, Right = 1u << 31, Any = ~0u };
    enum class Touch : uint32_t { None = 0, One = 1, Two = 2, Three = 4, Four = 8, Touchpad = 1024, ThumbRest = 4096,
                                  IndexTrigger = 8192, HandTrigger = 16384, Thumbstick = 32768, Any = ~0u };
    enum class NearTouch { None, IndexTrigger, ThumbButtons, Any = -1 };
    enum class Axis1D { None, IndexTrigger, HandTrigger, IndexTriggerCurl = 16, IndexTriggerSlide = 32,
                        ThumbRestForce = 64, Any = -1 };
    enum class Axis2D { None, Thumbstick, Touchpad = 4, Any = -1 };
    /// Its value is the mask over `Pinches`: `Ring` asks for either pinch, and `Thumb` for none.
    enum class HandFinger { Invalid = -1, Thumb, Index, Middle, Ring, Pinky, Max = 4 };
    enum class HandFingerFlags { None, Thumb, Index, Middle = 4, Ring = 8, Pinky = 16, All = 31 };
    // clang-format on

    static constexpr float AXIS_BUTTON_THRESHOLD = 0.5f, AXIS_TOUCH_THRESHOLD = 0.05f;
    /// Declared beside the two above; nothing reads them.
    static constexpr float AXIS_TOUCH_DEADZONE_THRESHOLD = 0.01f, AXIS_DEADZONE_THRESHOLD = 0.2f;

    /// `ConnectedControllers`, `NearTouches` and `Touchpad` are never filled.
    struct ControllerState {
        bool IsConnected = false, IsTracked = false;
        uint32_t ConnectedControllers = 0;
        uint32_t Buttons = 0, Touches = 0, NearTouches = 0;
        float IndexTrigger = 0, IndexTriggerCurl = 0, HandTrigger = 0;
        Vec2 Thumbstick, Touchpad;
        uint8_t BatteryPercentRemaining = 0;
    };
    /// A hand answers only by its pinches; the fields that a controller also has stay empty.
    struct HandState {
        bool IsConnected = false, IsTracked = false;
        uint32_t ConnectedHands = 0;
        bool IsPinching = false;
        /// 1 for the index finger, 2 for the middle finger.
        uint32_t Pinches = 0;
        uint32_t Buttons = 0, Touches = 0, NearTouches = 0;
        float IndexTrigger = 0, HandTrigger = 0;
        Vec2 Thumbstick, Touchpad;
        uint8_t BatteryPercentRemaining = 0;
    };
    template <class State>
    struct Device {
        State previousState, currentState;
    };

    /// A controller's backend, asked once a frame for a new snapshot. This plain one is the fallback, used where there
    /// is no headset at all: it never changes state and ignores haptics.
    class ControllerBase : public Device<ControllerState> {
    public:
        explicit ControllerBase(Controller controller) : controllerType(controller) {}
        virtual ~ControllerBase() = default;

        virtual void UpdateState() {}
        virtual void SendHapticsPulse(float amplitude, float duration = 0.1f, float frequency = 0) {}
        virtual void CancelHapticsPulse() {}

        /// `LController` or `RController`.
        Controller controllerType;
    };
    class ControllerOpenXR;
    class ControllerXR;

    /// A hand's backend. This plain one waits for the hand tracking to run, and then reports nothing.
    class HandBase : public Device<HandState> {
    public:
        explicit HandBase(Hand hand);
        virtual ~HandBase() = default;

        virtual void UpdateState();

        /// `LHand` or `RHand`.
        Hand handType;
        /// The headset's hand tracking was seen running.
        bool initialized = false;

    protected:
        static bool TrackingRuns();
        xr::Side Side() const { return handType == Hand::LHand ? xr::Side::Left : xr::Side::Right; }
    };
    class HandMeta;
    class HandVisionOS;

    static const Device<ControllerState>& ControllerOn(xr::Side side);
    static const Device<HandState>& HandOn(xr::Side side);
    /// The fallback's until a headset is found.
    static ControllerBase& LeftController();
    static ControllerBase& RightController();
    /// Only once a headset is found.
    static HandBase* LeftHand();
    static HandBase* RightHand();
    static Controller MaskOf(xr::Side side) {
        return side == xr::Side::Left ? Controller::LController : Controller::RController;
    }

    static void Update();
    /// The grip of a hand whose wrist is at `device`.
    static Pose GripOf(xr::Side side, const Pose& device);

    static bool Get(Button mask, Controller controllers);
    static bool Get(Touch mask, Controller controllers);
    /// Only the index trigger is reported. Of two controllers, the right one answers.
    static float Get(Axis1D mask, Controller controllers);
    static Vec2 Get(Axis2D mask, Controller controllers);
    static bool Get(HandFinger mask, Hand hands);
    /// False when any of the devices held it already; and, going up, when any still does.
    static bool GetButtonDown(Button mask, Controller controllers);
    static bool GetButtonUp(Button mask, Controller controllers);
    static bool GetButtonTouchDown(Touch mask, Controller controllers);
    static bool GetButtonTouchUp(Touch mask, Controller controllers);
    static bool GetPinchStart(HandFinger mask, Hand hands);

    static void SendHapticsPulse(float amplitude, Controller controllers, float duration = 0.1f);
    static void CancelHapticsPulse(Controller controllers);
    /// The game time before which pulses are dropped.
    static double& SuppressHapticsUntil();
};

ATRIUM_ENUM_NAMES(XRInput::Controller, None, LController, RController, BothControllers, LHand, RHand, BothHands, Active,
                  All)
ATRIUM_ENUM_NAMES(XRInput::Button, None, One, Two, Three, Four, Start, Back, Touchpad, Shoulder, IndexTrigger,
                  HandTrigger, Thumbstick, ThumbstickUp, ThumbstickDown, ThumbstickLeft, ThumbstickRight, Any)

class XRInputManager : public scene::Component {
    void OnUpdate() override { XRInput::Update(); }
    int Order() const override { return -1000; }
};

}  // namespace atrium::interaction
