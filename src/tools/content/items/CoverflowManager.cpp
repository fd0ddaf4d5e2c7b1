/*
 * Keeps one shared registry of spawned items and gives each manager a limit from the quality
 * settings. Items enter and leave through the static methods, while creating a manager replaces
 * the registry and disposing of one removes it. The derived managers differ in the setting they
 * read and the instance slot they fill.
 */
#include "tools/content/items/CoverflowManager.h"

#include <algorithm>
#include <optional>

#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "tools/content/items/SpawnedItem.h"

namespace atrium::content {

namespace {

constexpr float kRoomPollSeconds = 0.1f;

/// One registry for every manager of every kind, there from the app's start: the newest manager starts it afresh,
/// and a disposal drops it, after which nothing is counted.
struct Registry {
    std::optional<std::vector<Ref<CoverFlowSpawnedItem>>> items = std::vector<Ref<CoverFlowSpawnedItem>>{};
};

std::optional<std::vector<Ref<CoverFlowSpawnedItem>>>& Items() {
    return Slot<Registry>().items;
}

}  // namespace

void CoverflowManager::RegisterItem(CoverFlowSpawnedItem& item) {
    auto& items = Items();
    // An item that registers twice is held once, so it counts once against the limit.
    if (items && std::ranges::find(*items, Ref(&item)) == items->end()) items->emplace_back(&item);
}

void CoverflowManager::UnregisterItem(CoverFlowSpawnedItem& item) {
    if (auto& items = Items()) std::erase(*items, Ref(&item));
}

int CoverflowManager::Count() {
    auto& items = Items();
    if (!items) return 0;
    // References that have gone empty are swept out first, so an item that is gone no longer
    // counts.
    std::erase_if(*items, [](const Ref<CoverFlowSpawnedItem>& item) { return !item; });
    return int(items->size());
}

void CoverflowManager::OnCreate() {
    Items().emplace();
}

void CoverflowManager::Dispose() {
    Items().reset();
}

Task<> CoverflowManager::_takeLimit() {
    while (!relay::Client::Current().InRoom()) co_await Seconds(kRoomPollSeconds);
    // _configuredLimit reads through these settings unchecked, so it may run only when they exist;
    // otherwise CurrentLimit keeps its value.
    const auto& quality = session::SessionManager::Current().QualitySettings;
    if (quality) CurrentLimit = _configuredLimit();
}

void ModelLimitManager::OnCreate() {
    CoverflowManager::OnCreate();
    Instance() = this;
}

void ModelLimitManager::Dispose() {
    CoverflowManager::Dispose();
    // A newer manager may hold the slot by now and must keep it.
    if (Instance() == this) Instance() = {};
}

int ModelLimitManager::_configuredLimit() const {
    return session::SessionManager::Current().QualitySettings->geoModelsLimit;
}

void SymbolLimitManager::OnCreate() {
    CoverflowManager::OnCreate();
    Instance() = this;
}

void SymbolLimitManager::Dispose() {
    CoverflowManager::Dispose();
    if (Instance() == this) Instance() = {};
}

int SymbolLimitManager::_configuredLimit() const {
    return session::SessionManager::Current().QualitySettings->geoSymbolsLimit;
}

}  // namespace atrium::content
