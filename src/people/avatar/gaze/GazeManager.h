#pragma once

#include <optional>
#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::avatar {

/// The value is the type's weight in the score.
enum class GazeTargetType { Environment = 10, Interactable = 50, AvatarHands = 100, AvatarEyes = 200 };

class GazeTarget;

struct GazeResult {
    int Index = 0;
    float Priority = 0;
};

/// Flags the targets that moved since the last pass.
struct MovementDetectionJob {
    std::span<const Vec3> Positions, LastPositions;
    float MovementThreshold = 0.01f;
    std::span<uint8_t> IsMoving;
    void Execute(int i) const;
};

/// Scores each target by its type, weight, motion, distance and angle from the viewer's forward.
struct PriorityCalculationJob {
    std::span<const Vec3> Positions;
    std::span<const int> Types;
    std::span<const float> Weights;
    std::span<const uint8_t> IsMoving;
    float MovementMultiplier = 1.2f;
    Vec3 ObserverPosition, ObserverForward;
    float ViewCosineThreshold = 0, MinViewAngleDistance = 0.8f, ViewAngleTransitionRange = 0.4f,
          CloseRangeSkipDistance = 0.2f, DistanceFalloff = 0.35f;
    std::span<GazeResult> Results;
    void Execute(int i) const;
};

/// Decides where the local avatar's eyes look: at the best of the registered targets, with a little wander, or
/// a fixed distance ahead when none is worth it.
class GazeManager : public scene::Component {
public:
    float updateInterval = 0.1f;
    float randomInterval = 2.5f;
    float movementThreshold = 0.01f;
    float movementMultiplier = 1.2f;
    /// The viewer; the rig's camera when empty.
    Ref<scene::Node> observerCamera;
    float gazeInterpolationSpeed = 5;
    float minimumPriorityThreshold = 0.1f;
    float defaultGazeDistance = 2;
    float viewAngle = 60;
    float minViewAngleDistance = 0.8f;
    float viewAngleTransitionRange = 0.4f;
    float closeRangeSkipDistance = 0.2f;
    float distanceFalloff = 0.35f;

    /// Where the eyes look now.
    Vec3 CurrentGazePosition;

    static Ref<GazeManager>& Instance() { return Slot<Ref<GazeManager>>(); }

    int RegisterTarget(GazeTarget& target);
    void UnregisterTarget(int id);
    /// Holds the settings to their lower bounds.
    void Validate();
    int CurrentTargetId() const { return _currentTargetId; }
    size_t TargetCount() const { return _activeTargetIDs.size(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEndOfFrame() override;
    void OnDestroy() override;
    Task<> _waitForRig();
    void _schedule();
    void _process();
    void _completeAndProcess();
    void _takeDefaultPoint();
    Ref<scene::Node> _viewer() const;

    std::vector<int> _activeTargetIDs;
    std::vector<Vec3> _targetPositions, _lastPositions;
    std::vector<float> _weights;
    std::vector<int> _targetTypes;
    std::vector<uint8_t> _isMoving;
    std::unordered_map<int, Ref<GazeTarget>> _targetMap;
    int _nextID = 0;
    float _timeSinceLastUpdate = 0, _timeSinceLastRandom = 0;
    bool _jobInProgress = false;
    std::vector<GazeResult> _results;
    std::optional<Vec3> _targetGazePosition;
    float _currentHighestPriority = 0;
    int _currentTargetId = -1;
    Vec3 _offsetGazePosition;
    bool _initialized = false;
};

/// Something worth looking at, while it is enabled.
class GazeTarget : public scene::Component {
public:
    GazeTargetType type = GazeTargetType::Interactable;
    float additionalWeight = 1;

    int ID() const { return _id; }
    scene::Node& Transform() const { return GetNode(); }
    GazeTargetType Type() const { return type; }
    float AdditionalWeight() const { return additionalWeight; }

protected:
    void OnStart() override { _register(); }
    void OnEnable() override { _register(); }
    void OnDisable() override { _unregister(); }
    void OnDestroy() override { _unregister(); }
    void _register();
    void _unregister();

private:
    int _id = -1;
    bool _hasRegistered = false;
};

/// A grabbable thing that is worth looking at from its start until it is first let go, and again while it is held.
class GrabbableGazeTarget : public GazeTarget {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void _grabbed(const toolkit::Interaction&) { _register(); }
    void _released(const toolkit::Interaction&) { _unregister(); }

    Ref<toolkit::Interactable> _interactableObject;
};

/// Points an eye at the gaze.
class AvatarEyeController : public scene::Component {
public:
    Ref<scene::Node> eyeTransform;

private:
    void OnUpdate() override;
};

}  // namespace atrium::avatar
