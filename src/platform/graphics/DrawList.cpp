/*
 * Gathers what one view or shadow pass has to draw and puts it in order. `BeginView` comes first:
 * it sets the eye and marks the levels of detail to leave out. `Collect` then filters the
 * renderers, `_add` turns each into one item per material slot, and for shadows `_addCasters`
 * joins neighbouring sub-meshes. The sorted list brings together items that `CanBeDrawnWith` can
 * join.
 */
#include "platform/graphics/DrawList.h"

#include <algorithm>
#include <tuple>

#include "platform/graphics/Lighting.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Roster.h"

namespace atrium::graphics {
namespace {

// A block with nothing but the main colour does not make an item unique, so things that differ
// just in colour can still be drawn together.
bool HoldsMoreThanColor(const PropertyBlock& block) {
    return !block.IsEmpty() && (block.Entries().size() > 1 || !block.Has(kMainColor));
}

bool ComesBefore(const DrawItem* a, const DrawItem* b) {
    // Equal queues mean both items are on the same side of `kLastOpaque`, so testing `a` alone at
    // the end is enough.
    if (a->queue != b->queue) return a->queue < b->queue;
    // Solid things are grouped by what they share; see-through ones must go from back to front.
    auto solid = [](const DrawItem* i) {
        // Distance comes after everything shared, so nearer things go first just within a group.
        // The serial settles ties and keeps the order steady from frame to frame.
        return std::tuple(i->outerOrder, i->material, i->mesh, i->subMesh, i->subMeshCount, i->isUnique, i->isMirrored,
                          i->receivesShadows, i->distance, i->serial);
    };
    auto seeThrough = [](const DrawItem* i) {
        // Items with one sorting root share its distance and an outer order of 0, so
        // `sortingOrder` decides among them. Without a root it already counts as the outer order,
        // ahead of distance.
        return std::tuple(i->outerOrder, -i->distance, i->renderer->sortingRoot.Key(), i->renderer->sortingOrder,
                          i->serial, i->slot);
    };
    return a->queue <= queue::kLastOpaque ? solid(a) < solid(b) : seeThrough(a) < seeThrough(b);
}

/// What a renderer's slot reads for a value: its own, the renderer's, else the material's.
const PropertyValue* ValueOf(const Renderer& renderer, int slot, const Material& material, uint64_t key) {
    if (const PropertyValue* value = renderer.GetPropertyBlock(slot).Find(key)) return value;
    if (const PropertyValue* value = renderer.GetPropertyBlock().Find(key)) return value;
    return material.Find(key);
}

/// Whether its depth is the plain one of its triangles: nothing cuts fragments out, and the vertex code, if any, has
/// no offsets to add.
bool CastsPlainly(const Renderer& renderer, int slot, const Material& material) {
    const Shader& shader = material.GetShader();
    if (shader.queue == queue::kCutout || material.HasKeyword("_ALPHATEST_ON")) return false;
    if (shader.vertex.empty()) return true;
    if (shader.displacedBy.empty() || shader.surface.find("discard") != std::string::npos ||
        shader.surface.find("gl_FragDepth") != std::string::npos)
        return false;
    // A value that is missing or is no texture gives null here, which counts as no offset, just
    // like a black texture.
    const auto* texture = std::get_if<std::shared_ptr<Texture>>(
        ValueOf(renderer, slot, material, PropertyBlock::KeyOf(shader.displacedBy)));
    return !texture || !*texture || *texture == Texture::Black();
}

/// Whether the next sub-mesh casts as the run before it does: the same vertex code with the same values, and nothing
/// in either that cuts a fragment out, so that the run's material can draw its depth too.
bool MovesAlike(const Renderer& renderer, const DrawItem& run, const DrawItem& next) {
    if (run.subMesh + run.subMeshCount != next.subMesh) return false;
    const Material &a = *run.material, &b = *next.material;
    const Shader &first = a.GetShader(), &second = b.GetShader();
    auto cuts = [](const Material& material) {
        const std::string& surface = material.GetShader().surface;
        return material.GetShader().queue == queue::kCutout || material.HasKeyword("_ALPHATEST_ON") ||
               surface.find("discard") != std::string::npos || surface.find("gl_FragDepth") != std::string::npos;
    };
    if (first.vertex != second.vertex || first.vertex.find("vTint") != std::string::npos ||
        a.Keywords() != b.Keywords() || cuts(a) || cuts(b))
        return false;
    // Both shaders' properties are gone through, as one may declare a name that the other lacks.
    // Names are sought as plain text, so one that is part of a longer name is compared too; that
    // can cost a join but not make a wrong one.
    for (const Shader* shader : {&first, &second}) {
        for (const PropertyBlock::Entry& entry : shader->properties.Entries()) {
            if (first.vertex.find(entry.name) == std::string::npos) continue;
            const PropertyValue *x = ValueOf(renderer, run.slot, a, entry.key),
                                *y = ValueOf(renderer, next.slot, b, entry.key);
            // Two missing values are alike; one missing and one present are not.
            if (!x || !y ? x != y : !(*x == *y)) return false;
        }
    }
    return true;
}

}  // namespace

// One shared object: `_addCasters` knows plain runs by its address, and casters with different
// materials can be drawn together through it.
const Material& DrawList::Depth() {
    static const Material depth{shader::kUnlit};
    return depth;
}

// Whether there is a clip rectangle must match, but not which one it is.
bool DrawItem::CanBeDrawnWith(const DrawItem& other) const {
    return !isUnique && !other.isUnique && mesh == other.mesh && subMesh == other.subMesh &&
           subMeshCount == other.subMeshCount && material == other.material && isMirrored == other.isMirrored &&
           receivesShadows == other.receivesShadows &&
           renderer->clipRect.has_value() == other.renderer->clipRect.has_value();
}

void DrawList::BeginView(const View& view, bool occlusionCulling) {
    _eye = view.pose.position;
    _occlusionCulling = occlusionCulling;
    // A new number makes the marks of earlier views void, so `_hiddenInView` needs no clearing.
    // Each `Collect` until the next call shares this eye and these marks, shadows included.
    ++_viewNumber;
    for (const Ref<LodGroup>& group : Slot<Roster>().lodGroups) {
        if (Roster::IsOn(group)) group->_hideOtherLevels(view, _viewNumber);
    }
}

void DrawList::Collect(Pass pass, const Mat4& worldToClip, scene::LayerMask layers) {
    _items.clear();
    _sorted.clear();
    _rendererCount = 0;
    Frustum frustum = Frustum::Of(worldToClip);
    for (Renderer* renderer : Slot<Roster>().renderers) {
        if (renderer->forceHidden || (renderer->occluded && _occlusionCulling) ||
            renderer->_hiddenInView == _viewNumber || renderer->onScreen != (pass == Pass::Screen))
            continue;
        if (!(layers & scene::MaskOf(renderer->GetNode().Layer())) ||
            (pass == Pass::Shadows && !renderer->castsShadows))
            continue;
        if (Bounds bounds = renderer->WorldBounds(); frustum.Intersects(bounds)) _add(*renderer, pass, bounds.center);
    }
    // Pointers are taken once all items are in, because a growing vector moves its elements.
    for (const DrawItem& item : _items) _sorted.push_back(&item);
    std::ranges::sort(_sorted, ComesBefore);
}

void DrawList::_add(Renderer& renderer, Pass pass, Vec3 center) {
    const Mesh* mesh = renderer.MeshToDraw(_eye);
    if (!mesh || mesh->indices.empty()) return;
    ++_rendererCount;
    DrawItem item{.renderer = &renderer,
                  .mesh = mesh,
                  .bones = renderer.BonesToDraw(),
                  .center = center,
                  .serial = renderer._serial};
    if (!renderer.DrawsInWorldSpace()) item.toWorld = renderer.GetNode().WorldMatrix();
    // A negative determinant, as from a scale of (-1, 1, 1), turns the triangles' winding around.
    // A skinned mesh is judged by its first bone.
    item.isMirrored = glm::determinant(glm::mat3(item.bones.empty() ? item.toWorld : item.bones[0])) < 0;
    item.outerOrder = renderer.sortingRoot ? 0 : renderer.sortingOrder;
    Vec3 place = renderer.sortingRoot ? renderer.sortingRoot->Position() : center;
    // On the screen, depth is z alone; elsewhere it is the distance to the eye, taken from the
    // sorting root if there is one so that its parts stay together.
    item.distance = pass == Pass::Screen ? place.z : Distance(place, _eye);

    if (pass == Pass::Shadows) {
        _addCasters(renderer, item, mesh->SubMeshCount());
        return;
    }
    item.receivesShadows = renderer.receivesShadows;
    bool usesProbes = pass == Pass::Scene && renderer.usesLightProbes && !Lighting::Current().lightProbes.empty();
    bool isUnique =
        !item.bones.empty() || renderer.lightmapIndex >= 0 || HoldsMoreThanColor(renderer.GetPropertyBlock());
    // Runs at least once, so a renderer without materials is drawn with its default one.
    for (item.slot = 0; item.slot < std::max(int(renderer.materials.size()), 1); ++item.slot) {
        item.material = renderer.materials.empty() ? renderer.DefaultMaterial() : renderer.materials[item.slot].get();
        if (!item.material) continue;
        item.queue = item.material->Queue();
        if (item.queue > queue::kLastOpaque && renderer.alpha <= 0) continue;
        // Slots beyond the last sub-mesh draw that one again: three materials on two sub-meshes
        // give 0, 1, 1.
        item.subMesh = std::min(item.slot, mesh->SubMeshCount() - 1);
        item.isUnique = isUnique || HoldsMoreThanColor(renderer.GetPropertyBlock(item.slot)) ||
                        (usesProbes && item.material->GetShader().isLit);
        _items.push_back(item);
    }
}

void DrawList::_addCasters(const Renderer& renderer, DrawItem item, int subMeshes) {
    // Faces are not culled in the shadow pass, so a mirrored caster goes with the others; the runs of sub-meshes
    // that cast plainly, or alike, are one range each, and what only draws the last sub-mesh again adds nothing.
    item.isMirrored = false;
    const int slots = std::max(int(renderer.materials.size()), 1);
    // An index and not a pointer, since `push_back` may move the items.
    std::optional<size_t> run;
    for (item.slot = 0; item.slot < std::min(slots, subMeshes); ++item.slot) {
        item.material = renderer.materials.empty() ? renderer.DefaultMaterial() : renderer.materials[item.slot].get();
        // See-through materials and those without the depth pass cast nothing and end the run.
        // With slot 2 of four see-through and the rest plain, the items are sub-meshes 0 to 1 and
        // sub-mesh 3.
        if (!item.material || item.material->Queue() > queue::kLastOpaque ||
            !item.material->GetShaderPassEnabled("DepthOnly")) {
            run.reset();
            continue;
        }
        // One queue for all casters, so that cutouts and plain ones are sorted by what they share.
        item.queue = queue::kOpaque;
        item.subMesh = item.slot;
        if (CastsPlainly(renderer, item.slot, *item.material)) {
            if (run && _items[*run].material == &Depth() &&
                _items[*run].subMesh + _items[*run].subMeshCount == item.subMesh) {
                ++_items[*run].subMeshCount;
                continue;
            }
            item.material = &Depth();
            // The shared depth material stands in for the slot's own, so property blocks do not
            // matter here; just bones keep the item from being joined with others.
            item.isUnique = !item.bones.empty();
            run = _items.size();
            _items.push_back(item);
        } else {
            // Its own shader moves the vertices or cuts them out, with values of its own.
            item.isUnique = !item.bones.empty() || HoldsMoreThanColor(renderer.GetPropertyBlock()) ||
                            HoldsMoreThanColor(renderer.GetPropertyBlock(item.slot));
            // The run keeps the material and slot of its first sub-mesh, and each further one is
            // compared with those.
            if (run && MovesAlike(renderer, _items[*run], item)) {
                ++_items[*run].subMeshCount;
                continue;
            }
            run = _items.size();
            _items.push_back(item);
        }
    }
}

}  // namespace atrium::graphics
