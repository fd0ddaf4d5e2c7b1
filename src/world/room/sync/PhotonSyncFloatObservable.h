#pragma once

#include "world/room/sync/PhotonBaseToolSync.h"
#include "world/room/sync/PhotonSyncBase.h"

namespace atrium::room {

/// Marks a node whose number is shared.
class SyncFloat : public scene::Component {
public:
    using Targets = room::Targets;
};

/// The sync layer of a slider or a knob.
class ISyncFloat : public virtual IOwnerSync {
public:
    Event<float> OnValueReceived;

    /// Only the owner's values count.
    virtual void Send_Value(float value, Targets targets = Targets::All) = 0;
    virtual void Receive_Value(float value) = 0;
};

/// Keeps one number in step across the room. The last value of a burst is sent reliably; those on the way flow too
/// when the view observes this component. Several below one view must all be observed, to be told apart.
class PhotonSyncFloatObservable : public PhotonSyncBase, public ISyncFloat, public relay::IObserved {
public:
    void Send_Value(float value, Targets targets = Targets::All) override;
    /// Dropped while the room is being restored.
    void Receive_Value(float value) override;
    void OwnerSendUpdate();
    void RequestUpdateFromOwner();

    void WriteStream(relay::StreamWriter& stream) override { stream.Write(_syncValue); }
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;

private:
    void OnStart() override;
    void OnEvent(const relay::RoomEvent& event) override;
    /// The view's id and, when the view is on another node, this component's place in it.
    Value::Array _address() const;
    bool _isAddressed(const Value& data, bool withIndex) const;

    float _syncValue = 0;
};

}  // namespace atrium::room
