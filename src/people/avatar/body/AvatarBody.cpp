/*
 * Applies a look to the body's meshes in three steps: set the shape weights on the skinned meshes,
 * bake each one into a plain renderer on the same node, then write the cloth's values and motive
 * to what is drawn. The steps build on each other, as a bake freezes the weights and the material
 * code looks for the baked renderer first. The last look is kept so that enabling the part can
 * repeat the bake and the cloth without a new call. A motive may have to be fetched, so it arrives
 * later, in a task of its own.
 */
#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LookRules.h"
#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "platform/base/Log.h"
#include "platform/base/Wait.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

namespace {
/// Motives come as wide as the shirt's print needs.
constexpr int kMotiveWidth = 512;
}  // namespace

void AvatarBody::OnStart() {
    // Its levels are switched by the avatar's group, through the baked renderers: it never joins the controller.
    if (!bodyComponents.empty() && bodyComponents[0] && bodyComponents[0]->mesh && bodyComponents[0]->mesh->mesh)
        blendShapeCount = int(bodyComponents[0]->mesh->mesh->blendShapes.size());
}

void AvatarBody::OnEnable() {
    // Before the first look there are no weights or colours worth freezing; the first _setConfig
    // does the work then.
    if (!_hasLook) return;
    _bakeMesh();
    _setMaterial(_currentLook);
}

void AvatarBody::_setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) {
    AvatarBodyPart::_setConfig(look, firstPersonLayer, thirdPersonLayer);
    _currentLook = look;
    _hasLook = true;
    _configureShape(look);
    // On this path an editor avatar gets its shape weights and nothing more: its skinned meshes
    // stay on, unbaked, and no cloth or skin is written.
    if (avatar && avatar->AvatarType == AvatarTypeEnum::Editor) return;
    _bakeMesh();
    _setMaterial(_currentLook);
    // The neck and what a V-neck shows are skin.
    model::ShaderElements& skin = look.head.shaderElements;
    // This has to follow both calls above. _setMaterial writes the cloth to each material, the
    // neck's included, and this puts skin back on index 1. The bake has turned the skinned mesh
    // off, which is how SetMaterialValues knows to write to the baked renderer.
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (component)
            component->SetMaterialValues(skin.shaderColorElements, skin.shaderFloatElements, skin.shaderBoolElements,
                                         1);
    }
}

// Sets the mesh's shape weights by name, not by position. With mesh shapes "Slim0" and "Wide0" and
// one look shape "Wide" of value 40, the stems are "Slim" and "Wide"; the second is found in
// "Wide", so mesh shape 1 gets 40. A look without shapes leaves the weights as they are.
void AvatarBody::_configureShape(const model::AvatarLook& look) {
    const auto& shapes = look.body.shapes;
    if (shapes.empty()) return;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (!component || !component->mesh || !component->mesh->mesh) continue;
        graphics::SkinnedMeshRenderer& skinned = *component->mesh;
        const auto& meshShapes = skinned.mesh->blendShapes;
        // A mesh's shape answers to every look shape that contains its name less the last letter.
        std::vector<std::string> shortened;
        for (const auto& shape : meshShapes)
            shortened.push_back(shape.name.substr(0, shape.name.empty() ? 0 : shape.name.size() - 1));
        for (size_t p = 0; p < shapes.size() && p < meshShapes.size(); ++p) {
            for (size_t j = 0; j < shortened.size(); ++j) {
                if (shapes[p].n.find(shortened[j]) == std::string::npos) continue;
                skinned.SetBlendShapeWeight(int(j), shapes[p].v);
                // The first stem that fits takes the value; later mesh shapes with a fitting stem
                // are not touched by this look shape.
                break;
            }
        }
    }
}

// Can be called again at little cost: a component whose inputs haven't changed keeps its baked
// mesh, and only its materials and enabled states are set again.
void AvatarBody::_bakeMesh() {
    std::vector<Ref<graphics::Renderer>> added;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (!component || !component->mesh) continue;
        graphics::SkinnedMeshRenderer& skinned = *component->mesh;
        scene::Node& node = component->GetNode();
        Ref<graphics::MeshRenderer> baked;
        for (const Ref<graphics::MeshRenderer>& renderer : node.GetAll<graphics::MeshRenderer>()) {
            // A skinned renderer is a mesh renderer too, so the search returns both kinds; the
            // cast leaves out the source of the bake.
            if (!renderer.As<graphics::SkinnedMeshRenderer>()) baked = renderer;
        }
        // A renderer is made once for each node and found again by later calls. It copies the
        // lighting settings of the skinned one, so that the body is lit as before.
        if (!baked) {
            baked = node.Add<graphics::MeshRenderer>();
            baked->probeAnchor = skinned.probeAnchor;
            baked->castsShadows = skinned.castsShadows;
            baked->usesLightProbes = skinned.usesLightProbes;
            baked->receivesShadows = skinned.receivesShadows;
            added.push_back(baked);
        }
        // Collects what the baked result depends on: the source mesh, the shape weights and the
        // bone matrices. They are compared with those of the last bake below.
        Bake now{.source = skinned.mesh};
        if (skinned.mesh) {
            for (int shape = 0; shape < int(skinned.mesh->blendShapes.size()); ++shape)
                now.weights.push_back(skinned.BlendShapeWeight(shape));
            // The bones are taken relative to the mesh's own node, so that a changed pose calls
            // for a new bake, but walking or turning the whole avatar in principle doesn't. The
            // comparison is exact, so rounding can still cause one.
            const Mat4 toLocal = glm::inverse(skinned.GetNode().WorldMatrix());
            for (size_t bone = 0; bone < skinned.mesh->bindPoses.size(); ++bone) {
                // A bone that isn't bound counts as standing at the mesh's node, which leaves
                // about the bind pose alone in the product.
                const bool hasBone = bone < skinned.bones.size() && skinned.bones[bone];
                now.bones.push_back(toLocal *
                                    (hasBone ? skinned.bones[bone]->WorldMatrix() : skinned.GetNode().WorldMatrix()) *
                                    skinned.mesh->bindPoses[bone]);
            }
        }
        // Compares owners, not addresses, so a new mesh that lands at a freed one's address isn't
        // taken for the old one.
        const auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
        Bake& last = _bakes[baked.Get()];
        // The result is checked as well: if the renderer's mesh was replaced since, or there was
        // none yet, equal inputs are not enough.
        const bool kept = baked->mesh && same(last.result, baked->mesh) && same(last.source, now.source) &&
                          last.weights == now.weights && last.bones == now.bones;
        if (!kept) {
            auto mesh = std::make_shared<graphics::Mesh>();
            skinned.BakeMesh(*mesh);
            // A baked body is drawn as it stands: the room that its bones and shapes took goes too.
            mesh->boneWeights.shrink_to_fit();
            mesh->bindPoses.shrink_to_fit();
            mesh->blendShapes.shrink_to_fit();
            mesh->name = skinned.mesh ? skinned.mesh->name : node.name;
            baked->mesh = std::move(mesh);
            // The result must be noted before the record is moved into `last`, or the next call
            // would find no match and bake again.
            now.result = baked->mesh;
            last = std::move(now);
        }
        // All of them: the neck is a second sub-mesh, in skin.
        baked->materials = skinned.materials;
        // Comes after the weights and bones were read. From here the baked renderer draws alone,
        // and the disabled component is passed over by AvatarBodyPart::SetLod, which would
        // otherwise switch its node.
        skinned.SetEnabled(false);
        component->SetEnabled(false);
    }
    // Only renderers made in this call are handed over; those found again were passed on when they
    // were made.
    if (!added.empty() && avatar) avatar->SetLod(added);
}

void AvatarBody::_setMaterial(const model::AvatarLook& look) {
    model::ShaderElements elements;
    const model::Cloth cloth = look.body.cloth.value_or(model::Cloth{});
    const model::ShaderElements& clothValues = cloth.shaderElements;
    // One filled list is enough for the cloth's own values to be used whole; they aren't mixed
    // with the body's. Otherwise only the body's colours are taken.
    const bool clothHasValues = !clothValues.shaderColorElements.empty() || !clothValues.shaderFloatElements.empty() ||
                                !clothValues.shaderBoolElements.empty() || !clothValues.shaderTextureElements.empty();
    if (clothHasValues) {
        elements = clothValues;
    } else {
        elements.shaderColorElements = look.body.shaderColorElements;
    }
    MaterialDefaults::SetClothDefaults(elements);
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (!component) continue;
        auto renderers = component->GetNode().GetAllInChildren<graphics::MeshRenderer>(scene::Search::All);
        Ref<graphics::MeshRenderer> renderer;
        for (const auto& candidate : renderers) {
            // A plain renderer wins wherever it stands in the list; a skinned one is taken only
            // while nothing else was found, as when the body isn't baked.
            if (!candidate.As<graphics::SkinnedMeshRenderer>() || !renderer) renderer = candidate;
        }
        if (!renderer) continue;
        for (int index = 0; index < int(renderer->materials.size()); ++index)
            MaterialUtil::ApplyShaderElements(elements, *renderer, _skinBlock, index, false);
    }
    if (!cloth.motive.empty()) _motive = Run(_loadMotive(cloth.motive, look.lastModified));
}

// Both arguments are taken by value because the coroutine can go on after _setMaterial has
// returned, when its local cloth is gone.
Task<> AvatarBody::_loadMotive(std::string motiveId, int lookLastModified) {
    // Motives of the built-in set resolve at once; a user's own come from the avatar back end.
    std::shared_ptr<graphics::Texture> image = MaterialUtil::ResolveTexture("Cloth/Motive/" + motiveId);
    if (!image && avatar_api::AvatarApiFacade::IsInitialized()) {
        // Another's motive is stored under that user; an empty id is the one logged in here.
        std::string userId;
        if (avatar && avatar->AvatarType == AvatarTypeEnum::Remote) {
            const auto view = avatar->Get<relay::View>();
            if (const Ref<relay::Player> owner = view ? view->Owner() : nullptr) {
                const Value id = owner->Property(model::player_key::kUserId);
                if (id.Is(Value::Kind::Text)) userId = id.AsText();
            }
        }
        try {
            const std::string path = co_await avatar_api::AvatarApiFacade::GetMediaUrl(userId, motiveId);
            if (!path.empty())
                image = co_await api::ApiV2::GetStorageImage(path, kMotiveWidth, api::ImageCompressionEnum::astc,
                                                             std::to_string(lookLastModified));
        } catch (const std::exception& error) {
            Log::Error("AvatarBody: the motive {} could not be loaded: {}", motiveId, error.what());
            // A failed download ends here and leaves the shirt's values as they were written.
            co_return;
        }
        if (!image) Log::Error("AvatarBody: the motive {} could not be loaded", motiveId);
    }
    if (!image) co_return;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (!component) continue;
        // Only baked renderers get the motive, and only at index 0, the cloth; index 1 is the
        // neck. Both callers of _setMaterial bake first, so the renderer exists by now.
        for (const auto& renderer : component->GetNode().GetAll<graphics::MeshRenderer>()) {
            if (renderer.As<graphics::SkinnedMeshRenderer>()) continue;
            if (avatar && avatar->materialDebug) {
                renderer->OwnMaterial(0).SetTexture("_MapMotive", image);
            } else {
                component->UpdateMaterialBlock(*renderer, "_MapMotive", image, 0);
            }
        }
    }
}

}  // namespace atrium::avatar
