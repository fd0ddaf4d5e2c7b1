/*
 * Keeps a local copy of the user's inventory list and changes it through the back end. An addition
 * reads the list afresh, checks the category limit and then sends the item; the list that comes
 * back replaces the local copy. Removal works on the list already held. Wearing a preset clears
 * everything first and then adds its pieces one after another. The shared state is reached through
 * State(), and pointers handed out from it last only until the list is replaced or dropped.
 */
#include "people/avatar_api/goods/Inventory.h"

#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Wait.h"

namespace atrium::avatar_api {

using model::StyleObjectCategory;

namespace {

constexpr double kPollSeconds = 0.05;
constexpr int kNotFound = 404;

// An unset list means that none is loaded or none was found. The flag admits one read at a time;
// others wait for it in Init.
struct Wardrobe {
    std::optional<model::UserList> current;
    bool initializing = false;
    Event<> onUpdate;
};

Wardrobe& State() {
    return Slot<Wardrobe>();
}

/// Whether the product's category is full in the list.
bool IsAtLimit(const model::ShopProduct& product, const model::UserList& list) {
    // Entries whose product cannot be resolved do not count. With a limit of 6 for Cloth, the
    // sixth piece is accepted because 5 are counted, and the seventh is refused.
    if (list.entries.empty() || !product.virtualGood) return false;
    const std::string& category = product.virtualGood->category;
    int count = 0;
    for (const model::UserListEntry& entry : list.entries) {
        const ProductPtr listed = VirtualGoods::GetProductById(entry.uid);
        if (listed && listed->virtualGood && listed->virtualGood->category == category) ++count;
    }
    if (count == 0) return false;
    // A category text that is no enumerator is held to the Haircut limit of 5. A category that
    // parses but has no entry in the limits makes at() throw, so a new enumerator in use needs a
    // limit as well.
    const auto kind = ParseEnum<StyleObjectCategory>(category).value_or(StyleObjectCategory::Haircut);
    return count >= Inventory::InventoryLimits().at(kind);
}

Task<> Add(std::string itemUid, Action<> onSuccess);

// Logs an exception instead of passing it on, for work that nobody awaits.
Task<> Detach(Task<> task) {
    try {
        co_await task;
    } catch (const std::exception& error) {
        Log::Error("Inventory: {}", error.what());
    }
}

/// Takes the item's ids from the style lists where the look lacks them, and adds the item that has them.
Task<> AddWorn(model::Accessory accessory, bool replacePackage) {
    // With replacePackage, the package found by name wins over the id stored in the look;
    // otherwise it only fills an empty one. If none is found, the stored id stays.
    if (const PackagePtr package = AssetHandler::FindModelPackage(accessory.n, accessory.modelName)) {
        if (replacePackage || accessory.packageUid.empty()) accessory.packageUid = package->uid;
    }
    if (accessory.styleUid.empty()) {
        if (const StylePtr style = AssetHandler::FindStyle(accessory.n, accessory.modelName))
            accessory.styleUid = style->uid;
    }
    if (accessory.packageUid.empty() && accessory.styleUid.empty()) co_return;
    const ProductPtr product = VirtualGoods::GetProductByPackageVariantId(accessory.packageUid, accessory.styleUid);
    // When no product matches, the empty id makes Add log an error and end, and the caller goes on
    // to the next piece.
    co_await Inventory::AddItem(product ? product->uid : "");
}

}  // namespace

const std::map<StyleObjectCategory, int>& Inventory::InventoryLimits() {
    using enum StyleObjectCategory;
    static const std::map<StyleObjectCategory, int> limits{{Cloth, 6},   {Haircut, 5},  {Lipstick, 8}, {Nailpaint, 4},
                                                           {EyeWear, 6}, {HeadWear, 4}, {MakeUp, 4},   {HairColor, 4}};
    return limits;
}

Event<>& Inventory::OnUpdate() {
    return State().onUpdate;
}

bool Inventory::Initializing() {
    return State().initializing;
}

bool Inventory::IsInitialized() {
    return State().current.has_value();
}

// The pointer refers to the shared state and must not be kept across a co_await, as a finished
// addition, removal or reload replaces the list.
const model::UserList* Inventory::CurrentList() {
    return State().current ? &*State().current : nullptr;
}

// Listeners of onUpdate stay registered.
void Inventory::Dispose() {
    State().current.reset();
    State().initializing = false;
}

Task<> Inventory::Init() {
    // Dropping the list first forces a new read, which ClearInventoryLists depends on.
    State().current.reset();
    while (!AvatarApiFacade::IsInitialized()) co_await Seconds(kPollSeconds);
    while (State().initializing) co_await Seconds(kPollSeconds);
    // Set by another caller's read during the wait, so overlapping calls share one result. Nothing
    // suspends between this check and raising the flag, so a second caller on the same thread
    // cannot slip in.
    if (State().current) co_return;
    // However the read ends, also when the one who asked stops waiting for it, the next one may try again.
    State().initializing = true;
    struct Ends {
        ~Ends() { State().initializing = false; }
    } ends;
    const auto lists = co_await AvatarApiFacade::GetUserListsByType(InventoryIdentifier);
    if (!lists || lists->empty()) {
        // The list stays unset, so IsInitialized() remains false for a user without an inventory;
        // AddItem can still create one.
        Log::Info("No inventory found");
    } else {
        State().current = lists->front();
    }
}

Task<> Inventory::AddItem(std::string itemUid, Action<> onSuccess) {
    // The change is the inventory's: one who stops waiting for it leaves it running, or the list kept here would miss
    // what the back end took in.
    Task<> adding = Add(std::move(itemUid), std::move(onSuccess));
    adding.Detach();
    return adding;
}

namespace {

Task<> Add(std::string itemUid, Action<> onSuccess) {
    if (itemUid.empty()) {
        Log::Error("Empty UID");
        co_return;
    }
    // Reads from the back end on each addition, so the limit is judged by the current list and not
    // by an older local copy.
    const auto fetched = co_await AvatarApiFacade::FetchUserListsByType(Inventory::InventoryIdentifier);
    const ProductPtr product = VirtualGoods::GetProductById(itemUid);
    if (!product) {
        Log::Error("Cannot resolve product {}", itemUid);
        co_return;
    }
    // A refused read is no proof that there is no list: a second one would never be read, and skip the limits.
    if (fetched && !fetched->isSuccessStatusCode && fetched->httpStatus != kNotFound) {
        Log::Error("Inventory: the inventory could not be read ({})", fetched->httpStatus);
        co_return;
    }
    const auto& lists = fetched ? fetched->data : std::nullopt;
    std::optional<model::UserList> changed;
    if (lists && !lists->empty()) {
        State().current = lists->front();
        if (IsAtLimit(*product, *State().current)) {
            core::Signals::Dispatch(model::PLAY_SYSTEM_SOUND, model::SystemSoundsEnum::StoreLimitReached);
            // The freshly read list is kept, but onSuccess does not run.
            co_return;
        }
        changed = co_await AvatarApiFacade::UserListAddItemToListById(Inventory::InventoryIdentifier,
                                                                      State().current->uid, itemUid);
    } else {
        changed = co_await AvatarApiFacade::UserListAddItemToNewList(Inventory::InventoryIdentifier, itemUid);
    }
    // Without an answer the list read above stays in place, and onSuccess is not called.
    if (!changed) co_return;
    State().current = std::move(changed);
    onSuccess();
}

}  // namespace

void Inventory::RemoveItem(const std::string& itemUid, Action<> onSuccess) {
    if (!State().current) return;
    // The ids and the callback are parameters, not captures: the coroutine keeps its parameters in
    // its own frame, while the lambda object is gone at the end of this statement, before the
    // answer arrives.
    [](std::string listUid, std::string itemUid, Action<> onSuccess) -> Task<> {
        auto changed = co_await AvatarApiFacade::DeleteUserListEntryById(InventoryIdentifier, listUid, itemUid);
        if (!changed) co_return;
        State().current = std::move(changed);
        onSuccess();
    }(State().current->uid, itemUid, std::move(onSuccess))
                                                                            .Detach();
}

const std::vector<model::UserListEntry>* Inventory::GetItems(const std::string&) {
    return State().current ? &State().current->entries : nullptr;
}

bool Inventory::Contains(const std::string& itemUid) {
    if (!State().current) return false;
    return std::ranges::find(State().current->entries, itemUid, &model::UserListEntry::uid) !=
           State().current->entries.end();
}

// The local list is reloaded only after a successful deletion; on failure it stays as it was.
Task<bool> Inventory::ClearInventoryLists() {
    if (co_await AvatarApiFacade::DeleteAllUserListsByType(InventoryIdentifier)) {
        co_await Init();
        co_return true;
    }
    Log::Error("Clearing inventory failed");
    co_return false;
}

Task<> Inventory::ParsePresetAsync(model::AvatarPreset preset) {
    // If clearing fails, nothing is added and OnUpdate is not raised.
    if (!co_await ClearInventoryLists()) co_return;
    const model::Head& head = preset.head;
    if (head.accessoriesList) {
        // The additions are awaited one by one because each starts by reading the list. Run
        // together, several could find no list yet and each create its own.
        co_await AddWorn(head.accessoriesList->hat, false);
        co_await AddWorn(head.accessoriesList->shade, false);
    }
    if (!head.hairElements.hairString.empty()) co_await AddWorn(head.hairElements, true);
    OnUpdate()();
}

void Inventory::ParsePreset(model::AvatarPreset preset) {
    // The inner call catches and logs errors, and the outer one lets the task run on without an
    // owner.
    Detach(ParsePresetAsync(std::move(preset))).Detach();
}

}  // namespace atrium::avatar_api
