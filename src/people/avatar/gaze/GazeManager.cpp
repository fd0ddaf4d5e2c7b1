/*
 * Chooses which registered target the eyes look at and moves one shared gaze point towards it.
 * Targets live in parallel arrays, where one index means the same target throughout. At each
 * interval the manager refreshes the positions, detects movement and scores every entry; the
 * scores wait until the end of the frame, or until a target is added or removed, before the best
 * one becomes the goal. Without a good enough target the goal is a point ahead of the viewer. Each
 * update blends the gaze point towards the goal, and the eye controllers turn to it.
 */
#include "people/avatar/gaze/GazeManager.h"

#include <cmath>
#include <limits>

#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/base/Wait.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::avatar {

namespace {

/// About 170 degrees: the cone that a target right in front of the eyes is seen in.
constexpr float kWidestCosine = 0.08715509f;

}  // namespace

// The positions are one refresh apart, so the threshold is a distance per refresh and not a speed.
// A move of exactly the threshold counts as standing still.
void MovementDetectionJob::Execute(int i) const {
    IsMoving[i] = Distance(Positions[i], LastPositions[i]) > MovementThreshold;
}

// The score is weight times type, raised for movement, scaled by the angle and lowered by
// distance. With weight 1, type 2, no movement, an angle factor of 1, a distance of 3 and a
// falloff of 1 it is 2 / 4 = 0.5.
void PriorityCalculationJob::Execute(int i) const {
    const Vec3 v = Positions[i] - ObserverPosition;
    const float d = Length(v);
    float angleFactor = 1;
    if (d >= CloseRangeSkipDistance) {
        const float c = Dot(v / d, ObserverForward);
        // A smaller cosine means a wider cone. Up to MinViewAngleDistance the limit is blended by
        // distance: with 2 for that distance and a range of 1, a target at 1 gets the widest cone,
        // one at 1.5 the halfway cosine, and one at 2 the normal limit.
        const float t = d > MinViewAngleDistance
                            ? ViewCosineThreshold
                            : (d + ViewAngleTransitionRange - MinViewAngleDistance) / ViewAngleTransitionRange *
                                      (ViewCosineThreshold - kWidestCosine) +
                                  kWidestCosine;
        if (c < t) {
            // The lowest float loses to every visible target and stays below any threshold that
            // Validate() lets through.
            Results[i] = {i, std::numeric_limits<float>::lowest()};
            return;
        }
        // Maps the cosine from the cone's edge to straight ahead onto 0 to 1: with a limit of 0.5,
        // a cosine of 0.75 gives 0.5.
        angleFactor = (c - t) / (1 - t);
    }
    float base = Weights[i] * float(Types[i]);
    if (IsMoving[i]) base *= MovementMultiplier;
    Results[i] = {i, base * angleFactor / (d * DistanceFalloff + 1)};
}

void GazeManager::OnCreate() {
    // A second manager destroys itself and leaves the first in place; OnDestroy() therefore clears
    // the instance only when it is its own.
    if (Instance() && Instance().Get() != this) return Destroy();
    Instance() = this;
    for (auto* list : {&_targetPositions, &_lastPositions}) list->reserve(100);
    _activeTargetIDs.reserve(100);
    _weights.reserve(100);
    _targetTypes.reserve(100);
    _isMoving.reserve(100);
}

void GazeManager::OnStart() {
    Run(_waitForRig());
}

// Until the rig exists, and if no viewer is found then, _initialized stays false and OnUpdate()
// does nothing. A camera that was set beforehand is kept.
Task<> GazeManager::_waitForRig() {
    while (!interaction::XRRig::Instance()) co_await NextFrame();
    if (!observerCamera) observerCamera = interaction::XRRig::Instance()->CameraTransform();
    _initialized = bool(_viewer());
}

Ref<scene::Node> GazeManager::_viewer() const {
    if (observerCamera) return observerCamera;
    const auto rig = interaction::XRRig::Instance();
    return rig ? rig->CameraTransform() : Ref<scene::Node>();
}

void GazeManager::Validate() {
    gazeInterpolationSpeed = std::max(gazeInterpolationSpeed, 0.f);
    minimumPriorityThreshold = std::max(minimumPriorityThreshold, 0.f);
    defaultGazeDistance = std::max(defaultGazeDistance, 0.1f);
    minViewAngleDistance = std::max(minViewAngleDistance, 0.1f);
    // The scoring divides by this range, so it must stay above zero.
    viewAngleTransitionRange = std::max(viewAngleTransitionRange, 0.1f);
    closeRangeSkipDistance = std::max(closeRangeSkipDistance, 0.f);
    distanceFalloff = std::max(distanceFalloff, 0.f);
}

// All six arrays must grow together. Weight and type are copied here, and _schedule() refreshes
// only the positions.
int GazeManager::RegisterTarget(GazeTarget& target) {
    _completeAndProcess();
    const int id = _nextID++;
    _targetMap[id] = &target;
    const Vec3 position = target.Transform().Position();
    _activeTargetIDs.push_back(id);
    _targetPositions.push_back(position);
    _lastPositions.push_back(position);
    _weights.push_back(target.additionalWeight);
    _targetTypes.push_back(int(target.type));
    _isMoving.push_back(false);
    return id;
}

void GazeManager::UnregisterTarget(int id) {
    if (!_targetMap.contains(id)) return;
    // Waiting results name targets by index, so they must be used before the removal below moves
    // an entry to another index.
    _completeAndProcess();
    const auto found = std::ranges::find(_activeTargetIDs, id);
    if (found != _activeTargetIDs.end()) {
        const size_t i = size_t(found - _activeTargetIDs.begin()), last = _activeTargetIDs.size() - 1;
        // The last entry fills the gap: removing index 1 of four moves index 3 there. The order
        // changes, but the arrays stay aligned.
        const auto swapBack = [&](auto& list) {
            list[i] = list[last];
            list.pop_back();
        };
        swapBack(_activeTargetIDs);
        swapBack(_targetPositions);
        swapBack(_lastPositions);
        swapBack(_weights);
        swapBack(_targetTypes);
        swapBack(_isMoving);
    }
    _targetMap.erase(id);
    // Checked after the waiting results were used, since those may just have chosen this target.
    // Without a goal the gaze point rests where it is.
    if (id == _currentTargetId) {
        _targetGazePosition.reset();
        _currentHighestPriority = 0;
        _currentTargetId = -1;
    }
}

void GazeManager::OnUpdate() {
    if (!_initialized) return;
    const float dt = Time::Delta();
    _timeSinceLastUpdate += dt;
    if (_timeSinceLastUpdate >= updateInterval && !_jobInProgress) {
        _timeSinceLastUpdate = 0;
        _schedule();
    }
    _timeSinceLastRandom += dt;
    if (_timeSinceLastRandom >= randomInterval) {
        _timeSinceLastRandom = 0;
        Random& random = Random::Current();
        Vec3 point;
        // Points outside the unit sphere are drawn again, such as (1, 1, 1) with a squared length
        // of 3, so the offset is spread evenly within a radius of 0.1.
        do {
            point = {random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
        } while (SquaredLength(point) > 1);
        _offsetGazePosition = point * 0.1f;
    }
    // A speed of 5 and a frame of 0.02 seconds cover a tenth of the remaining way; the clamp keeps
    // a long frame from overshooting.
    if (_targetGazePosition)
        CurrentGazePosition =
            Lerp(CurrentGazePosition, *_targetGazePosition + _offsetGazePosition, Clamp01(gazeInterpolationSpeed * dt));
}

void GazeManager::_schedule() {
    if (_activeTargetIDs.empty()) return _takeDefaultPoint();
    const Ref<scene::Node> viewer = _viewer();
    if (!viewer) return;
    for (size_t j = 0; j < _activeTargetIDs.size(); ++j) {
        const auto found = _targetMap.find(_activeTargetIDs[j]);
        if (found == _targetMap.end() || !found->second) continue;
        // The old position must be saved before the new one is written, or no movement would ever
        // be seen.
        _lastPositions[j] = _targetPositions[j];
        _targetPositions[j] = found->second->Transform().Position();
    }
    const int count = int(_activeTargetIDs.size());
    _results.assign(size_t(count), {});
    const MovementDetectionJob movement{_targetPositions, _lastPositions, movementThreshold, _isMoving};
    // Movement comes first because the scoring reads its flags.
    for (int i = 0; i < count; ++i) movement.Execute(i);
    const PriorityCalculationJob scoring{.Positions = _targetPositions,
                                         .Types = _targetTypes,
                                         .Weights = _weights,
                                         .IsMoving = _isMoving,
                                         .MovementMultiplier = movementMultiplier,
                                         .ObserverPosition = viewer->Position(),
                                         .ObserverForward = viewer->Forward(),
                                         .ViewCosineThreshold = std::cos(viewAngle / 2 * kDegToRad),
                                         .MinViewAngleDistance = minViewAngleDistance,
                                         .ViewAngleTransitionRange = viewAngleTransitionRange,
                                         .CloseRangeSkipDistance = closeRangeSkipDistance,
                                         .DistanceFalloff = distanceFalloff,
                                         .Results = _results};
    for (int i = 0; i < count; ++i) scoring.Execute(i);
    _jobInProgress = true;
}

void GazeManager::OnEndOfFrame() {
    if (_jobInProgress) _completeAndProcess();
}

void GazeManager::_completeAndProcess() {
    if (!_jobInProgress) return;
    _jobInProgress = false;
    _process();
}

void GazeManager::_process() {
    const GazeResult* best = nullptr;
    for (const GazeResult& result : _results) {
        // On a tie the earlier entry wins.
        if (!best || result.Priority > best->Priority) best = &result;
    }
    if (best && best->Priority >= minimumPriorityThreshold && size_t(best->Index) < _activeTargetIDs.size()) {
        const int id = _activeTargetIDs[best->Index];
        if (id != _currentTargetId) {
            _currentTargetId = id;
            _currentHighestPriority = best->Priority;
        }
        // Read afresh from the target, which may have moved since it was scored.
        if (const auto target = _targetMap[id]) _targetGazePosition = target->Transform().Position();
    } else {
        _takeDefaultPoint();
    }
    _results.clear();
}

void GazeManager::_takeDefaultPoint() {
    const Ref<scene::Node> viewer = _viewer();
    // Without a viewer the previous goal stands.
    if (!viewer) return;
    _targetGazePosition = viewer->Position() + viewer->Forward() * defaultGazeDistance;
    _currentHighestPriority = 0;
    _currentTargetId = -1;
}

void GazeManager::OnDestroy() {
    if (Instance().Get() != this) return;
    _jobInProgress = false;
    _results.clear();
    Instance() = nullptr;
}

void GazeTarget::_register() {
    const auto manager = GazeManager::Instance();
    // Without a manager nothing is recorded, so a later call can still register.
    if (_hasRegistered || !manager) return;
    _id = manager->RegisterTarget(*this);
    _hasRegistered = true;
}

void GazeTarget::_unregister() {
    const auto manager = GazeManager::Instance();
    if (!manager || _id == -1) return;
    manager->UnregisterTarget(_id);
    _hasRegistered = false;
    _id = -1;
}

void GrabbableGazeTarget::OnEnable() {
    if (!_interactableObject) _interactableObject = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Add(this, &GrabbableGazeTarget::_grabbed);
    _interactableObject->OnReleased.Add(this, &GrabbableGazeTarget::_released);
}

// Removes the same handlers that OnEnable() added, so enabling again does not subscribe twice.
void GrabbableGazeTarget::OnDisable() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Remove(this, &GrabbableGazeTarget::_grabbed);
    _interactableObject->OnReleased.Remove(this, &GrabbableGazeTarget::_released);
}

void AvatarEyeController::OnUpdate() {
    const auto manager = GazeManager::Instance();
    if (eyeTransform && manager) eyeTransform->LookAt(manager->CurrentGazePosition);
}

}  // namespace atrium::avatar
