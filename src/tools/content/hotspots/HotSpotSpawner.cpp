/*
 * Spawns one hotspot for the whole room and fits each client's copy with this spawner's object and
 * sounds. OnCreate settles the tool instance id, OnEnable completes the configuration from the
 * markers, and _spawnWhenInRoom sends both from the master once the room is joined.
 * RegisterHotspot then records the hotspot, which also keeps a later run from spawning a second
 * one.
 */
#include "tools/content/hotspots/HotSpotSpawner.h"

#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::content {

// An instance already on the node keeps its own number, which replaces the field; a new one takes
// the field's number.
void HotSpotSpawner::OnCreate() {
    Ref<room::ToolInstance> tool = Get<room::ToolInstance>();
    if (!tool)
        tool = &GetNode().Add<room::ToolInstance>(
            [&](room::ToolInstance& added) { added.toolInstanceId = toolInstanceId; });
    tool->Register();
    toolInstanceId = tool->toolInstanceId;
}

// Undoes the spawner's position and rotation but not its scale. For an unturned spawner at (1, 0,
// 0), a marker at (1, 0, 2) gives the position (0, 0, 2).
TransformObject HotSpotSpawner::PlacementOf(const scene::Node& marker) const {
    const Quat inverse = glm::inverse(GetNode().Rotation());
    const Vec3 position = inverse * (marker.Position() - GetNode().Position());
    Vec3 euler = ToEuler(inverse * marker.Rotation());
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, hence the added turn: -450 becomes -90 and then 270.
        euler[i] = std::fmod(euler[i], 360.0f);
        if (euler[i] < 0) euler[i] += 360;
        // What rounds to a whole turn is no turn.
        if (euler[i] > 359.9995f) euler[i] = 0;
    }
    return {position, euler, marker.LocalScale()};
}

// The markers must be read before the routine starts, as it writes the configuration into bytes. A
// missing marker leaves its placement as configured, and the flags of the same names inside config
// are not touched.
void HotSpotSpawner::OnEnable() {
    if (overrideCharacterTransform) config.characterTransform = PlacementOf(*overrideCharacterTransform);
    if (overrideUiCardTransform) config.uiCardTransform = PlacementOf(*overrideUiCardTransform);
    if (overrideObjectTransform) config.objectTransform = PlacementOf(*overrideObjectTransform);
    if (overrideTextCardTransform) config.textCardTransform = PlacementOf(*overrideTextCardTransform);
    if (logText)
        logText->text = WriteJson(Value::Map{{"hotSpotPrefab", config.hotSpotPrefab.value_or("")},
                                             {"inputText", config.inputText.value_or("")},
                                             {"outputLanguage", int(config.outputLanguage)}},
                                  JsonLayout::Indented);
    Run(_spawnWhenInRoom());
}

Task<> HotSpotSpawner::_spawnWhenInRoom() {
    co_await Until([] { return relay::Client::Current().InRoom(); });
    if (!relay::Client::Current().IsMaster()) co_return;
    // The room's hotspot outlives its master: one that has come already is not made again.
    if (_spawnedHotspot) co_return;
    const std::string name =
        config.hotSpotPrefab && !config.hotSpotPrefab->empty() ? *config.hotSpotPrefab : std::string(PrefabName);
    // The receiver must unpack the values in this order: the configuration's bytes, then the id.
    relay::Views::Current().SpawnForRoom(name, GetNode().WorldPose(),
                                         Value::Array{Value(config.ToByteArray()), Value(int32_t(toolInstanceId))});
}

void HotSpotSpawner::RegisterHotspot(ToolHotSpot& hotSpot) {
    _spawnedHotspot = &hotSpot;
    if (optionalObjectPrefab) {
        scene::Node& object = scene::Node::Create(std::to_string(toolInstanceId));
        optionalObjectPrefab.build(object);
        rendering::MaterialHelper::FixMissingMaterials(object.GetAllInChildren<graphics::Renderer>(scene::Search::All));
        hotSpot.SwapOptionalObject(&object, optionalObjectAnimations, optionalObjectAdditionalAnimations);
    }
    // One sound is enough for the call, so either argument may be null.
    if (audioVoice || optionalSound) hotSpot.SwapAudioClip(audioVoice, optionalSound);
}

Bounds HotSpotSpawner::CalculateBounds(const scene::Node& node) {
    // Starts without a box, so that the origin is not drawn in: one mesh from x = 5 to 6 gives 5
    // to 6, not 0 to 6.
    std::optional<Bounds> bounds;
    for (const Ref<graphics::MeshRenderer>& renderer :
         node.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        const Bounds each = renderer->WorldBounds();
        if (bounds)
            bounds->Include(each);
        else
            bounds = each;
    }
    return bounds.value_or(Bounds{});
}

}  // namespace atrium::content
