#include "tools/content/items/CoverflowManager.h"

#include <algorithm>
#include <optional>

#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "tools/content/items/SpawnedItem.h"

namespace atrium::content {

namespace {

constexpr float kRoomPollSeconds = 0.1f;

/// One registry for every manager of every kind; the newest manager starts it afresh, and a disposal drops it.
using Registry = std::optional<std::vector<Ref<CoverFlowSpawnedItem>>>;

Registry& Items() {
    return Slot<Registry>();
}

}  // namespace

void CoverflowManager::RegisterItem(CoverFlowSpawnedItem& item) {
    Registry& items = Items();
    if (items && std::ranges::find(*items, Ref(&item)) == items->end()) items->emplace_back(&item);
}

void CoverflowManager::UnregisterItem(CoverFlowSpawnedItem& item) {
    if (Registry& items = Items()) std::erase(*items, Ref(&item));
}

int CoverflowManager::Count() {
    Registry& items = Items();
    if (!items) return 0;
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
    const auto& quality = session::SessionManager::Current().QualitySettings;
    if (quality) CurrentLimit = _configuredLimit();
}

void ModelLimitManager::OnCreate() {
    CoverflowManager::OnCreate();
    Instance() = this;
}

void ModelLimitManager::OnDestroy() {
    CoverflowManager::OnDestroy();
    if (Instance() == this) Instance() = {};
}

int ModelLimitManager::_configuredLimit() const {
    return session::SessionManager::Current().QualitySettings->geoModelsLimit;
}

void SymbolLimitManager::OnCreate() {
    CoverflowManager::OnCreate();
    Instance() = this;
}

void SymbolLimitManager::OnDestroy() {
    CoverflowManager::OnDestroy();
    if (Instance() == this) Instance() = {};
}

int SymbolLimitManager::_configuredLimit() const {
    return session::SessionManager::Current().QualitySettings->geoSymbolsLimit;
}

}  // namespace atrium::content
