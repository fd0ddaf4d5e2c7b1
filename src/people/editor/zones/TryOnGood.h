#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// What the try-on zones, the nail triggers and the lipstick need of a good that stands in the editor: the
/// wardrobe's and the store's goods give it, on the good's root node.
class ITryOnGood {
public:
    virtual ~ITryOnGood() = default;

    virtual std::shared_ptr<model::StyleObject> ProductVariant() const = 0;
    virtual std::shared_ptr<model::ModelPackage> ModelPackage() const = 0;
    /// A good of the store, which its manager tries on; any other is the wardrobe's.
    virtual bool IsStoreItem() const { return false; }
    /// The model that the good shows, once spawned.
    virtual Ref<scene::Node> SpawnedModel() const { return {}; }
    /// Places a good made afresh (a worn item for which none stands in the room) with its product.
    virtual void Init(const model::ShopProduct& product, Vec3 position, Quat rotation) {}

    /// Placed at its rest position, sent back to it, and ready with its model.
    Event<> onPositionSet, onPositionReset, onInitialized;
};

/// The wardrobe's or the store's manager, as the zones see it.
class ITryOnManager {
public:
    virtual ~ITryOnManager() = default;

    virtual bool IsStore() const = 0;
    /// The user is in its zone.
    virtual bool IsActive() const = 0;
    /// The good that shows this style, if one stands in the room.
    virtual Ref<scene::Node> GetSpawnedAsset(const model::StyleObject& style) = 0;
    /// Records that the good was put on the mirror avatar.
    virtual void ApplyProduct(scene::Node& good) = 0;
};

/// The good whose node or parents hold this node, if it has a variant.
Ref<ITryOnGood> TryOnGoodOf(const scene::Node& node);
/// The wardrobe's or the store's manager in the running scenes, when there is one.
Ref<ITryOnManager> FindTryOnManager(bool store);
/// The active manager: the wardrobe's before the store's.
Ref<ITryOnManager> ActiveTryOnManager();

}  // namespace atrium::editor
