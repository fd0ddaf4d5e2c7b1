#pragma once

#include "foundation/model/workspace/SessionConfig.h"
#include "platform/base/Fields.h"
#include "platform/scene/Component.h"

namespace atrium::tooling {

/// Applies the workspace's feature switches to the room's scene, and gives the room its `SessionStore`.
class SpawnManager : public scene::Component {
public:
    static Ref<SpawnManager>& Instance() { return Slot<Ref<SpawnManager>>(); }
    /// Lets `FindNodes` collect the nodes that carry a `T` under one of the switches.
    template <class T>
    static void CollectAs(model::Tool model::SessionConfig::* role) {
        Slot<std::vector<Collector>>().push_back({role, [](const scene::Node& node) { return bool(node.Get<T>()); }});
    }

    /// The scene's own: its switches name the objects and scenes of each feature.
    model::SessionConfig SessionConfig;

    // For whoever authors a location.
    /// Fills the switches from what stands in the loaded scenes, and anchors the water's lighting.
    void FindNodes();
    /// Switches everything off but the workspace's poster.
    void DisableAll();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(SessionConfig); }

private:
    struct Collector {
        model::Tool model::SessionConfig::* role;
        bool (*matches)(const scene::Node& node);
    };

    void OnCreate() override;
    void _loadConfig();
    void _apply();
};

}  // namespace atrium::tooling
