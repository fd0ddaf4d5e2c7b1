/*
 * Builds and drives a picture frame whose rim keeps its width when the size changes, because the
 * corners move and the mesh is not scaled. AddResizableFrame makes the bones, the skinned rim and
 * the shadow; SetSize and SetOffset then move them and ask for a rebuild. The rebuild is a timed
 * call that bakes the pose into a new mesh and, after a short delay, hands it to a plain renderer
 * and turns the skinned one off. A disabled frame queues no rebuild; OnEnable makes up for it.
 */
#include "tools/room_tools/frame/ToolFrameResizable.h"

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kBorder = 0.025f, kDepth = 0.02f, kShadowMargin = 0.06f;

/// A rim of `kBorder` around a 1 × 1 opening, its front towards -z, each corner bound to its own bone.
std::shared_ptr<Mesh> FrameMesh(const std::array<Vec2, 4>& corners) {
    auto mesh = std::make_shared<Mesh>();
    // Per corner: inner front, outer front, outer back; all go with the corner's bone.
    for (uint16_t c = 0; c < 4; ++c) {
        // The sign gives the direction away from the middle: corner (-0.5, 0.5) gets the offset
        // (-0.025, 0.025), so its outer vertices lie at (-0.525, 0.525).
        const Vec2 at = corners[c], out = glm::sign(at) * kBorder;
        for (const Vec3& position : {Vec3(at, -kDepth), Vec3(at + out, -kDepth), Vec3(at + out, 0)}) {
            mesh->positions.push_back(position);
            // Corner c hangs with full weight on bone c + 1, so `renderer.bones` in
            // AddResizableFrame must keep the order of `corners`, after the root.
            mesh->boneWeights.push_back({.bones = {uint16_t(c + 1), 0, 0, 0}, .weights = {1, 0, 0, 0}});
        }
    }
    // The corners go round: top left, top right, bottom right, bottom left.
    constexpr int kRound[] = {0, 1, 3, 2};
    const auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
    };
    for (int i = 0; i < 4; ++i) {
        // A corner owns three vertices in a row: for i = 1 the side runs from top right, starting
        // at 3, to bottom right, starting at 9.
        const auto here = uint32_t(kRound[i] * 3), next = uint32_t(kRound[(i + 1) % 4] * 3);
        quad(here + 1, next + 1, next, here);          // the front
        quad(here + 2, next + 2, next + 1, here + 1);  // the outside
    }
    mesh->RecalculateNormals();
    // Bone 0 is the root, at the middle; each corner's bone at its corner.
    mesh->bindPoses.push_back(Mat4(1));
    // This undoes the bone's rest position, so a vertex keeps its distance from its corner. At
    // size (2, 1) the top right bone stands at (1, 0.5) and its outer vertices at (1.025, 0.525).
    for (const Vec2& corner : corners) mesh->bindPoses.push_back(glm::translate(Mat4(1), -Vec3(corner, 0)));
    return mesh;
}

}  // namespace

void ToolFrameResizable::ListFields(Fields& fields) {
    ATRIUM_FIELDS(anchors, displayFrame, shadow);
}

void ToolFrameResizable::enableShadow(bool enabled) {
    if (shadow) shadow->SetActive(enabled);
}

void ToolFrameResizable::Toggle(bool shown) {
    GetNode().SetActive(shown);
}

bool ToolFrameResizable::IsShown() const {
    return GetNode().IsActive();
}

void ToolFrameResizable::SetOffset(Vec3 offset) {
    if (anchors.Root) anchors.Root->SetLocalPosition(offset);
    if (shadow) shadow->SetLocalPosition({offset.x, offset.y, 0});
    _requestRebuild();
}

void ToolFrameResizable::SetSize(Vec2 size) {
    const Vec2 half = size / 2.f;
    if (anchors.BottomLeft) anchors.BottomLeft->SetLocalPosition({-half.x, -half.y, 0});
    if (anchors.BottomRight) anchors.BottomRight->SetLocalPosition({half.x, -half.y, 0});
    if (anchors.TopLeft) anchors.TopLeft->SetLocalPosition({-half.x, half.y, 0});
    if (anchors.TopRight) anchors.TopRight->SetLocalPosition({half.x, half.y, 0});
    // The shadow has no bones and is scaled as a whole, so its margin grows with the picture: 0.06
    // in all at width 1, 0.12 at width 2.
    if (shadow) shadow->SetLocalScale({size.x, size.y, 1});
    _requestRebuild();
}

void ToolFrameResizable::OnEnable() {
    _requestRebuild();
}

void ToolFrameResizable::_requestRebuild() {
    if (!IsActiveAndEnabled()) return;
    CancelCalls("Rebuild");
    CallAfter("Rebuild", 0, {this, &ToolFrameResizable::_updateMesh});
}

void ToolFrameResizable::_updateMesh() {
    if (!displayFrame) displayFrame = GetNode().GetInChildren<SkinnedMeshRenderer>(scene::Search::All);
    if (!displayFrame) return;
    if (!_renderer) {
        _renderer = Get<MeshRenderer>();
        if (!_renderer) {
            _renderer = GetNode().Add<MeshRenderer>();
            // Copied only when the renderer is made here; a later change to the skinned frame's
            // materials does not reach it. It stays off until it has a mesh.
            _renderer->materials = displayFrame->materials;
            _renderer->SetEnabled(false);
        }
    }
    // A new mesh for each bake, since the previous one is still on show until _showBake replaces
    // it.
    auto baked = std::make_shared<Mesh>();
    displayFrame->BakeMesh(*baked);
    // A destroyed frame drops its timed calls, and with them this one.
    CallAfter("ShowBake", kBakeDelay, [this, baked] { _showBake(baked); });
}

void ToolFrameResizable::_showBake(std::shared_ptr<Mesh> baked) {
    displayFrame->SetEnabled(false);
    _renderer->mesh = std::move(baked);
    _renderer->SetEnabled(true);
    ++_bakes;
}

ToolFrameResizable& AddResizableFrame(Node& parent, std::string name, Vec3 position) {
    Node& root = parent.AddChild(std::move(name), position);
    auto& frame = root.Add<ToolFrameResizable>();
    Node& bones = root.AddChild("Root");
    frame.anchors.Root = bones;
    const std::array<Vec2, 4> corners{Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f)};
    const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    Ref<Node>* fields[] = {&frame.anchors.TopLeft, &frame.anchors.TopRight, &frame.anchors.BottomLeft,
                           &frame.anchors.BottomRight};
    for (int i = 0; i < 4; ++i) *fields[i] = bones.AddChild(names[i], Vec3(corners[size_t(i)], 0));
    Node& skin = root.AddChild("Frame");
    auto& renderer = skin.Add<SkinnedMeshRenderer>();
    renderer.mesh = FrameMesh(corners);
    renderer.materials = {theme::Wood(theme::kDarkWood)};
    renderer.rootBone = bones;
    renderer.bones = {bones, frame.anchors.TopLeft, frame.anchors.TopRight, frame.anchors.BottomLeft,
                      frame.anchors.BottomRight};
    frame.displayFrame = renderer;
    // The shadow: a soft dark card behind the picture, a little larger than it.
    Node& shadow = root.AddChild("Shadow");
    theme::AddShape(shadow, "Card", shapes::RoundedRect({1 + kShadowMargin, 1 + kShadowMargin}, 0.02f),
                    theme::Flat(Color::Rgb(0x000000, 0.25f)), {0, -0.01f, 0.01f});
    frame.shadow = shadow;
    return frame;
}

}  // namespace atrium::room_tools
