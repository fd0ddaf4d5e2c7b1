#pragma once

#include "world/interaction/input/XRInput.h"

namespace atrium::interaction {

// Components that turn what the user does into events for a scene.

/// Says whether the user sits: at its start, and at every change.
class SeatedAction : public scene::Component {
public:
    Event<bool> onSeatedChanged, onSeatedChangedCallback;

    void HandleToolGroupDestroyed() { GetNode().Destroy(); }

private:
    void OnStart() override;
    void _announce(bool seated);
};

/// Flips when controller buttons are held together for a time, or pressed in turn.
class OculusHotkey : public scene::Component {
public:
    enum class Type { ByTime, BySequence };

    Type activationType = Type::ByTime;
    std::vector<XRInput::Button> buttons;
    float pressTime = 3;
    bool isActive = false;

    Event<bool> OnPressed, OnPressedCallback;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(activationType, buttons, pressTime, isActive); }

private:
    void OnUpdate() override;
    void _activate();

    size_t _sequenceIndex = 0;
    bool _isValidPress = false;
};

class ObjectGazeDetect : public scene::Component {
public:
    /// A look counts only while the node's up faces the user.
    bool useFacingAngle = true;
    float sightAngle = 15;

    Event<> onStartGaze, onStopGaze, onStartGazeCallback, onStopGazeCallback;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(useFacingAngle, sightAngle); }

private:
    void OnUpdate() override;
    void _announce(bool looking);

    /// Unknown until there is a camera.
    std::optional<bool> _isVisible;
};

}  // namespace atrium::interaction
