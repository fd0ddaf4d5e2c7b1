/*
 * Shows where a held object would land, either as a cloud of points or as a translucent box. Both
 * create their nodes once, keep them hidden, and move and show them on each `Visualize` call until
 * `DisableVisuals` hides them again. Creation waits until a prefab is known, which may come from
 * settings, from another visualiser or by the time the component starts.
 */
#include "tools/room_tools/grid/GridVisualizers.h"

#include "platform/graphics/Renderer.h"
#include "tools/room_tools/grid/SpaceGrid.h"

namespace atrium::room_tools {

namespace {

constexpr Color kOpaqueWhite{1, 1, 1, 1};

}  // namespace

void GridPointsVisualizer::InitializeValues(const GridPointsVisualizerSettings& settings) {
    gridPointPrefab = settings.gridPointPrefab;
    numberOfSnapSteps = settings.numberOfSnapSteps;
    highlightColor = settings.highlightColor;
    pointSize = settings.pointSize;
    InitPrefabs();
}

void GridPointsVisualizer::InitializeValues(IAlignmentVisualizer& source) {
    // A visualiser of the other kind has no matching settings and is ignored.
    const auto* other = dynamic_cast<GridPointsVisualizer*>(&source);
    if (!other) return;
    _grid = other->_grid;
    gridPointPrefab = other->gridPointPrefab;
    numberOfSnapSteps = other->numberOfSnapSteps;
    highlightColor = other->highlightColor;
    pointSize = other->pointSize;
    InitPrefabs();
}

void GridPointsVisualizer::OnStart() {
    // When this node has no grid, `Visualize` falls back on the provider it is given.
    _grid = Get<SpaceGrid>();
    if (!_isInitialized) InitPrefabs();
}

void GridPointsVisualizer::OnDestroy() {
    // The points are instantiated without being attached to this node here, so they are destroyed
    // one by one.
    for (const auto& [point, material] : _instances)
        if (point) point->Destroy();
    _instances.clear();
}

void GridPointsVisualizer::InitPrefabs() {
    // Builds the pool once. Without a prefab it returns unmarked, so a later call can still build
    // it.
    if (_isInitialized || !gridPointPrefab) return;
    numberOfSnapSteps = std::max(numberOfSnapSteps, 0);
    // The steps count to either side of the middle point: 2 steps give a side of 5 and 5 x 5 x 5 =
    // 125 points.
    const int side = 2 * numberOfSnapSteps + 1;
    _instanceCount = side * side * side;
    _instances.reserve(size_t(_instanceCount));
    _positions.reserve(size_t(_instanceCount));
    for (int i = 0; i < _instanceCount; ++i) {
        scene::Node& point = scene::Instantiate(gridPointPrefab);
        point.SetActive(false);
        std::shared_ptr<graphics::Material> material;
        if (const Ref<graphics::Renderer> renderer = point.GetInChildren<graphics::Renderer>(scene::Search::All)) {
            // Comes before the material is fetched, so that the highlight colours this point and
            // not the others.
            renderer->OwnMaterial();
            material = renderer->SharedMaterial();
        }
        _instances.emplace_back(point, std::move(material));
    }
    _isInitialized = true;
}

void GridPointsVisualizer::Visualize(ICoordinateProvider& provider, const AlignmentCoordinate& landing,
                                     const AlignmentCoordinate& current) {
    SpaceGrid* grid = _grid ? _grid.Get() : dynamic_cast<SpaceGrid*>(&provider);
    if (!grid || !_isInitialized) return;
    grid->CalculateGridPointPositions(landing.Position, numberOfSnapSteps, _positions);
    const Vec3 stored = grid->Config().snapDistance;
    // The three axes are averaged into one cell size, used for fading alone.
    const float cell = (stored.x + stored.y + stored.z) / 3;
    const size_t count = std::min(_positions.size(), _instances.size());
    for (size_t i = 0; i < count; ++i) {
        const auto& [point, material] = _instances[i];
        if (!point) continue;
        const Vec3 at = _positions[i];
        const float d = Distance(at, current.Position);
        // Points shrink with distance from the object itself, not from the landing point. With
        // 0.05 m cells and 2 steps the reach is 0.15 m: at 0.03 m, `t` is 0.2 and a 0.03 m point
        // becomes 0.024 m, then 0.0396 m for being within one cell. A cell size of 0 gives `t` = 1
        // and avoids the division.
        const float t = cell > 0 ? Clamp01(d / (cell * float(numberOfSnapSteps + 1))) : 1;
        float size = pointSize * (1 - t);
        if (d < cell) size *= nearestPointsScale;
        // The limit is on the squared distance, so it allows 0.00001 m of rounding between two
        // computed positions.
        const bool landsHere = SquaredLength(at - landing.Position) < 1e-10f;
        if (landsHere) size *= nearestPointsScale;
        if (material) material->SetMainColor(landsHere ? highlightColor : kOpaqueWhite);
        point->SetPosition(at);
        point->SetLocalScale(Vec3(size));
        point->SetActive(true);
    }
}

void GridPointsVisualizer::DisableVisuals() {
    for (const auto& [point, material] : _instances)
        if (point) point->SetActive(false);
}

void GridBoundingBoxVisualizer::_make() {
    // Reached from both the start and the copying of settings; whichever first has a prefab makes
    // the box.
    if (_isInitialized || !visualizerPrefab) return;
    scene::Node& box = scene::Instantiate(visualizerPrefab);
    box.SetActive(false);
    _visualizerPrefabInstance = box;
    _isInitialized = true;
}

void GridBoundingBoxVisualizer::InitializeValues(IAlignmentVisualizer& source) {
    const auto* other = dynamic_cast<GridBoundingBoxVisualizer*>(&source);
    if (!other) return;
    visualizerPrefab = other->visualizerPrefab;
    _make();
}

void GridBoundingBoxVisualizer::Visualize(ICoordinateProvider&, const AlignmentCoordinate& landing,
                                          const AlignmentCoordinate&) {
    const Ref<scene::Node> box = _visualizerPrefabInstance;
    if (!box) return;
    if (!box->IsActiveSelf()) box->SetActive(true);
    box->SetWorldPose({landing.Position, landing.Rotation});
    // Extents are half sizes and the prefab is a unit cube: an extent of 0.06 gives a side of
    // 0.12.
    box->SetLocalScale(2.f * landing.BoundExtents);
}

void GridBoundingBoxVisualizer::DisableVisuals() {
    if (const Ref<scene::Node> box = _visualizerPrefabInstance) box->SetActive(false);
}

void GridBoundingBoxVisualizer::OnDestroy() {
    if (const Ref<scene::Node> box = _visualizerPrefabInstance) box->Destroy();
}

}  // namespace atrium::room_tools
