/*
 * Records in one shared map which component tags each collider, and answers tag queries through
 * that component. The map holds the component and not its tags, so a query reads the list as it is
 * now.
 */
#include "foundation/core/colliders/TagComponent.h"

#include <algorithm>

#include "foundation/core/colliders/ColliderMap.h"

namespace atrium::core {

namespace {

ColliderMap<Ref<TagComponent>>& Taggers() {
    return Slot<ColliderMap<Ref<TagComponent>>>();
}

}  // namespace

void TagComponent::AddTag(const std::string& tag) {
    if (std::ranges::count(tags, tag) > 0) return;
    tags.push_back(tag);
    _register(GetNode());
}

void TagComponent::RemoveTag(const std::string& tag) {
    if (std::erase(tags, tag) > 0) _register(GetNode());
}

bool TagComponent::HasTag(std::string_view tag, const physics::Collider& collider) {
    const std::vector<std::string>* all = TryGetTags(collider);
    return all && std::ranges::count(*all, tag) > 0;
}

const std::vector<std::string>* TagComponent::TryGetTags(const physics::Collider& collider) {
    const Ref<TagComponent>* tagger = Taggers().Find(collider);
    // Points into the component's own list, so it changes with the tags and must not be kept
    // beyond the component's life.
    return tagger && *tagger ? &(*tagger)->tags : nullptr;
}

std::vector<Ref<physics::Collider>> TagComponent::GetAllByTag(std::string_view tag) {
    std::vector<Ref<physics::Collider>> found = Taggers().Colliders();
    std::erase_if(found, [&](const auto& collider) { return !HasTag(tag, *collider); });
    return found;
}

void TagComponent::_register(const scene::Node& node) {
    // Set replaces an earlier tagger, so the last component to register a collider wins.
    for (const auto& collider : node.GetAll<physics::Collider>()) Taggers().Set(*collider, this);
    if (!tagChildren) return;
    for (const Ref<scene::Node>& child : node.Children()) {
        // A child with its own component is skipped with its whole subtree, so the farther
        // component does not overrule the nearer one.
        if (!child->Get<TagComponent>()) _register(*child);
    }
}

}  // namespace atrium::core
