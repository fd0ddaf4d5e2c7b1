#pragma once

#include "foundation/model/user/AvatarLook.h"
#include "people/avatar/AvatarTypeEnum.h"
#include "people/avatar/body/MaterialUtil.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Task.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/RelayEvents.h"

namespace atrium::avatar {

/// A known material, with its shader for each render pipeline.
struct MaterialSet {
    std::shared_ptr<graphics::Material> material;
    std::string standard, urp;
};

/// Dresses an avatar: it chooses the look by the avatar's kind, publishes the user's own, follows the owner's, and
/// builds it onto the body parts and accessories. It also holds the render helpers that they share.
class Avatar : public scene::Component {
public:
    static constexpr std::string_view HeadJntString = "root_JNT/body_JNT/chest_JNT/neckBase_JNT/neck_JNT/head_JNT";
    static constexpr std::string_view NeckJntString = "root_JNT/body_JNT/chest_JNT/neckBase_JNT/neck_JNT";

    AvatarTypeEnum AvatarType = AvatarTypeEnum::Remote;
    /// The Local kind draws its parts on the third-person layer, all others on the first-person one.
    AvatarLayer firstPersonLayer, thirdPersonLayer;
    /// Writes values into the renderers' own materials instead of their property blocks.
    bool materialDebug = false;
    std::vector<MaterialSet> materialSets;
    bool isInitialized = false;

    /// Raised by `PublishConfig`, for the Local and Mirror avatars.
    static Event<const model::AvatarLook&>& onConfigUpdated();
    /// Tells the room, and all who join later, how the local user looks.
    static void PublishConfig(const model::AvatarLook* look);
    static void Publish(const model::AvatarLook& look) { PublishConfig(&look); }

    /// Only while the avatar is active: the look becomes current and is built after a moment.
    void SetConfig(const model::AvatarLook& look);
    /// At once.
    void Wear(const model::AvatarLook& look);
    const model::AvatarLook& Look() const { return _look; }
    /// Resets the property blocks, finds the neck, loads the accessories and has the entity find its drivers again.
    void BuildAvatar();
    int PartLayer() const;

    // The helpers of the body parts and accessories.
    /// Slots renderers into the avatar's level-of-detail group by the "LOD<n>" in their names.
    void SetLod(const std::vector<Ref<graphics::Renderer>>& renderers);
    void SwitchShader(graphics::Renderer& renderer);
    /// Writes when the material at that index has the property, and gives the block back.
    void UpdateMaterialBlock(graphics::Renderer& renderer, graphics::PropertyBlock& block, std::string_view property,
                             const MaterialValue& value, int materialIndex);
    /// The same without the block given back, which a run of writes copies once at its end: a look writes a hundred
    /// values, one by one, to blocks that hold them all. False where the material lacks the property.
    bool WriteMaterialValue(graphics::Renderer& renderer, std::string_view property, const MaterialValue& value,
                            int materialIndex);
    void SetMaterialValues(graphics::Renderer& renderer, graphics::PropertyBlock& block,
                           std::vector<model::ShaderColorElement>& colors,
                           const std::vector<model::ShaderFloatElement>& floats,
                           const std::vector<model::ShaderFloatElement>& bools, int materialIndex);
    const AvatarTextureCache& TextureCache() const { return _textureCache; }
    /// What the accessories of the current look made.
    const std::vector<Ref<scene::Node>>& Accessories() const { return _accessories; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _startUp();
    void _onConfigUpdated(const model::AvatarLook& look);
    void _onPropertiesChanged(relay::Player& player, const relay::Properties& changes);
    void _onJoinedRoom();
    void _readLookOf(const relay::Player& player);
    Task<> _build(bool instant);
    void _buildNow();
    void _loadAccessories();
    using ResourceLookup = scene::Template (AvatarResourcesList::*)(std::string_view);
    /// From the style's model, or else from the built-in resources.
    Ref<scene::Node> _loadAccessory(std::string_view folder, const std::string& resource, const std::string& modelPath,
                                    ResourceLookup fallback);
    void _applyShaderValues(scene::Node& accessory, model::ShaderElements group, graphics::PropertyBlock& block);
    void _attach(scene::Node& accessory);

    model::AvatarLook _look;
    bool _hasLook = false;
    graphics::PropertyBlock _hatBlock, _hairBlock, _glassesBlock;
    Ref<scene::Node> _neckJoint;
    std::vector<Ref<scene::Node>> _accessories;
    AvatarTextureCache _textureCache;
    Task<> _pendingBuild, _startUpTask;
};

/// The templates of the five kinds.
void BuildLocalAvatar(scene::Node& root);
void BuildRemoteAvatar(scene::Node& root);
void BuildMirrorAvatar(scene::Node& root);
void BuildDummyAvatar(scene::Node& root);
void BuildEditorAvatar(scene::Node& root);

}  // namespace atrium::avatar
