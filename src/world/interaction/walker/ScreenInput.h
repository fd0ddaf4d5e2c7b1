#pragma once

#include "platform/base/Event.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/point/Teleporter.h"

namespace atrium::interaction {

/// The names of the axes and buttons of the flat screen's three kinds of input: mouse and keys, and two game pads.
class ScreenInputManager : public scene::Component {
public:
    /// Each name is an axis or a button of the input's table; empty where the profile has none.
    struct InputAxisObject {
        std::string Name;
        bool IsGamePad = false;
        std::string MoveX, MoveY, LookX, LookY, CrossX, CrossY, LeftTrigger, RightTrigger;
        std::string ButtonL1, ButtonR1, ButtonA, ButtonB, ButtonX, ButtonY, ButtonOptions, ButtonMenu;
        std::string ButtonUp, ButtonDown, ButtonLeft, ButtonRight;

        /// By the kind and the sticks and triggers alone.
        bool operator==(const InputAxisObject& other) const;
    };

    static constexpr const char *DS4String = "ds4", *PS4String = "ps4", *DualString = "dual", *PSString = "playstation",
                                *XBOXString = "xbox";

    static Ref<ScreenInputManager>& Instance() { return Slot<Ref<ScreenInputManager>>(); }
    static const InputAxisObject& Mouse();
    static const InputAxisObject& Xbox();
    static const InputAxisObject& PS4();

    const InputAxisObject& CurrentInput() const { return _currentInput; }

private:
    void OnCreate() override { Instance() = this; }

    InputAxisObject _currentInput = Mouse();
    /// Nothing chooses another profile yet: no override, and no names of pads seen.
    [[maybe_unused]] bool _hasOverride = false;
    std::vector<std::string> _inputs;
};

/// The settings by which a spectator's taps and clicks on the screen are told apart.
class TouchClickInputManager : public scene::Component {
public:
    struct TouchClick {
        float Time = 0;
        Vec2 Position;
        int TapCount = 1;
    };
    using Callback = Event<const TouchClick&>;
    struct Callbacks {
        Callback OnTap, OnSingleTap, OnDoubleTap, OnClick, OnSingleClick, OnDoubleClick;
    };
    static Callbacks& Events() { return Slot<Callbacks>(); }

    float maxClickDistance = 0.1f;
    float doublePressTimeMax = 0.4f, doublePressTimeMin = 0.05f;
    std::vector<TouchClick> existingTouchClicks;
    Vec2 aspectRatioMultiplier{1, 1};

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(maxClickDistance, doublePressTimeMax, doublePressTimeMin, aspectRatioMultiplier);
    }

private:
    Ref<graphics::Camera> _currentCam;
};

/// The settings by which a spectator is teleported to a point that was tapped.
class TouchClickTeleport : public scene::Component {
public:
    float validSlopeAngle = 45;
    float maxTeleportDistance = 50;
    scene::LayerMask layerMask = scene::kAllLayers;
    float teleportOffset = 0;
    bool spawnDebugCubes = false;
    Ref<toolkit::Teleporter> basicTeleport;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(validSlopeAngle, maxTeleportDistance, layerMask, teleportOffset, spawnDebugCubes, basicTeleport);
    }

private:
    Ref<graphics::Camera> _currentCam;
};

}  // namespace atrium::interaction
