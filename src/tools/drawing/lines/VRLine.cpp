#include "tools/drawing/lines/VRLine.h"

#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/session/RestoreState.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scene.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::drawing {

namespace {
constexpr float kZeroSquared = 1e-10f;
}

void VRLine::ListFields(Fields& fields) {
    ATRIUM_FIELDS(playerId, lineId, groupRootLineId, line, parentContainer, simplifyThreshold);
}

void VRLine::OnCreate() {
    // Lines restored onto a canvas page that is hidden stay hidden with it.
    const Ref<tooling::SessionStore> store = tooling::SessionStore::Instance();
    if (store && !session::RestoreState::Current().isSpawningFinished && parentContainer) {
        parentContainer->OnParented.Add(this, &VRLine::_onParented);
    }
}

void VRLine::_onParented(Ref<scene::Node> parent) {
    if (!parent) return;
    const Ref<room::ICanvasItem> page = parent->Get<room::ICanvasItem>();
    if (page && !page->IsVisible()) rendering::HideObjectsHelper::Instance().HideObject(GetNode());
}

void VRLine::OnDestroy() {
    // Only a line that is still this very entry of the store asks for its deletion: one deleted by the store has left
    // it already, and a scene that is being unloaded takes nobody's lines with it.
    if (manager && manager->IsStored(*this) && !GetNode().GetScene().IsUnloading()) manager->DeleteLine(lineId);
}

void VRLine::AddPoint(Vec3 position, bool isLocalPoint) {
    if (glm::dot(position, position) < kZeroSquared || !line) return;
    const Vec3 local = isLocalPoint ? position : GetNode().PointToLocal(position);
    if (line->points.empty()) {
        _localBounds = {local, {}};
    } else {
        _localBounds.Include(local);
    }
    line->points.push_back(local);
    // A line that grows once finished, as one that came whole while it was being drawn, is finished again at its end.
    _isLineFinished = false;
}

int VRLine::SetPoints(const std::vector<Vec3>& localPoints) {
    if (!line) return int(localPoints.size());
    std::vector<Vec3> kept;
    kept.reserve(localPoints.size());
    for (Vec3 point : localPoints) {
        if (IsFinite(point)) kept.push_back(point);
    }
    const int left = int(localPoints.size() - kept.size());
    if (kept.empty()) return left;
    _localBounds = {kept.front(), {}};
    for (Vec3 point : kept) _localBounds.Include(point);
    line->points = std::move(kept);
    _isLineFinished = false;
    return left;
}

int VRLine::PointCount() const {
    return line ? int(line->points.size()) : 0;
}

std::vector<Vec3> VRLine::GetPointsInWorldSpace() const {
    std::vector<Vec3> points;
    if (!line) return points;
    points.reserve(line->points.size());
    const Mat4 toWorld = GetNode().WorldMatrix();
    for (Vec3 point : line->points) points.push_back(Vec3(toWorld * Vec4(point, 1)));
    return points;
}

Task<> VRLine::FinishLine() {
    co_await EndOfFrame();
    FinishNow();
}

void VRLine::FinishNow() {
    if (!line || _isLineFinished) return;
    // Only the touchable shape is simplified: the drawn line keeps every point.
    std::vector<Vec3> drawn = line->points;
    line->Simplify(simplifyThreshold);
    if (const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera()) {
        if (!meshCollider) meshCollider = GetNode().Add<physics::MeshCollider>();
        _mesh = std::make_shared<graphics::Mesh>();
        line->BakeMesh(*_mesh, camera->GetNode().Position());
        meshCollider->SetMesh(_mesh);
    }
    line->points = std::move(drawn);
    line->loop = false;
    DisableCollider();
    _isLineFinished = true;
}

void VRLine::DisableCollider() {
    if (meshCollider && meshCollider->IsEnabled()) meshCollider->SetEnabled(false);
}

void VRLine::EnableCollider() {
    if (meshCollider && !meshCollider->IsEnabled()) meshCollider->SetEnabled(true);
}

void VRLine::Disable() {
    if (line) line->SetEnabled(false);
}

void VRLine::Enable() {
    if (line) line->SetEnabled(true);
}

}  // namespace atrium::drawing
