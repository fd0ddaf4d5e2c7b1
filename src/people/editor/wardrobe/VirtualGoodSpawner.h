#pragma once

#include "people/editor/wardrobe/IVirtualGoodSpawner.h"
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace atrium::editor {

class AvatarEditorZone;
class VirtualGoodManager;

/// Which way a rack's rows go.
enum class DirectionEnum { Y, Z };
ATRIUM_ENUM_NAMES(DirectionEnum, Y, Z)

/// A rack of a zone: it lays out one grabbable good per product, in a grid or at fixed points, one after the other
/// so that no frame stalls, and registers each with its manager.
class VirtualGoodSpawner : public scene::Component, public IVirtualGoodSpawner {
public:
    ProductSource source = ProductSource::Inventory;
    model::StyleObjectCategory category = model::StyleObjectCategory::EyeWear;
    std::vector<std::string> tags, negativeFilterTags;
    FilterTypeEnum tagFilterMode = FilterTypeEnum::And;
    /// The goods of inventory and listed racks, and of store racks.
    scene::Template prefab, prefabStore;
    /// Fixed spawn points; without them, a grid.
    std::vector<Ref<scene::Node>> spawnLocations;
    AlignEnum alignment = AlignEnum::Center;
    /// Keeps the goods hidden between visits instead of destroying them.
    bool keepAlive = false;
    Ref<AvatarEditorZone> editorZone;
    std::vector<std::shared_ptr<model::ShopProduct>> ShopProducts;
    /// Shown only while the rack shows goods.
    Ref<scene::Node> tool;
    DirectionEnum direction = DirectionEnum::Y;
    std::vector<model::ProductListItem> customProductList;
    float spacing = 0.2f;
    int columns = 3;
    Event<> onRefresh;

    ProductSource Source() const override { return source; }
    void SetSource(ProductSource value) override { source = value; }
    const std::vector<model::ProductListItem>& CustomProductList() const override { return customProductList; }
    void SetCustomProductList(std::vector<model::ProductListItem> list) override {
        customProductList = std::move(list);
    }
    model::StyleObjectCategory Category() const override { return category; }
    void SetCategory(model::StyleObjectCategory value) override { category = value; }
    const std::vector<std::string>& Tags() const override { return tags; }
    void SetTags(std::vector<std::string> value) override { tags = std::move(value); }
    const std::vector<std::string>& NegativeFilterTags() const override { return negativeFilterTags; }
    void SetNegativeFilterTags(std::vector<std::string> value) override { negativeFilterTags = std::move(value); }
    FilterTypeEnum TagFilterMode() const override { return tagFilterMode; }
    void SetTagFilterMode(FilterTypeEnum mode) override { tagFilterMode = mode; }
    bool IsActive() const override;
    void Dispose() override;
    void Init(const std::vector<std::shared_ptr<model::ShopProduct>>* productList, bool preloading) override;

    bool isEmpty() const { return _spawnedGoodsList.empty(); }
    const std::vector<Ref<VirtualGoodBase>>& SpawnedGoods() const { return _spawnedGoodsList; }
    /// Where slot `index` of the grid lies in the rack's space.
    Vec3 GridPosition(int index) const;
    /// How long the last good took to appear, in milliseconds.
    int LastSpawnTime() const { return _lastSpawnTime; }
    /// The spawn run under way, if any.
    const Task<>& SpawnRun() const { return _run; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> _register();
    void _onEnter();
    void _onExit();
    Task<> _spawnRun(std::vector<std::shared_ptr<model::ShopProduct>> products, bool selectByInventory, bool preloading,
                     uint64_t run);
    Task<> _spawnPrefab(std::shared_ptr<model::ShopProduct> product, Vec3 position, Quat rotation,
                        bool selectByInventory, bool preloading);
    void _destroyGood(const Ref<VirtualGoodBase>& good);
    bool _stopped(uint64_t run) const { return run != _runs; }

    std::vector<Ref<VirtualGoodBase>> _spawnedGoodsList;
    bool _isActive = false;
    int _lastSpawnTime = 0;
    /// Counts the runs: a dispose or a new run ends the one before at its next step.
    uint64_t _runs = 0;
    Task<> _run;
};

}  // namespace atrium::editor
