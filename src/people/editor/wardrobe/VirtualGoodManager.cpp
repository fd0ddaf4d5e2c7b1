/*
 * Fills the registered racks with products and takes the goods that the avatar wears off them.
 * Starting waits for a login, then loads the catalogue and the inventory, and registrations wait
 * for both. Entering the zone refills the racks and reads the worn styles; leaving it stops
 * listening to the style handler. What is worn is kept twice: _usedStyles holds the styles, which
 * are matched by uid, and four slots hold the nodes of the goods hidden for them. When another
 * good takes a slot, the one before it returns to its rack.
 */
#include "people/editor/wardrobe/VirtualGoodManager.h"

#include "foundation/session/LoginState.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Renderer.h"

namespace atrium::editor {

using avatar_api::Inventory;
using avatar_api::VirtualGoods;
using model::StyleObjectCategory;

namespace {

constexpr double kRegisterPollSeconds = 0.1;

/// Nobody who could save anything is here: a login manager exists and nobody is logged in.
bool LoggedOut() {
    // Without a login manager this is false, so a scene that has none does not wait for a login
    // that cannot come.
    return session::LoginState::Current().actions && !session::LoginState::IsLoggedIn();
}

bool HasTag(const std::vector<std::string>& tags, const std::string& tag) {
    return std::ranges::find(tags, tag) != tags.end();
}

/// A good's object comes back to its rack without showing for a frame where it was worn.
Task<> ShowOnRack(Ref<scene::Node> object) {
    if (!object) co_return;
    const Ref<VirtualGoodBase> good = object->Get<VirtualGoodBase>();
    if (!good) {
        object->SetActive(true);
        co_return;
    }
    object->SetActive(true);
    std::vector<Ref<graphics::Renderer>> renderers = object->GetAllInChildren<graphics::Renderer>(scene::Search::All);
    // Only renderers that were on are switched off and later on again; one that was hidden on
    // purpose stays hidden.
    std::erase_if(renderers, [](const Ref<graphics::Renderer>& renderer) { return !renderer->IsEnabled(); });
    for (const Ref<graphics::Renderer>& renderer : renderers) renderer->SetEnabled(false);
    co_await NextFrame();
    // The good and its renderers may have been destroyed during the frame, so each is checked
    // again. The move comes before the renderers go on, or the good would flash at its old place.
    if (good) good->ResetTransform(true);
    for (const Ref<graphics::Renderer>& renderer : renderers) {
        if (renderer) renderer->SetEnabled(true);
    }
}

}  // namespace

Ref<VirtualGoodManager> ManagerFor(ProductSource source) {
    // Only Store leads to the store's manager; racks with a manual list belong to the wardrobe
    // just as inventory racks do.
    if (source == ProductSource::Store) return Ref<VirtualGoodManager>(StoreManager::Instance());
    return Ref<VirtualGoodManager>(WardrobeManager::Instance());
}

bool VirtualGoodManager::isInside() const {
    return _editorZone && _editorZone->isActive;
}

bool VirtualGoodManager::IsActive() const {
    if (isInside()) return true;
    // A rack can be in use while the user is outside the manager's own zone, and its goods then
    // need the same care.
    return std::ranges::any_of(Spawners,
                               [](const Ref<IVirtualGoodSpawner>& spawner) { return spawner && spawner->IsActive(); });
}

void VirtualGoodManager::OnCreate() {
    // The catalogue is read afresh for each visit of the editor.
    VirtualGoods::Dispose();
    _editorZone = GetNode().GetInChildren<AvatarEditorZone>(scene::Search::All);
    _subscribeStyles();
}

void VirtualGoodManager::OnEnable() {
    _editorZone = GetNode().GetInChildren<AvatarEditorZone>(scene::Search::All);
    if (_editorZone) {
        _editorZone->onEnter.Add(this, &VirtualGoodManager::_onEnter);
        _editorZone->onExit.Add(this, &VirtualGoodManager::_onExit);
    }
    Inventory::OnUpdate().Add(this, &VirtualGoodManager::_onInventoryUpdated);
}

void VirtualGoodManager::OnDisable() {
    if (_editorZone) {
        _editorZone->onEnter.Remove(this, &VirtualGoodManager::_onEnter);
        _editorZone->onExit.Remove(this, &VirtualGoodManager::_onExit);
    }
    Inventory::OnUpdate().Remove(this, &VirtualGoodManager::_onInventoryUpdated);
}

void VirtualGoodManager::OnStart() {
    Run(_start());
}

Task<> VirtualGoodManager::_start() {
    co_await _init();
}

void VirtualGoodManager::OnDestroy() {
    _unsubscribeStyles();
}

Task<> VirtualGoodManager::_init() {
    // Beside the lobby the editor comes before the login: the catalogue is for somebody.
    while (LoggedOut()) co_await Seconds(kRegisterPollSeconds);
    // The catalogue and the inventory are shared between managers, so one that is already
    // initialised is not loaded again.
    if (!VirtualGoods::IsInitialized()) co_await VirtualGoods::Init();
    if (!Inventory::IsInitialized()) co_await Inventory::Init();
    // Set last, because _register polls it: no rack is listed or filled before both loads are
    // done.
    _initialized = true;
}

void VirtualGoodManager::_subscribeStyles() {
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!styles) return;
    // Subscribing happens on creation and again on each entry; without this removal every style
    // change would be handled several times.
    _unsubscribeStyles();
    styles->onStyleApplied.Add(this, &VirtualGoodManager::_onStyleApplied);
    styles->onStyleReset.Add(this, &VirtualGoodManager::_onStyleReset);
}

void VirtualGoodManager::_unsubscribeStyles() {
    if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance()) {
        styles->onStyleApplied.Remove(this, &VirtualGoodManager::_onStyleApplied);
        styles->onStyleReset.Remove(this, &VirtualGoodManager::_onStyleReset);
    }
}

void VirtualGoodManager::RegisterSpawner(Ref<IVirtualGoodSpawner> spawner) {
    Run(_register(std::move(spawner)));
}

Task<> VirtualGoodManager::_register(Ref<IVirtualGoodSpawner> spawner) {
    while (!_initialized) co_await Seconds(kRegisterPollSeconds);
    // Checked after the wait and not before it: the same rack may have been registered twice
    // meanwhile, and the second call then finds it in the list.
    if (!spawner || std::ranges::find(Spawners, spawner) != Spawners.end()) co_return;
    Spawners.push_back(spawner);
    // With preload the goods are made now but kept hidden; otherwise the rack stays empty until
    // the user enters.
    if (preload) _refreshSpawner(spawner, true);
}

void VirtualGoodManager::UnregisterSpawner(const Ref<IVirtualGoodSpawner>& spawner) {
    const auto found = std::ranges::find(Spawners, spawner);
    // A rack that is not on the list is left as it is, its goods included.
    if (found == Spawners.end()) return;
    Spawners.erase(found);
    if (spawner) spawner->Dispose();
}

void VirtualGoodManager::RegisterVirtualGood(VirtualGoodBase& good) {
    if (std::ranges::find(SpawnedGoods, Ref<VirtualGoodBase>(good)) == SpawnedGoods.end()) SpawnedGoods.push_back(good);
    // Checked even if it was listed already, so a good laid out while its product is worn leaves
    // the rack straight away.
    _checkVirtualGood(&good);
}

void VirtualGoodManager::UnregisterVirtualGood(const VirtualGoodBase& good) {
    std::erase_if(SpawnedGoods, [&](const Ref<VirtualGoodBase>& each) { return each.Get() == &good; });
}

Ref<scene::Node> VirtualGoodManager::GetSpawnedAsset(const model::StyleObject& style) const {
    for (const Ref<VirtualGoodBase>& good : SpawnedGoods) {
        if (!good || !good->virtualGood) continue;
        const model::VirtualGood& item = *good->virtualGood;
        // A style may carry the uid of the good, of its package or of its variant, and any one of
        // them is enough. The first match in order of registration wins.
        if (item.uid == style.uid || item.packageUid == style.uid || item.variantUid == style.uid)
            return good->GetNode();
    }
    return {};
}

bool VirtualGoodManager::IsUsed(const std::string& productVariantUid, const std::string& packageUid) const {
    for (const auto& [category, style] : _usedStyles) {
        if (!style) continue;
        // Empty uids are not compared, or a good without a package would count as worn as soon as
        // a worn style had no uid.
        if (!productVariantUid.empty() && style->uid == productVariantUid) return true;
        if (!packageUid.empty() && style->uid == packageUid) return true;
    }
    return false;
}

void VirtualGoodManager::SetMirrorAvatarPosition(Ref<scene::Node> location) {
    // An empty location stands for the manager's own mirror place, which is how _onEnter calls
    // this.
    const Ref<scene::Node> target = location ? location : mirrorAvatarPosition;
    const Ref<AppHandler> app = AppHandler::Instance();
    if (!target || !app || !app->avatarLodGroup) return;
    app->avatarLodGroup->GetNode().SetWorldPose(target->WorldPose());
}

void VirtualGoodManager::_onEnter() {
    if (!LoggedOut()) {
        _subscribeStyles();
        // Goes through a copy, since refilling runs the racks' own code, which could register or
        // unregister a rack and upset the loop.
        for (const Ref<IVirtualGoodSpawner>& spawner : std::vector(Spawners)) _refreshSpawner(spawner, false);
        // Comes after the refill so that goods registered by it are checked too. The argument is
        // not read; the worn styles are fetched from the handler.
        _onStyleApplied(nullptr);
    }
    // Outside the login check: the avatar moves to the mirror even when nobody is logged in and
    // the racks stay empty.
    SetMirrorAvatarPosition({});
}

void VirtualGoodManager::_onExit() {
    if (!LoggedOut()) {
        // The racks keep their goods here; the store's manager empties them in its own override.
        _unsubscribeStyles();
        _clearSlots();
    }
}

void VirtualGoodManager::Dispose() {
    _usedStyles.clear();
    // Only goods and worn styles are forgotten. The racks stay registered, so the next entry can
    // fill them again.
    SpawnedGoods.clear();
    for (const Ref<IVirtualGoodSpawner>& spawner : std::vector(Spawners)) {
        if (spawner) spawner->Dispose();
    }
}

// An empty list and no list differ: the first is a rack with nothing to show, the second means
// that the products could not be had, which the rack logs.
std::optional<ProductList> VirtualGoodManager::ProductsFor(const IVirtualGoodSpawner& spawner) {
    const std::string category = EnumName(spawner.Category());
    std::optional<ProductList> products;
    switch (spawner.Source()) {
        case ProductSource::ManualList: {
            std::vector<std::string> uids;
            for (const model::ProductListItem& item : spawner.CustomProductList()) uids.push_back(item.uid);
            // A missing result becomes an empty list, so a manual rack just shows nothing.
            products = VirtualGoods::GetProductsByIdList(uids, "").value_or(ProductList{});
            break;
        }
        case ProductSource::Inventory: {
            const std::vector<model::UserListEntry>* items = Inventory::GetItems();
            // Owning nothing is an ordinary case and gives an empty list, not a missing one.
            if (!items || items->empty()) return ProductList{};
            std::vector<std::string> uids;
            for (const model::UserListEntry& entry : *items) uids.push_back(entry.uid);
            products = VirtualGoods::GetProductsByIdList(uids, category);
            break;
        }
        case ProductSource::Store: products = VirtualGoods::GetProductsByCategory(&category); break;
    }
    if (!products) return std::nullopt;
    const std::vector<std::string>& tags = spawner.Tags();
    if (!tags.empty()) {
        const bool all = spawner.TagFilterMode() == FilterTypeEnum::And;
        std::erase_if(*products, [&](const std::shared_ptr<model::ShopProduct>& product) {
            // False keeps the product: one without a tag list passes this filter and the negative
            // one below.
            if (!product->tags) return false;
            const auto carries = [&](const std::string& tag) { return HasTag(*product->tags, tag); };
            // For the tags red and hat, a product that carries only red is erased with And and
            // kept with Or.
            return all ? !std::ranges::all_of(tags, carries) : !std::ranges::any_of(tags, carries);
        });
    }
    const std::vector<std::string>& negative = spawner.NegativeFilterTags();
    if (!negative.empty()) {
        std::erase_if(*products, [&](const std::shared_ptr<model::ShopProduct>& product) {
            if (!product->tags) return false;
            // A single unwanted tag is enough to erase the product, whatever the filter mode says.
            return std::ranges::any_of(negative, [&](const std::string& tag) { return HasTag(*product->tags, tag); });
        });
    }
    return products;
}

void VirtualGoodManager::_refreshSpawner(const Ref<IVirtualGoodSpawner>& spawner, bool preloading) {
    if (!spawner) return;
    spawner->Dispose();
    const std::optional<ProductList> products = ProductsFor(*spawner);
    // The list lives only until this function returns; a rack that needs products later has to
    // keep its own copy.
    spawner->Init(products ? &*products : nullptr, preloading);
}

void VirtualGoodManager::_onStyleApplied(const StylePtr&) {
    // Outside its zone a manager shows no goods: what is worn is read again on the way in.
    if (!IsActive()) return;
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (styles) {
        // The style handler reads what is worn from a look made afresh of the avatar, which becomes the current
        // one, as it stands now: recording the worn styles must only not change whose look this is.
        const Ref<JsonHandler> json = JsonHandler::Instance();
        const std::optional<std::string> uid = json ? std::optional(json->currentAvatarObj.uid) : std::nullopt;
        _usedStyles[StyleObjectCategory::Cloth] = styles->currentCloth;
        _usedStyles[StyleObjectCategory::Haircut] = styles->GetCurrentHaircut();
        _usedStyles[StyleObjectCategory::HeadWear] = styles->GetCurrentHeadwear();
        _usedStyles[StyleObjectCategory::EyeWear] = styles->GetCurrentEyewear();
        if (const Ref<JsonHandler> now = JsonHandler::Instance(); now && uid) now->currentAvatarObj.uid = *uid;
    }
    for (const Ref<VirtualGoodBase>& good : std::vector(SpawnedGoods)) _checkVirtualGood(good.Get());
}

void VirtualGoodManager::_onStyleReset(StyleObjectCategory category) {
    // Cleared before the goods are checked, or the check would match the removed style, hide its
    // good and fill the slot again. Both records are also cleared while the manager is inactive.
    _usedStyles[category] = nullptr;
    if (Ref<scene::Node>* slot = _slot(category)) *slot = {};
    if (!IsActive()) return;
    for (const Ref<VirtualGoodBase>& good : std::vector(SpawnedGoods)) _checkVirtualGood(good.Get());
}

// Categories other than these four have no slot, so callers must check for null.
Ref<scene::Node>* VirtualGoodManager::_slot(StyleObjectCategory category) {
    switch (category) {
        case StyleObjectCategory::Cloth: return &_currentCloth;
        case StyleObjectCategory::Haircut: return &_currentHairCut;
        case StyleObjectCategory::HeadWear: return &_currentHeadWear;
        case StyleObjectCategory::EyeWear: return &_currentEyeWear;
        default: return nullptr;
    }
}

void VirtualGoodManager::_clearSlots() {
    _currentCloth = _currentHairCut = _currentHeadWear = _currentEyeWear = {};
}

void VirtualGoodManager::_wear(StyleObjectCategory category, VirtualGoodBase& good) {
    Ref<scene::Node>* slot = _slot(category);
    if (!slot) return;
    const Ref<scene::Node> before = *slot;
    *slot = good.GetNode();
    // With hat A worn, applying hat B puts B in the slot and sends A back to the rack. Applying B
    // again changes nothing, as the good being worn must not reappear there.
    if (before && before.Get() != &good.GetNode()) Run(ShowOnRack(before));
}

// Hides a good whose product is worn and gives it the slot of its category, which sends the good
// from before back to its rack.
void VirtualGoodManager::_checkVirtualGood(VirtualGoodBase* good) {
    // Until its product has been read a good has no uid or category to compare, so it is left as
    // it is.
    if (!good || !good->productVariant()) return;
    const std::string packageUid = good->modelPackage() ? good->modelPackage()->uid : "";
    if (!IsUsed(good->productVariant()->uid, packageUid)) return;
    good->GetNode().SetActive(false);
    _wear(good->productVariant()->category, *good);
}

void VirtualGoodManager::ApplyProduct(scene::Node& node) {
    // The node may be any part of the good, so the search goes up through its parents; a node that
    // belongs to no good is ignored.
    if (const Ref<VirtualGoodBase> good = node.GetInParents<VirtualGoodBase>(scene::Search::All)) ApplyProduct(*good);
}

void VirtualGoodManager::ApplyProduct(VirtualGoodBase& good) {
    if (good.productVariant()) _wear(good.productVariant()->category, good);
    good.GetNode().SetActive(false);
    // Done while the good is hidden, so the jump is not seen and the good is already at its place
    // when it is shown again.
    good.ResetTransform(true);
}

void VirtualGoodManager::_sendTryOn(const VirtualGoodBase& good, const std::string& category) const {
    const Ref<view::Analytics> analytics = view::Analytics::Instance();
    if (!analytics || !good.productVariant() || !good.shopProduct) return;
    // For the category store and headwear with the uid p1 this sends the action
    // store-product-tryout with the label HeadWear:p1.
    analytics->SendEvent(category, category + "-product-tryout",
                         fmt::format("{}:{}", EnumName(good.productVariant()->category), good.shopProduct->uid));
}

}  // namespace atrium::editor
