#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/content/hotspots/ToolHotSpot.h"

namespace atrium::graphics {
class TextRenderer;
}

namespace atrium::content {

/// Places a hotspot in a location: the master spawns it for the room with this configuration, and each client's
/// hotspot registers here to take the object and the sounds.
class HotSpotSpawner : public scene::Component {
public:
    static constexpr const char* PrefabName = ToolHotSpot::kTemplate;

    Ref<graphics::TextRenderer> logText;
    Ref<scene::Node> overrideCharacterTransform, overrideObjectTransform, overrideTextCardTransform,
        overrideUiCardTransform;
    HotSpotConfig config;
    scene::Template optionalObjectPrefab;
    std::vector<OptionalObjectAnimationStruct> optionalObjectAnimations, optionalObjectAdditionalAnimations;
    std::shared_ptr<audio::AudioClip> audioVoice, optionalSound;
    /// The tool instance id by which spawned hotspots find this spawner; the same on every client.
    int toolInstanceId = 0;

    void RegisterHotspot(ToolHotSpot& hotSpot);
    Ref<ToolHotSpot> SpawnedHotspot() const { return _spawnedHotspot; }
    /// The union of the bounds of the meshes below `node`, or an empty box at the origin.
    static Bounds CalculateBounds(const scene::Node& node);
    /// The placement of a marker as the spawner's configuration takes it.
    TransformObject PlacementOf(const scene::Node& marker) const;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(toolInstanceId); }

private:
    void OnCreate() override;
    void OnEnable() override;
    Task<> _spawnWhenInRoom();

    Ref<ToolHotSpot> _spawnedHotspot;
};

/// The hotspot's template: a character with a face, a text card, a playback panel and an object to pick up.
void BuildHotSpot(scene::Node& root);

struct HotSpotCorner {
    int zoneViewId = 0;
    int toolInstanceId = 0;
    std::string text;
};
/// A floor zone and, beside it, a hotspot that appears for everybody while somebody stands in the zone.
scene::Node& AddHotSpotCorner(scene::Node& parent, std::string name, Vec3 position, Quat rotation,
                              const HotSpotCorner& setup);

}  // namespace atrium::content
