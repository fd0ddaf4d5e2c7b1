/*
 * Holds this client's list of media items and the limit on them in one shared registry, so the
 * static calls need no instance. The component empties the list when it starts and when it is
 * destroyed, and takes the limit once the room is joined.
 */
#include "tools/media/spawn/MediaNodeManager.h"

#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"

namespace atrium::media {

namespace {

constexpr float kRoomPollSeconds = 0.2f;

struct Registry {
    int limit = 20;
    std::vector<Ref<MediaNodeSpawnItem>> items;
};

Registry& TheRegistry() {
    return Slot<Registry>();
}

}  // namespace

int MediaNodeManager::MediaNodeLimit() {
    return TheRegistry().limit;
}

int MediaNodeManager::MediaNodeCount() {
    std::vector<Ref<MediaNodeSpawnItem>>& items = TheRegistry().items;
    // Items that are gone are dropped before counting, so they do not use up the limit.
    std::erase_if(items, [](const Ref<MediaNodeSpawnItem>& item) { return !item; });
    return int(items.size());
}

bool MediaNodeManager::IsLimitReached() {
    return MediaNodeCount() >= MediaNodeLimit();
}

void MediaNodeManager::RegisterMediaNode(MediaNodeSpawnItem& item) {
    std::vector<Ref<MediaNodeSpawnItem>>& items = TheRegistry().items;
    if (std::ranges::find(items, Ref<MediaNodeSpawnItem>(item)) == items.end()) items.emplace_back(item);
}

void MediaNodeManager::UnregisterMediaNode(const MediaNodeSpawnItem& item) {
    std::erase_if(TheRegistry().items, [&](const Ref<MediaNodeSpawnItem>& each) { return each.Key() == &item; });
}

void MediaNodeManager::OnStart() {
    TheRegistry().items.clear();
    _takeLimit();
}

// Until the room is joined the registry keeps its last limit, 20 at first. Without quality
// settings the component's own `mediaNodeLimit` then applies.
Task<> MediaNodeManager::_takeLimit() {
    while (!relay::Client::Current().InRoom()) co_await Seconds(kRoomPollSeconds);
    const auto& quality = session::SessionManager::Current().QualitySettings;
    TheRegistry().limit = quality ? quality->mediaSpawnLimit : mediaNodeLimit;
}

void MediaNodeManager::Dispose() {
    TheRegistry().items.clear();
}

}  // namespace atrium::media
