/*
 * Sends axis locks and unlocks through the relay view and raises an event for those that arrive
 * and pass the checks. Each receiver checks the sender before it raises anything, so a refused
 * message leaves no trace. The names bound at creation must match the ones used in the calls.
 */
#include "world/objects/snapping/DynamicSnapSyncPhoton.h"

#include "platform/relay/Client.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/room/tools/ToolRegistry.h"

namespace atrium::objects {

void DynamicSnapSyncPhoton::OnCreate() {
    const Ref<relay::View> view = GetView();
    // Without a view nothing is bound, and the object receives no locks.
    if (!view) return;
    view->Bind("Receive_LockAxis", this, &DynamicSnapSyncPhoton::_receiveLockAxis);
    view->Bind("Receive_UnlockAxis", this, &DynamicSnapSyncPhoton::_receiveUnlockAxis);
}

void DynamicSnapSyncPhoton::Send_LockAxis(int toolInstanceID, model::AxisEnum axis, int playerID) {
    const Ref<relay::View> view = GetView();
    if (!room::IsConnectionValid(view)) return;
    if (playerID == -1)
        view->Call(relay::Target::Others, "Receive_LockAxis", toolInstanceID, int(axis));
    else
        view->Call(relay::Actor{playerID}, "Receive_LockAxis", toolInstanceID, int(axis));
}

void DynamicSnapSyncPhoton::Send_UnlockAxis(int toolInstanceID) {
    const Ref<relay::View> view = GetView();
    if (!room::IsConnectionValid(view)) return;
    view->Call(relay::Target::Others, "Receive_UnlockAxis", toolInstanceID);
}

bool DynamicSnapSyncPhoton::_mayChangeLockOf(int toolInstanceID, const relay::MessageInfo& info) const {
    const Ref<relay::View> view = GetView();
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The controller is accepted beside the owner, as the two can be different actors.
    if (view && (info.senderActor == view->OwnerActor() || info.senderActor == view->ControllerActor())) return true;
    if (room && info.senderActor == room->MasterActor()) return true;
    // The object that stands on this one locks and frees its own face.
    const Ref<scene::Node> tool = room::ToolRegistry::FindToolInstance(toolInstanceID);
    const Ref<relay::View> toolView = tool ? tool->GetInChildren<relay::View>(scene::Search::All) : Ref<relay::View>();
    // An id that finds no tool, or a tool without a view, gives the sender no right.
    return toolView && info.senderActor == toolView->OwnerActor();
}

void DynamicSnapSyncPhoton::_receiveLockAxis(int toolInstanceID, int axis, const relay::MessageInfo& info) {
    // Checked before the cast, so no number outside the enum becomes an axis. None itself passes.
    if (axis < int(model::AxisEnum::None) || axis > int(model::AxisEnum::Back)) return;
    if (!_mayChangeLockOf(toolInstanceID, info)) return;
    OnDynamicAxisBlockReceived(toolInstanceID, model::AxisEnum(axis));
}

void DynamicSnapSyncPhoton::_receiveUnlockAxis(int toolInstanceID, const relay::MessageInfo& info) {
    if (!_mayChangeLockOf(toolInstanceID, info)) return;
    OnDynamicAxisUnlockReceived(toolInstanceID);
}

}  // namespace atrium::objects
