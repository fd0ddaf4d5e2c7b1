/*
 * Keeps one registry of notes and one limit behind static functions, so a note can register or ask
 * for the count without holding a manager. The list exists between the manager's start and
 * Dispose; without it, registering does nothing and the count is 0.
 */
#include "tools/drawing/notes/StickyManager.h"

#include <algorithm>

#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "tools/drawing/notes/ToolSticky.h"

namespace atrium::drawing {

namespace {

struct Registry {
    // Kept apart from the list, so Dispose leaves it as it was.
    int limit = StickyManager::kDefaultLimit;
    /// Absent while no manager runs.
    std::optional<std::vector<Ref<ToolSticky>>> _stickyList;
};

Registry& Notes() {
    return Slot<Registry>();
}

}  // namespace

int& StickyManager::StickyLimit() {
    return Notes().limit;
}

bool StickyManager::IsLimitReached() {
    return StickyCount() >= StickyLimit();
}

int StickyManager::StickyCount() {
    auto& notes = Notes()._stickyList;
    if (!notes) return 0;
    // Notes that are gone leave empty references behind; they are dropped here, before they can
    // count against the limit.
    std::erase_if(*notes, [](const Ref<ToolSticky>& note) { return !note; });
    return int(notes->size());
}

void StickyManager::RegisterSticky(ToolSticky& sticky) {
    auto& notes = Notes()._stickyList;
    // A note that registers twice is still counted once.
    if (notes && std::ranges::find(*notes, Ref(&sticky)) == notes->end()) notes->push_back(sticky);
}

void StickyManager::UnregisterSticky(ToolSticky& sticky) {
    if (auto& notes = Notes()._stickyList) std::erase(*notes, Ref(&sticky));
}

void StickyManager::Dispose() {
    Notes()._stickyList.reset();
}

void StickyManager::OnStart() {
    Notes()._stickyList.emplace();
    // Notes made before the manager started, in the same scene, count as well.
    for (const Ref<ToolSticky>& note : scene::FindAll<ToolSticky>(scene::Search::All)) RegisterSticky(*note);
    // A room joined before this start is handled here, later ones by OnJoinedRoom.
    if (relay::Client::Current().InRoom()) _takeWorkspaceLimit();
}

void StickyManager::_takeWorkspaceLimit() {
    const auto& quality = session::SessionManager::Current().QualitySettings;
    if (quality) stickyLimit = quality->stickyLimit;
    StickyLimit() = stickyLimit;
}

}  // namespace atrium::drawing
