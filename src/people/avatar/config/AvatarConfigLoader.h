#pragma once

#include <functional>
#include <span>

#include "foundation/model/avatar/AvatarPreset.h"
#include "people/avatar/config/AvatarResourcesList.h"
#include "platform/base/Task.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace atrium::avatar {

/// A render layer of an avatar; every avatar has one for the first person and one for the third.
struct AvatarLayer {
    int layerIndex = 0;
};

/// What the loader needs of one body part of an avatar.
class IAvatarConfigTarget {
public:
    enum class Kind { Face, Beard, Other };

    virtual ~IAvatarConfigTarget() = default;
    virtual Kind ConfigKind() const = 0;
    /// One for each level of detail, empty where a level has none.
    virtual std::vector<Ref<graphics::SkinnedMeshRenderer>> LevelMeshes() const = 0;
    /// Takes the look over.
    virtual void SetConfig(const model::AvatarLook& look, AvatarLayer firstPersonLayer,
                           AvatarLayer thirdPersonLayer) = 0;
};

/// Bakes what a generator's weighted blend shapes make of the head into a displacement texture for the target's
/// mesh; null when it cannot. The level of detail provides it.
using HeadShapeBaking = std::function<std::shared_ptr<graphics::Texture>(
    const graphics::Mesh& generator, std::span<const float> weights, graphics::SkinnedMeshRenderer& target)>;

/// Between a stored look and an avatar's meshes: keeps the back end's presets, bakes a look's head shapes into the
/// face and beard of each level of detail, hands the look to the body part, and makes a random look for an avatar
/// that has none of its own.
class AvatarConfigLoader {
public:
    static constexpr const char* DeltaTexture = "_DeltaTexture";
    static const std::vector<std::string>& sourceStringsFace();
    static const std::vector<std::string>& sourceStringsBeard();
    /// 18 haircuts, the one cloth and beard, 6 hats and 7 pairs of glasses, in the folders "Haircuts", "Cloth",
    /// "Beard", "Hats" and "Shades".
    static AvatarResourcesList& ResourcesList();
    /// The sample look, in JSON.
    static const std::string& testConfig();

    /// Missing until loaded.
    static std::optional<std::vector<model::AvatarPreset>>& presets();
    static bool& isPresetsUpdated();
    static HeadShapeBaking& Baker();

    /// True when the back end had presets, which then replace the known ones.
    static Task<bool> LoadPresets();
    /// A missing list changes nothing.
    static void UpdatePresets(const std::optional<std::vector<model::AvatarPreset>>& presetsList);
    static void Load(const model::AvatarLook& look, IAvatarConfigTarget& bodyPart, AvatarLayer firstPersonLayer,
                     AvatarLayer thirdPersonLayer);
    /// A new, plausible look drawn at random around the sample.
    static model::AvatarLook GetFakeLook();

private:
    static void _bakeBlendShapes(const model::AvatarLook& look, IAvatarConfigTarget& bodyPart);
};

}  // namespace atrium::avatar
