/*
 * Prepares looks for avatars and applies them to body parts. Load first bakes the look's head
 * shapes into a texture for each level of detail of a face or beard, then hands the whole look to
 * the part. Presets, resource names, the baker and a cache of shape indices sit in one shared
 * state, which the accessors return by reference, so a change made through them is seen by later
 * calls. GetFakeLook needs no stored look: it varies a sample and picks models from the shared
 * resource names.
 */
#include "people/avatar/config/AvatarConfigLoader.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/graphics/Mesh.h"
#include "platform/scene/Node.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

namespace {

struct LoaderState {
    // The order is the constructor's: five folders, then five lists of names, both as hair, cloth,
    // beard, hats, shades. All are strings or lists of strings, so the compiler does not notice
    // two that are swapped.
    AvatarResourcesList resources{"Haircuts",
                                  "Cloth",
                                  "Beard",
                                  "Hats",
                                  "Shades",
                                  model::CatalogueNames(model::CatalogueHaircuts(), model::kRandomHaircuts),
                                  {"Cloth"},
                                  {"Beard"},
                                  model::CatalogueNames(model::CatalogueHats(), model::kRandomHats),
                                  model::CatalogueNames(model::CatalogueShades(), model::kRandomShades)};
    std::optional<std::vector<model::AvatarPreset>> presets;
    bool isPresetsUpdated = false;
    // Empty until the level of detail provides it; _bakeBlendShapes then bakes no texture.
    HeadShapeBaking baker;
    /// For each generator, which of its shapes the names of looks' shapes found.
    std::map<const graphics::Mesh*, std::unordered_map<std::string, int>> shapeIndices;
};

LoaderState& State() {
    return Slot<LoaderState>();
}

/// The first of a generator's shapes whose name holds a look shape's name, or -1. A head is baked at each level of
/// detail each time a look changes, and the generators are resources, which stay while the app runs.
int ShapeIndex(const graphics::Mesh& generator, const std::string& name) {
    // The names come from anyone's look.
    constexpr size_t kKnownNames = 4096;
    // The key is the mesh's address, which holds only while generators stay loaded. A mesh built
    // at the address of a freed one would get the other's indices.
    std::unordered_map<std::string, int>& known = State().shapeIndices[&generator];
    if (const auto found = known.find(name); found != known.end()) return found->second;
    // Bounds the memory that unknown names can take. The whole map goes at once, and the names
    // still in use are simply searched again.
    if (known.size() >= kKnownNames) known.clear();
    int index = -1;
    for (size_t i = 0; i < generator.blendShapes.size(); ++i) {
        if (Contains(generator.blendShapes[i].name, name)) {
            index = int(i);
            break;
        }
    }
    // A miss is stored as well, as -1, so a name that no shape holds costs one search and not one
    // for each bake.
    known.emplace(name, index);
    return index;
}

/// Both ends may be drawn.
float Between(float low, float high) {
    // The remainder reaches 1000000 itself, which gives exactly high, and 0 gives low. For 0 to
    // 0.9, a remainder of 500000 gives 0.45.
    return low + (high - low) * float(Random::Current().Next() % 1000001) / 1000000.f;
}

/// Six hex digits, red, green and blue, without "#".
std::string RandomColor(float redLow, float greenLow, float greenHigh, float blueLow, float blueHigh) {
    // The clamp keeps each channel within two hex digits: 0.8 becomes 204, written CC, and 1
    // becomes FF.
    const auto byte = [](float value) { return int(std::lround(std::clamp(value, 0.f, 1.f) * 255)); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(Between(redLow, 1)), byte(Between(greenLow, greenHigh)),
                       byte(Between(blueLow, blueHigh)));
}

// The list must not be empty, and the index relies on Range leaving out its upper end.
const std::string& Pick(const std::vector<std::string>& names) {
    return names[size_t(Random::Current().Range(0, int(names.size())))];
}

}  // namespace

const std::vector<std::string>& AvatarConfigLoader::sourceStringsFace() {
    // The position in the list is the level of detail, which _bakeBlendShapes uses as the index
    // for the generator and for the target mesh alike.
    static const std::vector<std::string> names{"Avatar_ShapeBuilder_LOD0", "Avatar_ShapeBuilder_LOD1",
                                                "Avatar_ShapeBuilder_LOD2", "Avatar_ShapeBuilder_LOD3",
                                                "Avatar_ShapeBuilder_LOD4", "Avatar_ShapeBuilder_LOD5"};
    return names;
}

const std::vector<std::string>& AvatarConfigLoader::sourceStringsBeard() {
    // Three levels only, so a beard's meshes from level 3 on are not baked.
    static const std::vector<std::string> names{"Beard/Beard_ShapeBuilder_LOD0", "Beard/Beard_ShapeBuilder_LOD1",
                                                "Beard/Beard_ShapeBuilder_LOD2"};
    return names;
}

AvatarResourcesList& AvatarConfigLoader::ResourcesList() {
    return State().resources;
}

std::optional<std::vector<model::AvatarPreset>>& AvatarConfigLoader::presets() {
    return State().presets;
}

bool& AvatarConfigLoader::isPresetsUpdated() {
    return State().isPresetsUpdated;
}

HeadShapeBaking& AvatarConfigLoader::Baker() {
    return State().baker;
}

Task<bool> AvatarConfigLoader::LoadPresets() {
    const auto answer = co_await avatar_api::AvatarApiFacade::GetPresetsAll();
    // A failed call and an empty list both leave the known presets and the flag as they were.
    if (!answer || answer->presets.empty()) co_return false;
    UpdatePresets(answer->presets);
    co_return true;
}

void AvatarConfigLoader::UpdatePresets(const std::optional<std::vector<model::AvatarPreset>>& presetsList) {
    if (!presetsList) return;
    State().presets = presetsList;
    State().isPresetsUpdated = true;
}

void AvatarConfigLoader::Load(const model::AvatarLook& look, IAvatarConfigTarget& bodyPart,
                              AvatarLayer firstPersonLayer, AvatarLayer thirdPersonLayer) {
    // A part without level meshes skips the baking but still gets its look.
    if (!bodyPart.LevelMeshes().empty()) _bakeBlendShapes(look, bodyPart);
    bodyPart.SetConfig(look, firstPersonLayer, thirdPersonLayer);
}

void AvatarConfigLoader::_bakeBlendShapes(const model::AvatarLook& look, IAvatarConfigTarget& bodyPart) {
    using Kind = IAvatarConfigTarget::Kind;
    const Kind kind = bodyPart.ConfigKind();
    if ((kind != Kind::Face && kind != Kind::Beard) || look.head.shapes.empty()) return;
    const std::vector<std::string>& generators = kind == Kind::Face ? sourceStringsFace() : sourceStringsBeard();
    const std::vector<Ref<graphics::SkinnedMeshRenderer>> levels = bodyPart.LevelMeshes();

    // Levels below the skipped one are left out, and a negative setting counts as 0. With 2, a
    // face is baked at levels 2 to 5 and a beard at level 2 alone.
    for (int level = std::max(0, rendering::AvatarManager::SkipAvatarLevel()); level < int(generators.size());
         ++level) {
        if (level >= int(levels.size()) || !levels[size_t(level)]) continue;
        graphics::SkinnedMeshRenderer& target = *levels[size_t(level)];
        if (!target.mesh || target.mesh->blendShapes.empty()) continue;
        const std::shared_ptr<graphics::Mesh> generator =
            scene::LoadResource<graphics::Mesh>(generators[size_t(level)]);
        if (!generator) continue;

        // The first of the generator's shapes whose name holds the look's takes its weight.
        std::vector<float> weights(generator->blendShapes.size(), 0.f);
        for (const model::Shape& shape : look.head.shapes) {
            // The weights follow the generator's order, and shapes the look does not name stay at
            // 0. If only the second of three shapes is found, with 30, the result is 0, 30, 0.
            // When two names find the same shape, the later weight stands.
            if (const int index = ShapeIndex(*generator, shape.n); index >= 0) weights[size_t(index)] = shape.v;
        }
        if (Baker()) {
            if (std::shared_ptr<graphics::Texture> delta = Baker()(*generator, weights, target)) {
                // Each material slot has a property block of its own, so each gets the texture;
                // slot 0 gets it even when the target lists no materials.
                for (int slot = 0; slot < std::max(1, int(target.materials.size())); ++slot)
                    target.EditPropertyBlock(slot).Set(DeltaTexture, delta);
            }
        }
        // A look is baked again and again on the same meshes. The check keeps the prefix from
        // piling up in the name.
        if (!Contains(generator->name, "Generator")) generator->name = "Generator " + generator->name;
        if (!Contains(target.mesh->name, "FinalAvatar")) target.mesh->name = "FinalAvatar " + target.GetNode().name;
    }
}

model::AvatarLook AvatarConfigLoader::GetFakeLook() {
    // Read once: a room makes one for each look that it cannot read.
    static const model::AvatarLook sample = FromJson<model::AvatarLook>(testConfig());
    // A copy, so the draws vary the sample's own values each time and do not drift from one look
    // to the next.
    model::AvatarLook look = sample;
    model::ShaderElements& head = look.head.shaderElements;
    for (auto& element : head.shaderFloatElements) element.f = Between(element.f - 0.2f, element.f + 0.2f);
    for (auto& element : head.shaderColorElements) element.c = RandomColor(0.9f, 0.82f, 0.99f, 0.8f, 0.85f);
    // Rounds to 0 or 1. Draws up to 0.5 give 0, as the tie goes to the even number, and those
    // above give 1, which is about 44 in 100.
    for (auto& element : head.shaderBoolElements) element.f = std::nearbyint(Between(0, 0.9f));

    if (!look.head.accessoriesList) look.head.accessoriesList.emplace();
    model::AccessoriesList& accessories = *look.head.accessoriesList;
    accessories.hat.modelName = Pick(ResourcesList().Hats);
    // About six looks in ten lose the hat again, and the glasses below are drawn the same way but
    // independently.
    if (Between(0, 1) > 0.4f) accessories.hat.modelName = "";
    accessories.shade.modelName = Pick(ResourcesList().Shades);
    if (Between(0, 1) > 0.4f) accessories.shade.modelName = "";

    look.head.hairElements.hairString = Pick(ResourcesList().Hair);
    // True for about one in ten, each element drawn by itself.
    for (auto& element : look.head.beardElements.beardBoolElements) element.b = Between(0, 1) > 0.9f;
    for (auto& element : look.head.hairElements.shaderElements.shaderColorElements)
        element.c = RandomColor(0.3f, 0.2f, 0.99f, 0.2f, 0.85f);
    // The range leans upwards: a sample value of 20 ends between 10 and 70.
    for (auto& shape : look.body.shapes) shape.v = Between(shape.v - 10, shape.v + 50);
    return look;
}

}  // namespace atrium::avatar
