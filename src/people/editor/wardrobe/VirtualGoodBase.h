#pragma once

#include "people/editor/wardrobe/IVirtualGoodSpawner.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/scene/Component.h"

namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::editor {

class VirtualGoodPreview;

/// How a good's model sits on its spawn point.
enum class AlignEnum { Center, Bottom, Top, Front, Back, Left, Right };
ATRIUM_ENUM_NAMES(AlignEnum, Center, Bottom, Top, Front, Back, Left, Right)

/// A good on a rack, to be picked up: it shows its product's model, remembers where it was laid out and floats back
/// there a minute after it was let go elsewhere.
class VirtualGoodBase : public scene::Component, public ITryOnGood {
public:
    static constexpr float kAutoResetSeconds = 60, kReturnSeconds = 3, kAwayMetres = 0.5f;

    std::shared_ptr<model::VirtualGood> virtualGood;
    std::shared_ptr<model::ShopProduct> shopProduct;
    const std::shared_ptr<model::StyleObject>& productVariant() const { return _productVariant; }
    const std::shared_ptr<model::ModelPackage>& modelPackage() const { return _modelPackage; }
    Vec3 StartPosition() const { return _startPosition; }

    // What the try-on zones see of it.
    std::shared_ptr<model::StyleObject> ProductVariant() const override { return _productVariant; }
    std::shared_ptr<model::ModelPackage> ModelPackage() const override { return _modelPackage; }
    bool IsStoreItem() const override { return false; }
    Ref<scene::Node> SpawnedModel() const override;
    /// A good made for an item that the user pulls off the avatar, where no rack has one.
    void Init(const model::ShopProduct& product, Vec3 position, Quat rotation) override;

    /// Done once the preview has loaded.
    virtual Task<> Init(std::shared_ptr<model::ShopProduct> productData, Vec3 spawnPosition, Quat spawnRotation,
                        AlignEnum alignment);
    /// A hook for the kinds of good: racks tell whether the product is in the inventory.
    virtual void Select(bool selected) {}
    virtual void Show();
    virtual void Hide();
    /// Forgets the good, its variant and package; the shop product stays.
    virtual void Dispose();
    /// Back to the start pose: at once, or in a 3 s flight.
    void ResetTransform(bool instant);
    void SetTransform(Vec3 localPosition, Quat localRotation, AlignEnum alignment);
    bool IsGrabbed() const;

    void ListFields(Fields& fields) override;

private:
    void OnDestroy() override;
    void _takeStartPose();
    void _scheduleAutoReset();
    void _cancelAutoReset();
    void _onGrabbed(const toolkit::Interaction& interaction);
    void _onUngrabbed(const toolkit::Interaction& interaction);

    std::shared_ptr<model::StyleObject> _productVariant;
    std::shared_ptr<model::ModelPackage> _modelPackage;
    Vec3 _startPosition{};
    Quat _startRotation{1, 0, 0, 0};
    AlignEnum _alignment = AlignEnum::Center;
    Ref<VirtualGoodPreview> _preview;
    Ref<toolkit::Interactable> _interactable;
    Task<> _made;
};

/// The kind of good that store racks lay out; the drop zones tell store goods by it.
class VirtualGoodStoreItem : public VirtualGoodBase {
public:
    bool IsStoreItem() const override { return true; }
};

}  // namespace atrium::editor
