#pragma once

#include <map>

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/styles/TextureObject.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace atrium::avatar {
class AvatarBeard;
}

namespace atrium::editor {

using StylePtr = std::shared_ptr<model::StyleObject>;
using PackagePtr = std::shared_ptr<model::ModelPackage>;

/// A person and the styles saved for them; the editor keeps its beard switches in the person's head.
struct AvatarConfig {
    model::AvatarLook identity;
    std::vector<model::AvatarLook> styles;
};

/// Puts single styles on the editor avatar and its VR copy: haircut, headwear and eyewear on the head joint, the
/// cloth's textures, shapes and colours, lipstick, nails, hair colour and the beard. It remembers per category what
/// it applied last, for the look writer and the wardrobe.
class StyleObjectHandler : public scene::Component {
public:
    static Ref<StyleObjectHandler>& Instance();

    Ref<scene::Node> avatarHeadJnt, avatarHeadJntVR;
    std::vector<TextureObject> TextureList, NormalList, MaskList, MotiveList;
    std::vector<model::ShopProduct> haircutShopProducts, headWearShopProducts, eyeWearShopProducts, clothShopProducts,
        lipstickShopProducts, hairColorShopProducts, nailpaintShopProducts, makeUpShopProducts;
    Ref<scene::Node> currentHaircut, currentHeadWear, currentEyeWear;
    Ref<scene::Node> currentHaircutVR, currentHeadWearVR, currentEyeWearVR;
    StylePtr currentCloth;
    std::optional<TextureObject> currentClothTexture, currentMotive, currentNormal, currentMask;
    Ref<avatar::AvatarBeard> beardManager, beardManagerVR;
    AvatarConfig beardLook;
    StylePtr defaultStyleObjectCloth;
    /// A good made afresh, for a worn item that no good in the room shows, when it is taken off by hand.
    scene::Template prefabVirtualGoodBase;
    /// The haircut that a headwear which is not addable hides.
    std::string lastHaircut;
    Event<const StylePtr&> onStyleApplied;
    Event<model::StyleObjectCategory> onStyleReset;
    std::map<model::StyleObjectCategory, StylePtr> currentStyleObjects;
    std::map<model::StyleObjectCategory, PackagePtr> currentModelPackages;

    static const std::vector<std::string>& BeardElements();

    /// Every style change comes through here: from the editor's buttons and zones, and from a room's goods.
    void ApplyStyle(PackagePtr package, StylePtr productVariant);
    void PackageButtonClicked(const PackagePtr& package);
    void StyleButtonClicked(const StylePtr& styleObject);
    Task<> ClothButtonClicked(TextureObject textureSet);
    void StyleButtonResetClicked(model::StyleObjectCategory category) { ResetStyle(category); }
    void ResetStyle(model::StyleObjectCategory category);
    void ResetAll();
    void BeardButtonClicked(const std::string& n, bool b);
    bool GetBeardButtonClicked(const std::string& n) const;
    void PlaceRandomHair();
    void PlaceRandomHat();
    void PlaceRandomEyewear();
    void PlaceRandomBeard();
    StylePtr GetCurrentHaircut();
    StylePtr GetCurrentHeadwear();
    StylePtr GetCurrentEyewear();
    model::Accessory GetCurrentAccessoryUids(model::StyleObjectCategory category) const;
    void LoadCurrentClotTextureElements(const std::vector<model::ShaderTextureElement>& elements);

    // The parts of a stored look, in the order the editor applies them.
    void ApplyHair(const model::AvatarLook& look);
    void ApplyAccessories(const model::AvatarLook& look);
    void ApplyBeard(const model::AvatarLook& look);
    void ApplyCloth(const model::AvatarLook& look);
    /// Not awaited: a newer look's motive, or none, wins over a slow one.
    Task<> LoadClothMotive(model::AvatarLook look);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _buildBeardsLater();

    void _spawnFromStyle(const StylePtr& style);
    void _spawnFromPackage(const PackagePtr& package);
    void _moveObjOnHead(scene::Node& copy, scene::Node& headJoint);
    void _clearSpawnedObjects(model::StyleObjectCategory category);
    void _clearRecords(model::StyleObjectCategory category);
    void _showHaircut(bool shown);
    void _showHeadWear(bool shown);
    void _rebuildBeards(const model::AvatarLook& look);
    void _resetCloth();
    void _applyHeadWearShaders(const model::StyleObject& source);
    bool _isAddable(const PackagePtr& package, const StylePtr& variant) const;
    void _loadLocalTextures();
    Ref<scene::Node>& _slot(model::StyleObjectCategory category, bool vr);

    graphics::PropertyBlock _propBlockCloth;
    Task<> _startWait, _motive;
    uint64_t _motiveRequest = 0;
};

}  // namespace atrium::editor
