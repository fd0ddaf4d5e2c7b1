/*
 * Fills a rack with goods, one product at a time with short pauses between them, and empties or
 * hides them when the user leaves the zone. Enabling the rack registers it with the manager for
 * its source; entering the zone asks that manager for a refresh, and Init takes the product list
 * and starts a spawn run. Init and Dispose both raise the run number, which is how a run still
 * waiting learns that it is out of date. Goods are also registered with the manager, whose record
 * of worn items decides whether each is shown.
 */
#include "people/editor/wardrobe/VirtualGoodSpawner.h"

#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "platform/base/Random.h"
#include "platform/base/Wait.h"
#include "platform/scene/Template.h"

namespace atrium::editor {

namespace {

constexpr double kRegisterDelaySeconds = 0.1;
// The margin is larger than the shortest pause, so the random range stays valid even after a spawn
// that took 0 ms: 12 to 14.
constexpr int kShortestPauseMs = 12, kPauseMarginMs = 14;

/// A product that can be shown: its good names a package or a variant.
bool IsValid(const model::ShopProduct& product) {
    const auto& good = product.virtualGood;
    if (!good) return false;
    // When the package object is present its own uid counts and packageUid is ignored; the variant
    // follows the same rule.
    const bool package = good->package ? !good->package->uid.empty() : !good->packageUid.empty();
    const bool variant = good->variant ? !good->variant->uid.empty() : !good->variantUid.empty();
    return package || variant;
}

}  // namespace

void VirtualGoodSpawner::OnCreate() {
    // A zone already set wins, then one below the rack, then one above. If none is found, IsActive
    // asks the manager instead.
    if (!editorZone) editorZone = GetNode().GetInChildren<AvatarEditorZone>(scene::Search::All);
    if (!editorZone) editorZone = GetNode().GetInParents<AvatarEditorZone>(scene::Search::All);
    if (tool) tool->SetActive(false);
}

void VirtualGoodSpawner::OnEnable() {
    if (editorZone) {
        editorZone->onEnter.Add(this, &VirtualGoodSpawner::_onEnter);
        editorZone->onExit.Add(this, &VirtualGoodSpawner::_onExit);
    }
    Run(_register());
}

Task<> VirtualGoodSpawner::_register() {
    co_await Seconds(kRegisterDelaySeconds);
    // The manager is looked up after the pause, not when the rack is enabled; if there is none by
    // then, the rack stays unregistered until it is enabled again.
    if (const Ref<VirtualGoodManager> manager = ManagerFor(source)) manager->RegisterSpawner(this);
}

void VirtualGoodSpawner::OnDisable() {
    if (editorZone) {
        editorZone->onEnter.Remove(this, &VirtualGoodSpawner::_onEnter);
        editorZone->onExit.Remove(this, &VirtualGoodSpawner::_onExit);
    }
    if (const Ref<VirtualGoodManager> manager = ManagerFor(source)) manager->UnregisterSpawner(this);
    _isActive = false;
}

void VirtualGoodSpawner::_onEnter() {
    // Set before the refresh, because Init shows the tool only on an active rack.
    _isActive = true;
    if (const Ref<VirtualGoodManager> manager = ManagerFor(source)) manager->RefreshSpawner(this);
}

void VirtualGoodSpawner::_onExit() {
    _isActive = false;
    Dispose();
}

bool VirtualGoodSpawner::IsActive() const {
    if (editorZone) return _isActive;
    const Ref<VirtualGoodManager> manager = ManagerFor(source);
    return manager && manager->isInside();
}

void VirtualGoodSpawner::Dispose() {
    // Outdates the spawn run in progress even when the goods are kept, so it does not go on
    // filling a rack the user has left.
    ++_runs;
    if (keepAlive) {
        for (const Ref<VirtualGoodBase>& good : _spawnedGoodsList) {
            if (good) good->GetNode().SetActive(false);
        }
        if (!_spawnedGoodsList.empty() && tool) tool->SetActive(false);
        return;
    }
    for (const Ref<VirtualGoodBase>& good : std::vector(_spawnedGoodsList)) _destroyGood(good);
    _spawnedGoodsList.clear();
    if (tool) tool->SetActive(false);
}

void VirtualGoodSpawner::_destroyGood(const Ref<VirtualGoodBase>& good) {
    if (!good) return;
    // Unregistering needs the living good, so it comes before the node is destroyed. The rack's
    // own list is left to the callers.
    if (const Ref<VirtualGoodManager> manager = ManagerFor(source)) manager->UnregisterVirtualGood(*good);
    good->GetNode().Destroy();
}

void VirtualGoodSpawner::Init(const std::vector<std::shared_ptr<model::ShopProduct>>* productList, bool preloading) {
    if (productList) ShopProducts = *productList;
    const uint64_t run = ++_runs;
    if (!productList) {
        // Nothing is dropped: a rack that keeps its goods still has them for the next list.
        Log::Error("Empty product list received");
        _run = {};
    } else {
        // The run receives its own copy of the list, since the caller's vector may be gone while
        // the run waits. An empty list still starts a run, which clears the goods left on the
        // rack.
        _run = _spawnRun(*productList, source == ProductSource::Store, preloading, run);
    }
    if (tool && IsActive() && productList && !productList->empty()) tool->SetActive(true);
    onRefresh();
}

Vec3 VirtualGoodSpawner::GridPosition(int index) const {
    // At least one column, which also avoids a division by zero. With 4 columns and spacing 0.2,
    // index 5 is row 1, column 1: {-0.2, 0.2, 0} for Y, otherwise {-0.2, 0, 0.2}.
    const int perRow = std::max(columns, 1);
    const float row = float(index / perRow), column = float(index % perRow);
    if (direction == DirectionEnum::Y) return {-spacing * column, spacing * row, 0};
    return {-spacing * column, 0, spacing * row};
}

Task<> VirtualGoodSpawner::_spawnRun(std::vector<std::shared_ptr<model::ShopProduct>> products, bool selectByInventory,
                                     bool preloading, uint64_t run) {
    // Goods of products that are no longer offered go; the catalogue hands out the same objects while it is loaded.
    for (const Ref<VirtualGoodBase>& good : std::vector(_spawnedGoodsList)) {
        // Compares product objects, not ids: a good whose product was loaded anew is removed and
        // made again. The loop walks a copy because it erases from the list.
        if (good && std::ranges::find(products, good->shopProduct) != products.end()) continue;
        std::erase(_spawnedGoodsList, good);
        _destroyGood(good);
    }
    size_t slots = products.size();
    // Surplus products are left out: 10 products on 4 points fill 4 slots. An invalid product uses
    // no slot, so the next one takes its place.
    if (!spawnLocations.empty()) slots = std::min(slots, spawnLocations.size());
    Stopwatch watch;
    size_t slot = 0;
    for (const std::shared_ptr<model::ShopProduct>& product : products) {
        if (slot >= slots) break;
        if (!product || !IsValid(*product)) {
            Log::Error("Invalid Product: {}", product ? product->uid : "");
            continue;
        }
        if (_stopped(run)) break;
        Vec3 position;
        Quat rotation{1, 0, 0, 0};
        const size_t at = slot++;
        if (spawnLocations.empty()) {
            position = GridPosition(int(at));
        } else {
            // An empty point keeps its slot free, and the product drawn for it is not shown.
            const Ref<scene::Node>& location = spawnLocations[at];
            if (!location) continue;
            position = GetNode().PointToLocal(location->Position());
            // Points may hang anywhere in the scene, so position and rotation are converted to the
            // rack's own space, in which its goods are placed.
            rotation = glm::inverse(GetNode().Rotation()) * location->Rotation();
        }
        watch.Restart();
        co_await _spawnPrefab(product, position, rotation, selectByInventory, preloading);
        _lastSpawnTime = int(watch.Milliseconds());
        // The pause grows with the cost of the last good, which spreads the load over time: a
        // spawn of 40 ms is followed by 12 to 54 ms.
        co_await Seconds(Random::Current().Range(kShortestPauseMs, _lastSpawnTime + kPauseMarginMs) / 1000.0);
        if (_stopped(run)) break;
    }
    if (!keepAlive) core::OptimizeMemory::UnloadAllUnusedAssets(false);
}

Task<> VirtualGoodSpawner::_spawnPrefab(std::shared_ptr<model::ShopProduct> product, Vec3 position, Quat rotation,
                                        bool selectByInventory, bool preloading) {
    const bool store = source == ProductSource::Store;
    Ref<VirtualGoodBase> good;
    for (const Ref<VirtualGoodBase>& each : _spawnedGoodsList) {
        // If two products in one list share an id, the second finds the first one's good and moves
        // it to the later slot, so only one is shown.
        if (each && each->shopProduct && each->shopProduct->uid == product->uid) good = each;
    }
    if (good) {
        good->SetTransform(position, rotation, alignment);
    } else {
        // This local hides the member of the same name, hence this->source further down.
        const scene::Template& source = store ? prefabStore : prefab;
        if (!source) co_return;
        scene::Node& made = scene::Instantiate(source, {.parent = GetNode()});
        good = made.Get<VirtualGoodBase>();
        if (!good) {
            made.Destroy();
            co_return;
        }
        // Listed before its Init is awaited, so that a Dispose during the wait finds and removes
        // it; the check afterwards covers a good destroyed meanwhile.
        _spawnedGoodsList.push_back(good);
        co_await good->Init(product, position, rotation, alignment);
        if (!good) co_return;
    }
    good->Select(selectByInventory && avatar_api::Inventory::Contains(product->uid));
    const Ref<VirtualGoodManager> manager = ManagerFor(this->source);
    if (manager) manager->RegisterVirtualGood(*good);
    good->GetNode().name = (store ? "VirtualGoodStore - " : "VirtualGood - ") + product->uid;
    bool worn = false;
    if (manager && good->virtualGood) {
        const model::VirtualGood& item = *good->virtualGood;
        // The worn style may carry the variant's id or the good's own, so both are tried. A match
        // hides the good, as it is on the avatar and not on the rack.
        worn = manager->IsUsed(item.variantUid, item.packageUid) || manager->IsUsed(item.uid, item.packageUid);
    }
    if (preloading || worn) {
        good->Hide();
    } else {
        good->Show();
    }
}

void VirtualGoodSpawner::ListFields(Fields& fields) {
    ATRIUM_FIELDS(source, category, tags, negativeFilterTags, tagFilterMode, alignment, keepAlive, direction, spacing,
                  columns);
}

}  // namespace atrium::editor
