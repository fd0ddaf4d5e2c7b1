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
class VirtualGoodSpawner : public scene::Component, public VirtualGoodSpawnerBase {
public:
    /// The goods of inventory and listed racks, and of store racks.
    scene::Template prefab, prefabStore;
    /// Fixed spawn points; without them, a grid.
    std::vector<Ref<scene::Node>> spawnLocations;
    AlignEnum alignment = AlignEnum::Center;
    /// Keeps the goods hidden between visits instead of destroying them.
    bool keepAlive = false;
    std::vector<std::shared_ptr<model::ShopProduct>> ShopProducts;
    /// Shown only while the rack shows goods.
    Ref<scene::Node> tool;
    DirectionEnum direction = DirectionEnum::Y;
    float spacing = 0.2f;
    int columns = 3;
    Event<> onRefresh;

    VirtualGoodSpawner() : VirtualGoodSpawnerBase(ProductSource::Inventory, model::StyleObjectCategory::EyeWear) {}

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
