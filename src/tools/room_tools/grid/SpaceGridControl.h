#pragma once

#include <vector>

#include "world/room/sync/PhotonBaseToolSync.h"

namespace atrium::interaction {
class Button;
}
namespace atrium::widgets {
class MenuViewItemAbstract;
}

namespace atrium::room_tools {

class SpaceGrid;
class SpaceGridConfig;

/// Carries a grid tool's settings between clients: value-less steps and flips, and the whole state for a newcomer.
class IVRConfigSync : public virtual room::IBaseSync {
public:
    Event<bool, bool, Vec3> OnConfigUpdateReceived;
    Event<> OnSnapDistancePlusReceived, OnSnapDistanceMinusReceived, OnMatchRotationReceived, OnPlaneSnappingReceived;

    virtual void Send_SnapDistancePlus(room::Targets target) = 0;
    virtual void Send_SnapDistanceMinus(room::Targets target) = 0;
    virtual void Send_ToggleMatchRotation(room::Targets target) = 0;
    virtual void Send_TogglePlaneSnapping(room::Targets target) = 0;
    virtual void Send_ConfigUpdate(int configPhotonViewId, bool matchRotation, bool planeSnapping, Vec3 snapDistance,
                                   int playerId) = 0;
    virtual void Receive_SnapDistancePlus() = 0;
    virtual void Receive_SnapDistanceMinus() = 0;
    virtual void Receive_ToggleMatchRotation() = 0;
    virtual void Receive_TogglePlaneSnapping() = 0;
};

/// Over the relay: four remote calls, and event 186 from the master to a newcomer.
class VRConfigSyncPhoton : public room::PhotonBaseToolSync, public IVRConfigSync {
public:
    static constexpr float kUpdateDelay = 0.6f;

    bool ExecuteLocal() const override { return LocalFirst; }
    bool IsOnline() const override { return PhotonBaseToolSync::IsOnline(); }
    int GetPlayerId() const override { return PhotonBaseToolSync::GetPlayerId(); }

    void Send_SnapDistancePlus(room::Targets target) override;
    void Send_SnapDistanceMinus(room::Targets target) override;
    void Send_ToggleMatchRotation(room::Targets target) override;
    void Send_TogglePlaneSnapping(room::Targets target) override;
    void Send_ConfigUpdate(int configPhotonViewId, bool matchRotation, bool planeSnapping, Vec3 snapDistance,
                           int playerId) override;
    void Receive_SnapDistancePlus() override { _receive(OnSnapDistancePlusReceived); }
    void Receive_SnapDistanceMinus() override { _receive(OnSnapDistanceMinusReceived); }
    void Receive_ToggleMatchRotation() override { _receive(OnMatchRotationReceived); }
    void Receive_TogglePlaneSnapping() override { _receive(OnPlaneSnappingReceived); }

private:
    void OnCreate() override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _send(room::Targets target, const char* method, const Event<>& local);
    /// A change that comes while the master's settings for a newcomer wait to be taken was made after they were
    /// sent: it waits for them, rather than being overwritten by them.
    void _receive(Event<>& received);
    void _raiseUpdate(bool matchRotation, bool planeSnapping, Vec3 snapDistance);

    bool _updatePending = false;
    std::vector<Event<>*> _afterUpdate;
};

/// A grid tool's control: makes its grid this user's active one, and changes its settings for everybody.
class SpaceGridControl : public room::RoomBehaviour {
public:
    /// Of plus and minus, on every axis.
    float snapStep = 0.05f;

    Event<bool> OnToggleActive, OnToggleMatchRotation, OnTogglePlaneSnap;

    // The buttons.
    void ToggleActivation();
    void ToggleMatchRotation();
    void GridSnapDistancePlus();
    void GridSnapDistanceMinus();
    void TogglePlaneSnapping();

    // What every client applies.
    void ParseMatchRotation();
    void ParseSnapDistancePlus();
    void ParseSnapDistanceMinus();
    void ParsePlaneSnapping();
    void ParseConfigUpdate(bool matchRotation, bool planeSnapping, Vec3 snapDistance);
    void OnPlayerJoined(int actorNumber);
    void InitializeButtons();
    void OnSpaceGridDeactivated() { OnToggleActive(false); }

    Ref<SpaceGrid> Grid() const { return _spaceGrid; }
    Ref<IVRConfigSync> Sync() const { return _configSync; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(snapStep); }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void _attach();
    void _detach();
    /// Here alone, or here and then the others, or through the server to all.
    void _share(void (SpaceGridControl::*apply)(), void (IVRConfigSync::*send)(room::Targets));

    Ref<SpaceGrid> _spaceGrid;
    SpaceGridConfig* _gridConfig = nullptr;
    Ref<relay::View> _myPhotonView;
    Ref<IVRConfigSync> _configSync;
    bool _networkSubscribed = false;
    bool _gridSubscribed = false;
    bool _hasPhotonView = false;
    bool _setUp = false;
};

/// The grid tool's five buttons, and the state of its three toggles.
class SpaceGridMenu : public scene::Component {
public:
    Ref<interaction::Button> toggleActivationButton, toggleRotationButton, plusSnapDistanceButton,
        minusSnapDistanceButton, togglePlaneSnapping;
    Ref<widgets::MenuViewItemAbstract> activationButtonAbstract, rotationButtonAbstract, planeSnapButtonAbstract;
    Ref<SpaceGridControl> control;

    static void ToggleButton(bool state, widgets::MenuViewItemAbstract* item);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _showActive(bool state) { ToggleButton(state, activationButtonAbstract.Get()); }
    void _showRotation(bool state) { ToggleButton(state, rotationButtonAbstract.Get()); }
    void _showPlaneSnap(bool state) { ToggleButton(state, planeSnapButtonAbstract.Get()); }
};

}  // namespace atrium::room_tools
