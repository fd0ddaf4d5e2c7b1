#pragma once

#include <map>

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/Action.h"
#include "platform/base/Event.h"
#include "platform/base/Task.h"

namespace atrium::avatar_api {

/// The user's wardrobe: the back end's list of type "inventory", whose entries are product ids. Taking an item is
/// free; a category holds at most its limit, and an item beyond it is refused with the sound `StoreLimitReached`.
class Inventory {
public:
    static constexpr const char* InventoryIdentifier = "inventory";
    static const std::map<model::StyleObjectCategory, int>& InventoryLimits();

    /// Raised once a preset has been made the inventory.
    static Event<>& OnUpdate();
    static bool Initializing();
    static bool IsInitialized();

    static Task<> Init();
    static void Dispose();
    /// `onSuccess` runs once the back end took it.
    static Task<> AddItem(std::string itemUid, Action<> onSuccess = {});
    static void RemoveItem(const std::string& itemUid, Action<> onSuccess = {});
    /// None before loading. The type is not used.
    static const std::vector<model::UserListEntry>* GetItems(const std::string& itemType = {});
    static bool Contains(const std::string& itemUid);
    /// Deletes the user's inventory on the back end, and loads it again.
    static Task<bool> ClearInventoryLists();
    /// Makes the inventory hold what the preset wears: its hat, glasses and haircut.
    static void ParsePreset(model::AvatarPreset preset);
    /// `ParsePreset`, to be awaited.
    static Task<> ParsePresetAsync(model::AvatarPreset preset);

    /// The current list, or null.
    static const model::UserList* CurrentList();
};

}  // namespace atrium::avatar_api
