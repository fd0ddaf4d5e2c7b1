#pragma once

#include <vector>

#include "platform/base/Event.h"
#include "tools/room_tools/grid/AlignmentCoordinate.h"

namespace atrium::room_tools {

class Alignable;
class ICoordinateProvider;

enum class AlignmentMode : int32_t {
    /// Objects move freely.
    OFF = 0,
    /// An object snaps to the active provider when it is let go.
    ONRELEASE = 1
};

/// Reported by providers; nothing branches on it.
enum class ProviderType { ToolSpaceGrid = 0, WorldGrid = 1, SpawnPoints = 2 };

/// Shows where a held object would land.
class IAlignmentVisualizer {
public:
    virtual ~IAlignmentVisualizer() = default;
    /// `landing` is the snapped coordinate, `current` the object's bounds centre, rotation and extents now.
    virtual void Visualize(ICoordinateProvider& provider, const AlignmentCoordinate& landing,
                           const AlignmentCoordinate& current) = 0;
    /// Takes the settings of another of the same kind, for a copy.
    virtual void InitializeValues(IAlignmentVisualizer& source) = 0;
    virtual void DisableVisuals() = 0;
};

/// Something that objects snap onto: a grid.
class ICoordinateProvider {
public:
    virtual ~ICoordinateProvider() = default;

    /// Its origin has a change pending.
    virtual bool UpdateReady() const = 0;
    virtual Event<>& OnDeactivated() = 0;
    /// Alignables attach while they are aligned to it.
    virtual Event<>& OnDestroyed() = 0;
    virtual IAlignmentVisualizer* Visualizer() const = 0;
    virtual void SetVisualizer(IAlignmentVisualizer* visualizer) = 0;
    virtual AlignmentCoordinate GetNearestCoordinate(const AlignmentCoordinate& coordinate) = 0;
    /// Moves the object there and records it.
    virtual void AlignmentSuccessful(Alignable& alignable, const AlignmentCoordinate& coordinate) = 0;
    virtual void UnAlign(Alignable& alignable) = 0;
    /// One coordinate for each held object, in every physics step.
    virtual void ShowVisuals(const std::vector<AlignmentCoordinate>& coordinates) = 0;
    virtual void DisableVisuals() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void UpdateAlignment() = 0;
    /// Records the object in its cell without moving it.
    virtual void UpdateAlignableInformation(Alignable& alignable, const AlignmentCoordinate& coordinate) = 0;
    virtual int GetProviderId() const = 0;
    virtual ProviderType GetProviderType() const = 0;
    virtual std::string Serialize() const = 0;
    virtual void Deserialize(const std::string& json) = 0;
};

}  // namespace atrium::room_tools
