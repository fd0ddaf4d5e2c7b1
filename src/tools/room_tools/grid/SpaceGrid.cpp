/*
 * Snaps objects to the cells of a grid that hangs on an origin node, and remembers which cell each
 * object was given. The settings are made and bound to the origin at creation; after the start the
 * grid waits for its tool's id, adds itself to AlignmentManager and restores what was saved under
 * that id. A successful alignment ends in a record keyed by the object's id, where _alignedObjects
 * and _takenSpaces have to change together. Records hold cell indices and not positions, so a
 * change of origin, cell size or rotation rule is answered by placing the objects again from their
 * indices.
 */
#include "tools/room_tools/grid/SpaceGrid.h"

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/GridVisualizers.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"

namespace atrium::room_tools {

void SpaceGrid::OnCreate() {
    _toolInstance = GetNode().GetInParents<room::ToolInstance>(scene::Search::All);
    _myAlignable = GetNode().GetInParents<Alignable>(scene::Search::All);
    // Settings given beforehand are the grid's own, limits and all.
    _config = std::move(presetConfig);
    SetConfig(nullptr);
}

void SpaceGrid::OnStart() {
    // Registration can take many frames, and the visualizer below is set up without waiting for
    // it.
    if (_toolInstance) Run(_register());
    _visualizer = GetNode().Get<IAlignmentVisualizer>();
    if (!_visualizer) {
        auto& points = GetNode().Add<GridPointsVisualizer>();
        if (const auto settings =
                scene::LoadResource<GridPointsVisualizerSettings>(GridPointsVisualizerSettings::kResource)) {
            points.InitializeValues(*settings);
        }
        _visualizer = Ref<IAlignmentVisualizer>(points);
    }
    // The grid's own visualizer comes first; ShowVisuals puts further ones behind it.
    _visualizers.push_back(_visualizer);
}

// Waits frame by frame for the tool's id, because the saved settings are looked up by it. If the
// tool goes away meanwhile, _registered stays false and OnDestroy does not ask the manager to
// remove the grid.
Task<> SpaceGrid::_register() {
    while (_toolInstance && !_toolInstance->HasId()) co_await NextFrame();
    if (!_toolInstance) co_return;
    _providerId = _toolInstance->toolInstanceId;
    // The manager polls the origin and previews: there is one wherever a grid is.
    AlignmentManager::Instance();
    AlignmentManager::AddProvider(*this);
    _registered = true;
    // The saved configs may be ready before or after this point, so the grid either reads them at
    // once or leaves a handler, which OnDestroy takes off.
    if (AlignmentManager::State().ConfigsReady) {
        RestoreSpacegrid();
    } else {
        AlignmentManager::State().OnConfigsReady.Add(this, &SpaceGrid::RestoreSpacegrid);
    }
}

void SpaceGrid::RestoreSpacegrid() {
    const auto& configs = AlignmentManager::State().ProviderConfigs;
    if (const auto found = configs.find(_providerId); found != configs.end()) Deserialize(found->second.providerJson);
}

void SpaceGrid::OnDestroy() {
    AlignmentManager::State().OnConfigsReady.RemoveAll(this);
    if (_registered) AlignmentManager::RemoveProvider(*this);
    _config->OnChanged.RemoveAll(this);
    _onDestroyed();
}

// Refills an existing settings object and does not replace it, because SpaceGridControl keeps its
// address. With null, as in OnCreate, a preset keeps its values apart from those Init computes,
// and default settings are made only if there are none.
void SpaceGrid::SetConfig(const SpaceGridConfig* config) {
    SpaceGridOrigin& origin = GetNode().GetOrAdd<SpaceGridOrigin>();
    if (_config) {
        _config->OnChanged.RemoveAll(this);
    } else {
        _config = std::make_unique<SpaceGridConfig>(Vec3(0.05f), Vec3(90, 90, 45), Vec3(2));
    }
    _config->Init(origin);
    _config->OnChanged.Add(this, &SpaceGrid::_onConfigChanged);
    // Copied after Init, so that the given distances win over those Init derives from the bounds.
    // Copying raises no change: recorded objects move when UpdateAlignedObjects next runs, as it
    // does at the end of a restore.
    if (config) _config->CopyValues(*config);
    OnConfigRestored();
}

bool SpaceGrid::UpdateReady() const {
    return _config->OriginHasChanged();
}

void SpaceGrid::UpdateAlignment() {
    _config->UpdateOrigin();
}

void SpaceGrid::Deactivate() {
    // Raised before the flag drops, so listeners still see IsActive() as true.
    _onDeactivated();
    _isActive = false;
}

// Measured in the origin's frame, so the cells move and turn with it. A resize reaches the cells
// through the snap distance, which is why the node's scale is left out here.
GridIndex SpaceGrid::CellOf(Vec3 worldPosition) const {
    const Vec3 local = SpaceGridUtils::InverseTransformPointUnscaled(Origin()->GetNode(), worldPosition);
    return GridIndex(local, _config->GetSnapDistance());
}

Vec3 SpaceGrid::WorldPositionOf(const GridIndex& cell) const {
    return SpaceGridUtils::TransformPointUnscaled(Origin()->GetNode(), cell.Multiply(_config->GetSnapDistance()));
}

// With matchRotation on, the object's own rotation gives way to the origin's, so the rotation
// steps have no effect on the result.
Quat SpaceGrid::RotationChecks(Quat rotation) const {
    return _config->matchRotation ? Origin()->GetRotation() : rotation;
}

AlignmentCoordinate SpaceGrid::GetNearestCoordinate(const AlignmentCoordinate& coordinate) {
    const SpaceGridOrigin& origin = *Origin();
    const Vec3 away = glm::abs(origin.GetPosition() - coordinate.Position);
    const Vec3 reach = _config->GetMaxDistance();
    // The reach is a box along the world axes, not a sphere, and its edge still counts as inside.
    // With a reach of 2 on each axis, a point 2.5 above the origin comes back unchanged even if x
    // and z match exactly.
    if (away.x > reach.x || away.y > reach.y || away.z > reach.z) return coordinate;
    AlignmentCoordinate snapped = SpaceGridUtils::GetNearestCoordinate(coordinate, origin, _config->GetSnapDistance(),
                                                                       _config->rotationSnapValues);
    snapped.Rotation = RotationChecks(snapped.Rotation);
    return snapped;
}

void SpaceGrid::AlignmentSuccessful(Alignable& alignable, const AlignmentCoordinate& coordinate) {
    alignable.SetCoordinate(coordinate);
    UpdateAlignableInformation(alignable, coordinate);
}

void SpaceGrid::UpdateAlignableInformation(Alignable& alignable, const AlignmentCoordinate& coordinate) {
    if (!alignable.HasId()) {
        // Recorded under id 0 or -1 it would share its record with others, and could not be saved.
        Run(_recordWhenIdentified(alignable, coordinate));
        return;
    }
    _record(alignable, coordinate);
}

// Both parameters are taken by value: the coroutine outlives the call that started it, and a
// reference to the caller's coordinate would dangle after the first wait.
Task<> SpaceGrid::_recordWhenIdentified(Ref<Alignable> alignable, AlignmentCoordinate coordinate) {
    while (alignable && !alignable->HasId()) co_await NextFrame();
    // Unaligned or moved to another grid in the meantime: nothing to record here.
    if (alignable && alignable->IsAligned && alignable->CoordinateProvider.Get() == this)
        _record(*alignable, coordinate);
}

// Frees the cells of the object's earlier record before it takes the new one. The order matters
// for an object that stays in its cell: inserted first, the cell would be erased again and look
// free.
void SpaceGrid::_record(Alignable& alignable, const AlignmentCoordinate& coordinate) {
    const int key = alignable.GetId();
    if (const auto found = _alignedObjects.find(key); found != _alignedObjects.end()) {
        for (const GridIndex& cell : found->second.OverlappingPoints) _takenSpaces.erase(cell);
    }
    const GridIndex cell = CellOf(coordinate.Position);
    _takenSpaces.insert(cell);
    _alignedObjects[key] = {cell, alignable, {cell}};
}

void SpaceGrid::UnAlign(Alignable& alignable) {
    const auto found = _alignedObjects.find(alignable.GetId());
    if (found == _alignedObjects.end()) return;
    for (const GridIndex& cell : found->second.OverlappingPoints) _takenSpaces.erase(cell);
    _alignedObjects.erase(found);
}

// Positions are computed afresh from the stored indices, which stay as they are. An object at
// index 4 on an axis sits 0.2 from the origin with cells of 0.05, and 0.4 once they grow to 0.1.
void SpaceGrid::UpdateAlignedObjects() {
    for (const auto& [id, position] : _alignedObjects) {
        const Ref<Alignable> alignable = position.Alignable;
        // The object that carries this grid is left alone: moving it would move the origin, and
        // with it the cells being laid out.
        if (!alignable || alignable == _myAlignable) continue;
        alignable->SetCoordinate({WorldPositionOf(position.Index), RotationChecks(alignable->GetNode().Rotation()),
                                  alignable->GetBoundExtents()});
    }
}

void SpaceGrid::ShowVisuals(const std::vector<AlignmentCoordinate>& coordinates) {
    if (!_visualizer) return;
    // Visualizers are added on demand, one per coordinate shown at once, and kept for later
    // previews. Each addition takes its values from _visualizer.
    while (_visualizers.size() < coordinates.size()) {
        Ref<IAlignmentVisualizer> copy;
        if (dynamic_cast<GridBoundingBoxVisualizer*>(_visualizer.Get())) {
            copy = Ref<IAlignmentVisualizer>(GetNode().Add<GridBoundingBoxVisualizer>());
        } else {
            copy = Ref<IAlignmentVisualizer>(GetNode().Add<GridPointsVisualizer>());
        }
        copy->InitializeValues(*_visualizer);
        _visualizers.push_back(copy);
    }
    for (size_t i = 0; i < coordinates.size(); ++i) {
        if (_visualizers[i]) _visualizers[i]->Visualize(*this, GetNearestCoordinate(coordinates[i]), coordinates[i]);
    }
}

void SpaceGrid::DisableVisuals() {
    for (const Ref<IAlignmentVisualizer>& each : _visualizers)
        if (each) each->DisableVisuals();
}

// Lists the cells of a box around a centre cell, with extents as half sizes in the origin's frame.
// With cells of 0.05, extents of 0.1 and centre index 3, an axis starts at index 1 and gains 4,
// giving 1 to 5. An axis of size 0, such as z in plane snapping, is not divided by and stays one
// layer thick.
void SpaceGrid::CalculateGridPoints(const GridIndex& centre, Vec3 extents, std::vector<GridIndex>& cells) const {
    cells.clear();
    const Vec3 size = _config->GetSnapDistance();
    const Vec3 first = SpaceGridUtils::GetNearestVec3(centre.Multiply(size) - extents, size);
    const GridIndex low(first, size);
    GridIndex high = low;
    if (size.x != 0) high.IndexX += RoundToInt(Round(2 * extents.x / size.x));
    if (size.y != 0) high.IndexY += RoundToInt(Round(2 * extents.y / size.y));
    if (size.z != 0) high.IndexZ += RoundToInt(Round(2 * extents.z / size.z));
    for (int x = low.IndexX; x <= high.IndexX; ++x)
        for (int y = low.IndexY; y <= high.IndexY; ++y)
            for (int z = low.IndexZ; z <= high.IndexZ; ++z) cells.push_back({x, y, z});
}

// Gives 2 * steps + 1 cells per axis: 2 steps make 125 positions, or 25 with plane snapping. The
// count grows with the cube of the steps.
void SpaceGrid::CalculateGridPointPositions(Vec3 worldCenter, int steps, std::vector<Vec3>& positions) {
    CalculateGridPoints(CellOf(worldCenter), float(steps) * _config->GetSnapDistance(), _cells);
    positions.clear();
    for (const GridIndex& cell : _cells) positions.push_back(WorldPositionOf(cell));
}

std::vector<Vec3> SpaceGrid::IndicesToWorldPositionList(const std::vector<GridIndex>& cells) const {
    std::vector<Vec3> positions;
    positions.reserve(cells.size());
    for (const GridIndex& cell : cells) positions.push_back(WorldPositionOf(cell));
    return positions;
}

// Saves ids and settings but no cells: a restore works out each cell again from the object's
// bounds centre.
std::string SpaceGrid::Serialize() const {
    Value::Array ids;
    for (const auto& [id, position] : _alignedObjects)
        ids.push_back(position.Alignable ? position.Alignable->GetId() : id);
    Value::Map information;
    information["alignableIDList"] = Value(std::move(ids));
    information["config"] = ToValue(*_config);
    return WriteJson(Value(std::move(information)));
}

// The whole text is read and checked before SetConfig, so a failure part of the way through leaves
// both settings and records untouched.
void SpaceGrid::Deserialize(const std::string& json) {
    if (json.empty()) return;
    std::vector<int> ids;
    try {
        const Value information = ParseJson(json);
        const Value& list =
            information["alignableIDList"].IsNull() ? information["idList"] : information["alignableIDList"];
        for (size_t i = 0; i < list.Size(); ++i) ids.push_back(list.At(i).ToInt32());
        SpaceGridConfig saved;
        if (!information["config"].IsNull()) ReadValue(information["config"], saved);
        // A NaN would slip through later comparisons: as a reach it is never exceeded, so
        // GetNearestCoordinate would treat no point as too far away.
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(saved.snapDistance[axis]) || !std::isfinite(saved.rotationSnapValues[axis]) ||
                !std::isfinite(saved.maxDistance[axis])) {
                throw ValueError("a grid setting that is not a finite number");
            }
        }
        SetConfig(&saved);
    } catch (const std::exception& error) {
        Log::Warning("A saved grid cannot be read, and keeps its settings: {}", error.what());
        return;
    }
    Run(_restoreAlignables(std::move(ids)));
}

Task<> SpaceGrid::_restoreAlignables(std::vector<int> ids) {
    Log::Info("Restoring Alignables");
    _isRestoring = true;
    // Sorting brings equal ids together for unique to drop: 7, 3, 7 becomes 3, 7, and each object
    // is restored once.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int attempt = 0; attempt < kRestoreAttempts && !ids.empty(); ++attempt) {
        if (attempt > 0) co_await Seconds(kRestoreInterval);
        // Returning true strikes the id off, so the next attempt looks only for those still not
        // found.
        std::erase_if(ids, [this](int id) {
            const Ref<scene::Node> tool = room::ToolRegistry::FindToolInstance(id);
            const Ref<Alignable> alignable = tool ? tool->Get<Alignable>() : Ref<Alignable>();
            if (!alignable) return false;
            // The cell of the bounds centre, as a release records it: an off-centre pivot would shift each time.
            alignable->UpdateAlignmentInformation(
                {alignable->GetBoundCenter(), alignable->GetNode().Rotation(), alignable->GetBoundExtents()}, *this,
                true);
            return true;
        });
    }
    if (!ids.empty()) {
        Log::Info("Restore Alignables not successful, still searching for {} alignables.", ids.size());
    }
    _isRestoring = false;
    // Runs even if some ids were not found, so that the recorded objects take their places under
    // the restored settings.
    UpdateAlignedObjects();
}

}  // namespace atrium::room_tools
