#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// Who gets a change. `All` includes the sender, through the server.
enum class Targets { All, AllBuffered, Others, OthersBuffered, Specific };

/// What a tool asks of its sync layer. Derive a tool's own interface from it virtually.
class IBaseSync {
public:
    virtual ~IBaseSync() = default;

    /// With the actor number of each player who enters.
    Event<int> OnPlayerJoined;

    virtual bool ExecuteLocal() const = 0;
    virtual bool IsOnline() const = 0;
    virtual int GetPlayerId() const = 0;
};

/// The base of sync layers that send remote calls and events. Bind the calls in `OnCreate`:
///
///     void OnCreate() override { Bind("Receive_Color", &ColorSync::Receive_Color); }
///     void Send_Color(Color color, Targets targets) { Send(targets, "Receive_Color", color); }
class PhotonBaseToolSync : public RoomBehaviour, public virtual IBaseSync {
public:
    using Targets = room::Targets;

    /// Changes are applied here at once, and sent only to the others.
    bool LocalFirst = true;
    /// Makes a view with fixed ownership one that anybody may take over.
    bool TakeOwnership = true;

    bool ExecuteLocal() const override { return LocalFirst; }
    bool IsOnline() const override;
    int GetPlayerId() const override;
    /// For an object made without a view id: allocates one once this client is the master.
    void SetNetworkId() { AllocateViewIdAsMaster(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(LocalFirst, TakeOwnership); }

protected:
    static relay::Target _getTarget(Targets targets);

    template <class Self, class Result, class... Parameters>
    void Bind(std::string name, Result (Self::*receive)(Parameters...)) {
        if (Ref<relay::View> view = GetView()) view->Bind(std::move(name), static_cast<Self*>(this), receive);
    }
    /// Offline, nothing happens. Until the view has an id, the call reaches only this client.
    template <class... Args>
    void Send(Targets targets, std::string_view name, const Args&... arguments) {
        Ref<relay::View> view = GetView();
        if (view && IsOnline()) view->Call(view->Id() ? _getTarget(targets) : relay::Target::All, name, arguments...);
    }

    void OnEnable() override;
    void OnPlayerEnteredRoom(relay::Player& player) override { OnPlayerJoined(player.ActorNumber()); }
};

}  // namespace atrium::room
