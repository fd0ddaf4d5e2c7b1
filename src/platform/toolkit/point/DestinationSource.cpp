/*
 * Passes destinations from their sources to listeners, and keeps the list of enabled sources. Each
 * raising method works on its own copy of the destination and can withdraw its `allowsTeleport`
 * but not grant it.
 */
#include "platform/toolkit/point/DestinationSource.h"

#include <algorithm>

namespace atrium::toolkit {

bool InvalidTargets::Contains(Ref<Node> node) const {
    return node && (layers & scene::MaskOf(node->Layer()) || std::ranges::count(tags, node->tag) > 0 ||
                    std::ranges::count(nodes, node) > 0);
}

void DestinationSource::Enter(Destination destination) {
    destination.allowsTeleport &= allowsTeleport;
    OnEntered(destination);
}

void DestinationSource::Hover(Destination destination) {
    destination.allowsTeleport &= allowsTeleport;
    OnHovered(destination);
}

void DestinationSource::Exit(Destination destination) {
    destination.allowsTeleport &= allowsTeleport;
    OnExited(destination);
}

void DestinationSource::Choose(Destination destination) {
    destination.allowsTeleport &= allowsTeleport && !invalidTargets.Contains(destination.target);
    DestinationRegistry& registry = DestinationRegistry::Current();
    // The registry's listeners come first, so a teleporter that follows them has done its move
    // before the source's own `OnChosen` is raised. A source that is not registered reaches just
    // its own listeners.
    if (registry.Contains(*this)) registry.OnChosen(*this, destination);
    OnChosen(destination);
}

void DestinationSource::OnEnable() {
    DestinationRegistry::Current().Add(*this);
}

void DestinationSource::OnDisable() {
    DestinationRegistry::Current().Remove(*this);
}

void DestinationRegistry::Add(DestinationSource& source) {
    if (!Contains(source)) _sources.emplace_back(source);
}

void DestinationRegistry::Remove(const DestinationSource& source) {
    // The same pass sweeps out references that have become empty.
    std::erase_if(_sources, [&](const auto& each) { return !each || each == &source; });
}

bool DestinationRegistry::Contains(const DestinationSource& source) const {
    return std::ranges::any_of(_sources, [&](const auto& each) { return each == &source; });
}

}  // namespace atrium::toolkit
