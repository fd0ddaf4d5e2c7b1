/*
 * Shares one float by two routes: an event raised once the value has been quiet for half a second,
 * and the view's stream. A client that is not the owner asks the view's controller for the value
 * when the restored items have spawned, and is answered with the same event that ends a burst.
 * Both routes end in `Receive_Value`.
 */
#include "world/room/sync/PhotonSyncFloatObservable.h"

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"
#include "world/room/sync/PhotonViewExtension.h"

namespace atrium::room {

namespace events = model::PhotonEvents;

namespace {

constexpr float kQuietSeconds = 0.5f;
constexpr const char* kSendUpdate = "OwnerSendUpdate";

}  // namespace

void PhotonSyncFloatObservable::OnStart() {
    auto& restore = session::RestoreState::Current();
    if (IsOwner() || restore.isThreeDItemSpawningFinished) return;
    restore.OnThreeDItemsSpawned.Add(this, &PhotonSyncFloatObservable::RequestUpdateFromOwner);
}

void PhotonSyncFloatObservable::Send_Value(float value, Targets) {
    // Received values are stored in `_syncValue` too, so a control that reports one back starts no
    // new event.
    if (!GetView()->IsMine() || Near(value, _syncValue)) return;
    _syncValue = value;
    // Restarting the wait merges a burst: values at 0, 0.2 and 0.4 s give one event at 0.9 s, with
    // the last value.
    CancelCalls(kSendUpdate);
    CallAfter(kSendUpdate, kQuietSeconds, {this, &PhotonSyncFloatObservable::OwnerSendUpdate});
}

void PhotonSyncFloatObservable::Receive_Value(float value) {
    if (!session::RestoreState::Current().isThreeDItemSpawningFinished) return;
    OnValueReceived(value);
    _syncValue = value;
}

void PhotonSyncFloatObservable::OwnerSendUpdate() {
    Value::Array data = _address();
    data.emplace_back(_syncValue);
    relay::Client::Current().Raise(events::SendUpdate, std::move(data));
}

void PhotonSyncFloatObservable::RequestUpdateFromOwner() {
    relay::Client::Current().Raise(events::RequestUpdate, _address(),
                                   {.receivers = relay::Receivers::Listed, .actors = {GetView()->ControllerActor()}});
}

void PhotonSyncFloatObservable::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    // Stored here as well, because `Receive_Value` returns before storing while the room is being
    // restored.
    _syncValue = stream.Read<float>();
    Receive_Value(_syncValue);
}

void PhotonSyncFloatObservable::OnEvent(const relay::RoomEvent& event) {
    const Value& data = event.data;
    // Only the owner answers, and only the one who controls the view is believed.
    if (event.code == events::RequestUpdate) {
        if (GetView()->IsMine() && _isAddressed(data, data.Size() >= 2)) OwnerSendUpdate();
    } else if (event.code == events::SendUpdate) {
        const bool withIndex = data.Size() >= 3;
        if (event.info.senderActor != GetView()->ControllerActor() || !_isAddressed(data, withIndex)) return;
        // {id, value} has two elements and {id, index, value} has three, so the value is at 1 or
        // at 2.
        Receive_Value(relay::FromWire<float>(data.At(withIndex ? 2 : 1)));
    }
}

Value::Array PhotonSyncFloatObservable::_address() const {
    const relay::View& view = *GetView();
    if (&view.GetNode() == &GetNode()) return relay::Pack(view.Id());
    return relay::Pack(view.Id(), GetObservableIndex(view, *this));
}

bool PhotonSyncFloatObservable::_isAddressed(const Value& data, bool withIndex) const {
    if (data.At(0).AsInt32() != GetView()->Id()) return false;
    return !withIndex || data.At(1).AsInt32() == GetObservableIndex(*GetView(), *this);
}

}  // namespace atrium::room
