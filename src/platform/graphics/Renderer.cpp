/*
 * Keeps enabled renderers in the app's `Roster`, answers what they look like and whether a camera
 * sees them, and merges static meshes. Enabling adds a renderer to the roster and disabling takes
 * it out, with `_place` as its index there. Materials may be shared, so changes for one renderer
 * go through its own clone or through property blocks laid over the material. `CombineStatic`
 * builds new renderers from old ones and hides the old ones, which stay in the roster.
 */
#include "platform/graphics/Renderer.h"

#include <algorithm>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Roster.h"

namespace atrium::graphics {
namespace {

// Refuses whatever a merged renderer could not show: a lightmap place or property block belongs to
// one renderer and would be lost, and materials past the opaque queues are sorted by object.
bool CanCombine(const MeshRenderer& renderer) {
    // The exact type is asked for, since a derived renderer may draw something other than `mesh`.
    if (typeid(renderer) != typeid(MeshRenderer) || !renderer.IsEnabled() || renderer.forceHidden || renderer.occluded)
        return false;
    if (!renderer.mesh || renderer.lightmapIndex >= 0 || !renderer.GetPropertyBlock().IsEmpty()) return false;
    for (int slot = 0; slot < int(renderer.materials.size()); ++slot) {
        const auto& material = renderer.materials[slot];
        if (!material || material->Queue() > queue::kLastOpaque || !renderer.GetPropertyBlock(slot).IsEmpty())
            return false;
    }
    return true;
}

}  // namespace

void Roster::Add(Renderer& renderer) {
    renderer._place = uint32_t(renderers.size());
    // Given once and kept through disabling, whereas `_place` changes as others leave.
    if (renderer._serial == 0) renderer._serial = ++_nextSerial;
    renderer._roster = this;
    renderers.push_back(&renderer);
}

// Takes constant time by moving the last renderer into the gap, so the order is not kept: removing
// A from A, B, C leaves C, B, with C's `_place` now 0. For the last renderer itself the first two
// lines change nothing.
void Roster::Remove(Renderer& renderer) {
    renderers.back()->_place = renderer._place;
    renderers[renderer._place] = renderers.back();
    renderers.pop_back();
    renderer._roster = nullptr;
}

void Renderer::OnEnable() {
    Slot<Roster>().Add(*this);
}

void Renderer::OnDisable() {
    if (_roster) _roster->Remove(*this);
}

std::shared_ptr<Material> Renderer::SharedMaterial(int slot) const {
    return size_t(slot) < materials.size() ? materials[slot] : nullptr;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material, int slot) {
    // Slots skipped over are filled with null. A negative slot does not grow the list, and `at`
    // then throws.
    if (slot >= int(materials.size())) materials.resize(slot + 1);
    materials.at(slot) = std::move(material);
}

// `_ownMaterials` remembers which material was cloned for a slot. If another has been set there
// since, the two differ and the next call clones again.
Material& Renderer::OwnMaterial(int slot) {
    std::shared_ptr<Material> shared = SharedMaterial(slot);
    const Material* source = materials.empty() && slot == 0 ? DefaultMaterial() : shared.get();
    if (!source) throw std::out_of_range(fmt::format("{} has no material in slot {}", GetNode().name, slot));
    if (size_t(slot) >= _ownMaterials.size()) _ownMaterials.resize(slot + 1);
    // The test for null is needed where the default material stands in: an unset weak pointer also
    // locks to null and would pass for a match.
    if (!shared || _ownMaterials[slot].lock() != shared) {
        SetMaterial(source->Clone(), slot);
        _ownMaterials[slot] = materials[slot];
    }
    return *materials[slot];
}

// Blocks are stored one place up: slot -1 is at index 0 and slot 0 at index 1. Reading a block
// that was never edited gives the shared empty one and allocates nothing.
const PropertyBlock& Renderer::GetPropertyBlock(int slot) const {
    static const PropertyBlock empty;
    return size_t(slot + 1) < _blocks.size() ? _blocks[slot + 1] : empty;
}

PropertyBlock& Renderer::EditPropertyBlock(int slot) {
    // Slot 2 needs index 3, hence four blocks. Growing may move the blocks, so a reference from an
    // earlier call must not be kept across this one.
    if (slot + 1 >= int(_blocks.size())) _blocks.resize(slot + 2);
    return _blocks.at(slot + 1);
}

// Looks at the whole renderer's block and then at slot 0's material; blocks of single slots and
// the default material are not asked.
Color Renderer::GetColor() const {
    if (GetPropertyBlock().Has(kMainColor)) return GetPropertyBlock().GetColor(kMainColor);
    auto material = SharedMaterial();
    return material ? material->MainColor() : kWhite;
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(GetNode().WorldMatrix());
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled() || forceHidden) return false;
    return std::ranges::any_of(Slot<Roster>().cameras, [&](const Ref<Camera>& camera) {
        // `occluded` counts only against cameras that use occlusion culling; another camera may
        // still see the renderer.
        return Roster::IsOn(camera) && !(occluded && camera->useOcclusionCulling) &&
               (camera->cullingMask & scene::MaskOf(GetNode().Layer())) &&
               camera->GetFrustum().Intersects(WorldBounds());
    });
}

void Renderer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(materials, castsShadows, receivesShadows, usesLightProbes, forceHidden, lightmapIndex,
                  lightmapScaleOffset, sortingOrder, sortingRoot, alpha, onScreen);
}

void MeshRenderer::ListFields(Fields& fields) {
    Renderer::ListFields(fields);
    ATRIUM_FIELDS(mesh);
}

MeshRenderer& AddMesh(scene::Node& node, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto& renderer = node.Add<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(std::move(material));
    return renderer;
}

void CombineStatic(scene::Node& root) {
    // One renderer for each layer and way of taking shadows, with a sub-mesh for each material: the picture takes a
    // draw for each, and the shadows one for them all.
    struct Piece {
        const Mesh* mesh;
        Mat4 toRoot;
        int subMesh;
    };
    struct Batch {
        const MeshRenderer* like;
        std::vector<std::pair<std::shared_ptr<Material>, std::vector<Piece>>> byMaterial;
    };
    // Pieces are stored in the root's space, as the merged child hangs below it: with unrotated,
    // unscaled nodes, a root at x = 10 and a mesh at x = 12 give a piece at x = 2.
    const Mat4 toRoot = glm::inverse(root.WorldMatrix());
    std::vector<Batch> batches;
    // Finds or makes the batch and material list for a source. The reference holds only until the
    // next call, which may grow either vector.
    auto piecesFor = [&](const MeshRenderer& source, const std::shared_ptr<Material>& material) -> std::vector<Piece>& {
        auto batch = std::ranges::find_if(batches, [&](const Batch& each) {
            return each.like->GetNode().Layer() == source.GetNode().Layer() &&
                   each.like->castsShadows == source.castsShadows &&
                   each.like->receivesShadows == source.receivesShadows;
        });
        if (batch == batches.end()) batch = batches.insert(batches.end(), {&source, {}});
        auto slot = std::ranges::find(batch->byMaterial, material, [](const auto& each) { return each.first; });
        if (slot == batch->byMaterial.end()) slot = batch->byMaterial.insert(slot, {material, {}});
        return slot->second;
    };
    // Climbs until it meets the root or an inactive node, and only the first counts as shown. The
    // root's own switch is not looked at.
    auto isShown = [&](Ref<scene::Node> node) {
        while (node != &root && node->IsActiveSelf()) node = node->Parent();
        return node == &root;
    };
    std::vector<MeshRenderer*> combined;
    for (const Ref<MeshRenderer>& source : root.GetAllInChildren<MeshRenderer>(scene::Search::All)) {
        if (!CanCombine(*source) || !isShown(source->GetNode())) continue;
        combined.push_back(source.Get());
        for (int slot = 0; slot < int(source->materials.size()); ++slot) {
            // With three materials on two sub-meshes, slot 2 takes sub-mesh 1 again, just as the
            // unmerged renderer draws it.
            piecesFor(*source, source->materials[slot])
                .push_back({source->mesh.get(), toRoot * source->GetNode().WorldMatrix(),
                            std::min(slot, source->mesh->SubMeshCount() - 1)});
        }
    }
    for (const Batch& batch : batches) {
        const std::string name = batch.byMaterial.size() == 1 ? batch.byMaterial[0].first->name
                                                              : fmt::format("{} materials", batch.byMaterial.size());
        MeshRenderer& merged = root.AddChild("Combined " + name).Add<MeshRenderer>();
        merged.mesh = std::make_shared<Mesh>();
        merged.GetNode().SetLayer(batch.like->GetNode().Layer());
        merged.castsShadows = batch.like->castsShadows;
        merged.receivesShadows = batch.like->receivesShadows;
        for (const auto& [material, pieces] : batch.byMaterial) {
            // Begun for each material but the first, so that sub-mesh i goes with `materials[i]`.
            if (!merged.materials.empty()) merged.mesh->BeginSubMesh();
            merged.materials.push_back(material);
            for (const Piece& piece : pieces) merged.mesh->Append(*piece.mesh, piece.toRoot, piece.subMesh);
        }
    }
    // Done last, as `like` and the meshes are still read above. It also keeps a second call from
    // merging these sources again, since `CanCombine` refuses hidden ones.
    for (MeshRenderer* source : combined) source->forceHidden = true;
}

}  // namespace atrium::graphics
