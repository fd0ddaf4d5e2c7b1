#pragma once

#include <map>
#include <memory>
#include <unordered_set>

#include "platform/scene/Component.h"
#include "tools/room_tools/grid/CoordinateProvider.h"
#include "tools/room_tools/grid/SpaceGridConfig.h"

namespace atrium::room {
class ToolInstance;
}

namespace atrium::room_tools {

/// A regular grid of cells laid out from an origin, onto which held objects snap when they are let go. It remembers
/// which object takes which cell and carries them along when its origin, its cell size or its rotation rule changes.
class SpaceGrid : public scene::Component, public ICoordinateProvider {
public:
    static constexpr int kRestoreAttempts = 30;
    static constexpr float kRestoreInterval = 0.2f;

    struct GridPosition {
        GridIndex Index;
        Ref<Alignable> Alignable;
        std::vector<GridIndex> OverlappingPoints;
    };

    /// Set before creation to give the grid settings of its own.
    std::unique_ptr<SpaceGridConfig> presetConfig;
    bool debugView = false;
    int maxDebugPoints = 10;
    ProviderType providerType = ProviderType::ToolSpaceGrid;

    Event<> OnConfigRestored;

    // ICoordinateProvider.
    bool UpdateReady() const override;
    Event<>& OnDeactivated() override { return _onDeactivated; }
    Event<>& OnDestroyed() override { return _onDestroyed; }
    IAlignmentVisualizer* Visualizer() const override { return _visualizer.Get(); }
    void SetVisualizer(IAlignmentVisualizer* visualizer) override { _visualizer = visualizer; }
    AlignmentCoordinate GetNearestCoordinate(const AlignmentCoordinate& coordinate) override;
    void AlignmentSuccessful(Alignable& alignable, const AlignmentCoordinate& coordinate) override;
    void UnAlign(Alignable& alignable) override;
    void ShowVisuals(const std::vector<AlignmentCoordinate>& coordinates) override;
    void DisableVisuals() override;
    void Activate() override { _isActive = true; }
    void Deactivate() override;
    void UpdateAlignment() override;
    void UpdateAlignableInformation(Alignable& alignable, const AlignmentCoordinate& coordinate) override;
    int GetProviderId() const override { return _providerId; }
    ProviderType GetProviderType() const override { return providerType; }
    std::string Serialize() const override;
    void Deserialize(const std::string& json) override;

    SpaceGridConfig& Config() const { return *_config; }
    Ref<SpaceGridOrigin> Origin() const { return _config->GetOrigin(); }
    bool IsActive() const { return _isActive; }
    /// Replaces the settings' values with those given, or makes default ones.
    void SetConfig(const SpaceGridConfig* config);
    void UpdateAlignedObjects();
    /// Into `positions`, which it empties first: the cells within n steps of the centre's cell.
    void CalculateGridPointPositions(Vec3 worldCenter, int steps, std::vector<Vec3>& positions);
    std::vector<Vec3> IndicesToWorldPositionList(const std::vector<GridIndex>& cells) const;
    /// The cell of a world point.
    GridIndex CellOf(Vec3 worldPosition) const;
    Vec3 WorldPositionOf(const GridIndex& cell) const;

    const std::map<int, GridPosition>& AlignedObjects() const { return _alignedObjects; }
    const std::unordered_set<GridIndex, GridIndexComparer, GridIndexComparer>& TakenSpaces() const {
        return _takenSpaces;
    }
    const std::vector<Ref<IAlignmentVisualizer>>& Visualizers() const { return _visualizers; }
    bool IsRestoring() const { return _isRestoring; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Task<> _register();
    void RestoreSpacegrid();
    Task<> _restoreAlignables(std::vector<int> ids);
    Task<> _recordWhenIdentified(Ref<Alignable> alignable, AlignmentCoordinate coordinate);
    void _record(Alignable& alignable, const AlignmentCoordinate& coordinate);
    void _onConfigChanged() { UpdateAlignedObjects(); }
    Quat RotationChecks(Quat rotation) const;
    void CalculateGridPoints(const GridIndex& centre, Vec3 extents, std::vector<GridIndex>& cells) const;

    std::unique_ptr<SpaceGridConfig> _config;
    std::map<int, GridPosition> _alignedObjects;
    std::unordered_set<GridIndex, GridIndexComparer, GridIndexComparer> _takenSpaces;
    bool _isActive = false;
    Ref<Alignable> _myAlignable;
    Ref<room::ToolInstance> _toolInstance;
    int _providerId = 0;
    Ref<IAlignmentVisualizer> _visualizer;
    std::vector<Ref<IAlignmentVisualizer>> _visualizers;
    Event<> _onDeactivated, _onDestroyed;
    bool _isRestoring = false;
    bool _registered = false;
    /// Reused by every preview.
    std::vector<GridIndex> _cells;
};

}  // namespace atrium::room_tools
