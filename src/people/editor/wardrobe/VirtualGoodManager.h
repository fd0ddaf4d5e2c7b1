#pragma once

#include <map>

#include "people/editor/wardrobe/IVirtualGoodSpawner.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

class AvatarEditorZone;
class VirtualGoodBase;
using StylePtr = std::shared_ptr<model::StyleObject>;
using ProductList = std::vector<std::shared_ptr<model::ShopProduct>>;

/// The keeper of one zone's racks: it fills them with products when the user comes in and empties them when the
/// user leaves, knows which goods the avatar wears, hides a worn good from its rack and puts the one worn before back.
class VirtualGoodManager : public scene::Component, public ITryOnManager {
public:
    /// Fill each rack hidden as soon as it registers.
    bool preload = false;
    /// Where the editor avatar stands while this zone is in use.
    Ref<scene::Node> mirrorAvatarPosition;
    /// Every good on every rack of this manager; the racks add and remove theirs.
    std::vector<Ref<VirtualGoodBase>> SpawnedGoods;
    std::vector<Ref<IVirtualGoodSpawner>> Spawners;

    bool isInside() const;
    /// Inside, or some rack in use.
    bool IsActive() const override;
    bool IsStore() const override { return false; }
    Ref<scene::Node> GetSpawnedAsset(const model::StyleObject& style) override {
        return std::as_const(*this).GetSpawnedAsset(style);
    }
    /// A good of a rack dropped on the avatar, as the try-on zones report it.
    void ApplyProduct(scene::Node& good) override;
    bool IsInitialized() const { return _initialized; }

    /// Waits for the catalogue and the inventory, then lists the rack once; returns at once.
    void RegisterSpawner(Ref<IVirtualGoodSpawner> spawner);
    void UnregisterSpawner(const Ref<IVirtualGoodSpawner>& spawner);
    void RefreshSpawner(const Ref<IVirtualGoodSpawner>& spawner) { _refreshSpawner(spawner, false); }
    /// A rack good was dropped on the avatar.
    virtual void ApplyProduct(VirtualGoodBase& good);
    void RegisterVirtualGood(VirtualGoodBase& good);
    void UnregisterVirtualGood(const VirtualGoodBase& good);
    /// The first good whose good, package or variant id is the style's.
    Ref<scene::Node> GetSpawnedAsset(const model::StyleObject& style) const;
    bool IsUsed(const std::string& productVariantUid, const std::string& packageUid) const;
    /// To the location, or back to `mirrorAvatarPosition` without one.
    void SetMirrorAvatarPosition(Ref<scene::Node> location);
    /// Empties the racks; they stay registered.
    void Dispose();

    /// The products that a rack with these settings shows; none when the catalogue is not loaded.
    static std::optional<ProductList> ProductsFor(const IVirtualGoodSpawner& spawner);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;

    virtual void _onInventoryUpdated() {}
    virtual Task<> _init();
    virtual void _onEnter();
    virtual void _onExit();
    /// The try-on report: "store" or "wardrobe".
    void _sendTryOn(const VirtualGoodBase& good, const std::string& category) const;

    Ref<AvatarEditorZone> _editorZone;

private:
    Task<> _start();
    Task<> _register(Ref<IVirtualGoodSpawner> spawner);
    void _subscribeStyles();
    void _unsubscribeStyles();
    void _onStyleApplied(const StylePtr& style);
    void _onStyleReset(model::StyleObjectCategory category);
    void _checkVirtualGood(VirtualGoodBase* good);
    void _refreshSpawner(const Ref<IVirtualGoodSpawner>& spawner, bool preloading);
    void _wear(model::StyleObjectCategory category, VirtualGoodBase& good);
    Ref<scene::Node>* _slot(model::StyleObjectCategory category);
    void _clearSlots();

    bool _initialized = false;
    std::map<model::StyleObjectCategory, StylePtr> _usedStyles;
    Ref<scene::Node> _currentCloth, _currentHairCut, _currentHeadWear, _currentEyeWear;
};

/// The store's racks: the catalogue with try-on. It never saves; its zone puts the saved look back on leaving.
class StoreManager : public VirtualGoodManager {
public:
    static Ref<StoreManager>& Instance();
    bool IsStore() const override { return true; }
    using VirtualGoodManager::ApplyProduct;
    void ApplyProduct(VirtualGoodBase& good) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onExit() override;
};

/// The wardrobe's racks hold the user's inventory; leaving the wardrobe saves the look.
class WardrobeManager : public VirtualGoodManager {
public:
    static Ref<WardrobeManager>& Instance();
    using VirtualGoodManager::ApplyProduct;
    void ApplyProduct(VirtualGoodBase& good) override;
    /// Saves the look as the user's current one, with its preview; returns at once.
    void SaveCurrentConfig();
    /// The running save, for those who wait for it.
    const Task<>& SaveTask() const { return _save; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onInventoryUpdated() override;
    void _onEnter() override;
    void _onExit() override;
    void _onFocusChanged(bool focused);
    Task<> _saveCurrentConfig();

    Task<> _save;
};

/// Finds one of the racks' manager: the store's for store racks, else the wardrobe's.
Ref<VirtualGoodManager> ManagerFor(ProductSource source);

}  // namespace atrium::editor
