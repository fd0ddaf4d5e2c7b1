/*
 * Carries an object's align and unalign messages to other clients and turns what arrives into
 * events. Those two travel as remote calls on the object's view, bound by name when the component
 * is created, while a newcomer's update is a room event addressed to one player. Arriving
 * coordinates must be finite before an event is raised. The update must also name this view, come
 * from the master and wait out a delay.
 */
#include "tools/room_tools/grid/AlignmentSync.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/WireValue.h"

namespace atrium::room_tools {

// One NaN or infinity in the position, rotation or extents is enough to refuse the whole
// coordinate.
bool IsFinite(const AlignmentCoordinate& coordinate) {
    return base::IsFinite(coordinate.Position) && base::IsFinite(coordinate.Rotation) &&
           base::IsFinite(coordinate.BoundExtents);
}

void VRAlignmentSyncPhoton::OnCreate() {
    // These names must match the strings that the send methods pass to `Call`. Align is bound to
    // the private variant because that one also learns who sent it.
    Bind("Receive_Align", &VRAlignmentSyncPhoton::_receiveAlign);
    Bind("Receive_UnAlign", &VRAlignmentSyncPhoton::Receive_UnAlign);
}

void VRAlignmentSyncPhoton::Send_Align(const AlignmentCoordinate& coordinate, int providerId, room::Targets target) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    // With no view, or one whose id is still 0, there is nothing to call through, so the event is
    // raised on this client directly.
    if (!view || view->Id() == 0) return OnAlignReceived(coordinate, providerId);
    view->Call(_getTarget(target), "Receive_Align", coordinate, providerId);
}

void VRAlignmentSyncPhoton::Send_UnAlign(room::Targets target) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return OnUnAlignReceived();
    view->Call(_getTarget(target), "Receive_UnAlign");
}

void VRAlignmentSyncPhoton::Send_AlignmentUpdate(int alignableViewId, const AlignmentCoordinate& coordinate,
                                                 int providerId, int playerId) {
    relay::Client::Current().Raise(model::PhotonEvents::AlignmentUpdate,
                                   relay::Pack(alignableViewId, coordinate, providerId),
                                   {.receivers = relay::Receivers::Listed, .actors = {playerId}});
}

void VRAlignmentSyncPhoton::Receive_Align(AlignmentCoordinate coordinate, int providerId) {
    if (IsFinite(coordinate)) OnAlignReceived(coordinate, providerId);
}

void VRAlignmentSyncPhoton::_receiveAlign(AlignmentCoordinate coordinate, int providerId, relay::MessageInfo info) {
    if (!IsFinite(coordinate)) {
        Log::Warning("An alignment from player {} with a position that is not finite is ignored.", info.senderActor);
        return;
    }
    Receive_Align(coordinate, providerId);
}

void VRAlignmentSyncPhoton::OnEvent(const relay::RoomEvent& event) {
    if (event.code != model::PhotonEvents::AlignmentUpdate) return;
    const Ref<relay::View> view = GetView();
    if (!view) return;
    const Value::Array& content = event.data.AsArray();
    // The content must be view id, coordinate and provider id, in the order `Send_AlignmentUpdate`
    // packs them. An update for another object's view ends here.
    if (content.size() != 3 || relay::FromWire<int>(content[0]) != view->Id()) return;
    // Only the master brings a newcomer up to date.
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room || event.info.senderActor != room->MasterActor()) {
        Log::Warning("An alignment update from player {}, who is not the master, is ignored.", event.info.senderActor);
        return;
    }
    const auto coordinate = relay::FromWire<AlignmentCoordinate>(content[1]);
    const int providerId = relay::FromWire<int>(content[2]);
    if (!IsFinite(coordinate)) return;
    // The coordinate and id are captured by value, as the callback runs 0.6 s after this event has
    // been handled.
    CallAfter("update", kUpdateDelay, {this, [this, coordinate, providerId] { _raiseUpdate(coordinate, providerId); }});
}

void VRAlignmentSyncPhoton::_raiseUpdate(AlignmentCoordinate coordinate, int providerId) {
    // Dropped when the object went inactive in the meantime.
    if (IsActiveAndEnabled()) OnUpdateAlignmentReceived(coordinate, providerId);
}

}  // namespace atrium::room_tools
