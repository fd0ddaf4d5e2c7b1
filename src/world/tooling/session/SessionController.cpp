/*
 * Places a user who joined with a target location, and builds the nodes that a session and its
 * tools need. _placeUser polls RestoreState until the restore has reported its milestones, waits a
 * little longer, and then moves the camera rig. The two builder functions only assemble nodes; the
 * session's root also gets the SpawnManager as a child.
 */
#include "world/tooling/session/SessionController.h"

#include "foundation/session/LoginState.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/voip/VoiceTriggers.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/factory/ToolFactory.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/widgets/menu/MenuManager.h"

namespace atrium::tooling {

namespace {

constexpr float kPollSeconds = 0.2f, kPlaceDelay = 1;

bool IsRoomInPlace() {
    const session::RestoreState& state = session::RestoreState::Current();
    // The master does not wait for the 3D items' flag, while other clients need both flags.
    return state.isSpawningFinished && (relay::Client::Current().IsMaster() || state.isThreeDItemSpawningFinished);
}

}  // namespace

Task<> SessionController::_placeUser() {
    while (!IsRoomInPlace()) co_await Seconds(kPollSeconds);
    co_await Seconds(kPlaceDelay);
    // Read only after the waits, so it is the join info as it stands at the moment of placing.
    model::WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
    if (join.IsValid() && join.SpawnLocation.IsActive) {
        Log::Info("Spawn at geolocation: {}", FormatVector(join.SpawnLocation.Position));
        interaction::CameraRigSpawnPoint::SpawnToLocation(join.SpawnLocation.Position, join.SpawnLocation.Rotation,
                                                          true);
    }
    // Runs with or without a usable location, so the join info is used for one placing at most.
    join.Dispose();
}

void BuildSessionController(scene::Node& root) {
    root.Add<relay::View>();
    root.Add<SessionController>();
    root.AddChild("SpawnManager").Add<SpawnManager>();
    // Lets a location without a voice zone of its own hear the room; the location set-up turns it on.
    scene::Node& voice = root.AddChild("DefaultVoiceZone");
    // The name is added to the trigger's tokens and assigned from there, so both hold the same
    // "global".
    voice.Add<voip::VoiceReceiptTrigger>(
        [](voip::VoiceReceiptTrigger& trigger) { trigger.roomName = trigger.tokens.emplace_back("global"); });
    voice.SetActive(false);
}

void AddToolFramework(scene::Node& parent) {
    scene::Node& tools = parent.AddChild("Tools");
    tools.Add<ToolManager>();
    tools.Add<ToolFactory>();
    tools.Add<widgets::MenuManager>();
}

}  // namespace atrium::tooling
