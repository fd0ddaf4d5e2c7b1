#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/room_tools/grid/CoordinateProvider.h"

namespace atrium::graphics {
class Material;
}

namespace atrium::room_tools {

class SpaceGrid;

/// The points visualiser's settings, a resource of that name.
struct GridPointsVisualizerSettings {
    static constexpr const char* kResource = "GridPointsVisualizerSettings";

    scene::Template gridPointPrefab;
    int numberOfSnapSteps = 2;
    Color highlightColor;
    float pointSize = 0.02f;
};

/// A small cloud of grid points around the landing cell: they grow near the object, and the landing point lights up.
class GridPointsVisualizer : public scene::Component, public IAlignmentVisualizer {
public:
    /// One point, with a renderer whose material has "_Color".
    scene::Template gridPointPrefab;
    int numberOfSnapSteps = 2;
    Color highlightColor;
    float pointSize = 0.02f;
    float nearestPointsScale = 1.65f;

    void InitializeValues(const GridPointsVisualizerSettings& settings);
    void Visualize(ICoordinateProvider& provider, const AlignmentCoordinate& landing,
                   const AlignmentCoordinate& current) override;
    void InitializeValues(IAlignmentVisualizer& source) override;
    void DisableVisuals() override;

    int InstanceCount() const { return _instanceCount; }
    const std::vector<std::pair<Ref<scene::Node>, std::shared_ptr<graphics::Material>>>& Instances() const {
        return _instances;
    }

private:
    void OnStart() override;
    void OnDestroy() override;
    void InitPrefabs();

    std::vector<std::pair<Ref<scene::Node>, std::shared_ptr<graphics::Material>>> _instances;
    Ref<SpaceGrid> _grid;
    int _instanceCount = 0;
    bool _isInitialized = false;
    /// Reused by every preview.
    std::vector<Vec3> _positions;
};

/// A box of the object's size at the landing pose.
class GridBoundingBoxVisualizer : public scene::Component, public IAlignmentVisualizer {
public:
    /// A unit cube at unit scale.
    scene::Template visualizerPrefab;

    void Visualize(ICoordinateProvider& provider, const AlignmentCoordinate& landing,
                   const AlignmentCoordinate& current) override;
    void InitializeValues(IAlignmentVisualizer& source) override;
    void DisableVisuals() override;
    Ref<scene::Node> Box() const { return _visualizerPrefabInstance; }

private:
    void OnStart() override { _make(); }
    void OnDestroy() override;
    void _make();

    Ref<scene::Node> _visualizerPrefabInstance;
    bool _isInitialized = false;
};

}  // namespace atrium::room_tools
