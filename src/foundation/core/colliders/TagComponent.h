#pragma once

#include "platform/physics/Collider.h"

namespace atrium::core {

/// Gives any number of tags to the colliders on its node and, unless they have a `TagComponent` nearer by, below it.
/// Colliders are taken in when it starts, and whenever a tag is added or removed.
class TagComponent : public scene::Component {
public:
    std::vector<std::string> tags;
    bool tagChildren = true;

    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);

    static bool HasTag(std::string_view tag, const physics::Collider& collider);
    /// Null for a collider that nobody has tagged.
    static const std::vector<std::string>* TryGetTags(const physics::Collider& collider);
    static std::vector<Ref<physics::Collider>> GetAllByTag(std::string_view tag);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(tags, tagChildren); }

private:
    void OnStart() override { _register(GetNode()); }
    void _register(const scene::Node& node);
};

}  // namespace atrium::core
