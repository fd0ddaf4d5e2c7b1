#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Puts the user at its node.
class CameraRigSpawnPoint : public scene::Component {
public:
    enum class Timing { Awake, OnEnable, Start, Manual };

    /// Aids for whoever lays out a location; they go before the first frame.
    Ref<scene::Node> boundary, player;
    Timing initTime = Timing::Start;
    /// The head lands on the point, rather than the play area's centre.
    bool compensateOffset = true;

    /// The one way to put the user somewhere. With `compensateOffset`, only the yaw of `rotation` counts.
    static void SpawnToLocation(Vec3 position, Vec3 rotation, bool compensateOffset);
    /// After each such placing.
    static Event<>& OnSpawned();
    /// As soon as there is a rig.
    void Spawn() { _spawn(); }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(boundary, player, initTime, compensateOffset, _gizmoColor);
    }

private:
    void OnEnable() override;
    void OnStart() override;
    Task<> _start();
    Task<> _spawn();

    /// Of the point where a location is laid out; the app draws nothing.
    Color _gizmoColor{1, 0.92f, 0.02f, 0.48f};
};

}  // namespace atrium::interaction
