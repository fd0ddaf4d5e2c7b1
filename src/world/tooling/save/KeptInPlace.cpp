/*
 * Tells whether a marked tool has been moved from its first pose, and puts it back where a saved
 * record says. The pose taken at creation is the measure for `IsHome`. On the way back, `ToolIdOf`
 * reads the id from a record, `Find` looks for the tool that bears it, and `Restore` applies the
 * record.
 */
#include "world/tooling/save/KeptInPlace.h"

#include "platform/scene/Scenes.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::tooling {

// The id is the first entry of the configuration: a record of this name with [17] gives 17. The 0
// for all other records is an id that `Find` turns down.
int KeptInPlace::ToolIdOf(const model::SpawnInfo& record) {
    const Value& config = record.config;
    if (record.tool != kRecordName || !config.Is(Value::Kind::Array) || config.Size() < 1) return 0;
    const Value& id = config.At(0);
    return id.IsNumber() ? int(id.ToInt64()) : 0;
}

Ref<KeptInPlace> KeptInPlace::Find(int toolInstanceId) {
    if (toolInstanceId <= 0) return {};
    for (const Ref<KeptInPlace>& placed : scene::FindAll<KeptInPlace>(scene::Search::All)) {
        const auto tool = placed->Get<room::ToolInstance>();
        if (tool && tool->toolInstanceId == toolInstanceId) return placed;
    }
    return {};
}

bool KeptInPlace::IsHome() const {
    constexpr float kMetres = 0.01f, kDegrees = 3;
    const Pose now = GetNode().WorldPose();
    // Both limits must hold: 6 mm and 2 degrees away is still home, 6 mm and 4 degrees is not.
    return Distance(now.position, _home.position) < kMetres && Angle(now.rotation, _home.rotation) < kDegrees;
}

bool KeptInPlace::Restore(const model::SpawnInfo& record) {
    Value::Array states;
    try {
        // The text is parsed before anything moves, so a record that can't be read leaves the tool
        // as it stood.
        if (!record.saveItemsData.empty()) states = SaveItemUtil::Parse(record.saveItemsData);
    } catch (const ValueError& error) {
        Log::Error("The saved state of {} is damaged: {}", GetNode().name, error.what());
        return false;
    }
    GetNode().SetWorldPose(record.GetPose());
    for (const Ref<ISaveItem>& item : GetNode().GetAllInChildren<ISaveItem>()) {
        // Each part has its own handler: one that rejects its state does not keep the others from
        // theirs, and the result is still true.
        try {
            SaveItemUtil::ApplySaveItemData(*item, states);
        } catch (const ValueError& error) {
            Log::Error("The saved state of {} is damaged: {}", GetNode().name, error.what());
        }
    }
    return true;
}

}  // namespace atrium::tooling
