/*
 * Carries grid setting changes from menu buttons to the grid, and to the other players when the
 * room is online. A press goes from SpaceGridMenu to SpaceGridControl, which either applies it
 * directly or sends it through the sync component, whose received events lead to the same Parse
 * methods. Those change the shared SpaceGridConfig and raise events that the menu shows as button
 * states. Presses travel as relative changes, so players agree only if they start alike; for that
 * the master sends a newcomer the full settings, and presses that arrive before these are applied
 * wait their turn.
 */
#include "tools/room_tools/grid/SpaceGridControl.h"

#include <utility>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/WireValue.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::room_tools {

using room::Targets;

namespace {

/// Says what a grid's cells and plane snapping have come to, whoever changed them.
void TellSettings(const SpaceGridConfig& config) {
    Log::Info("Grid settings: cells of {:.2f} m, plane snapping {}", config.snapDistance.x,
              config.snapPlane ? "on" : "off");
}

}  // namespace

// These names must match the ones the Send methods pass to _send, since a call finds its handler
// by name.
void VRConfigSyncPhoton::OnCreate() {
    Bind("Receive_SnapDistancePlus", &VRConfigSyncPhoton::Receive_SnapDistancePlus);
    Bind("Receive_SnapDistanceMinus", &VRConfigSyncPhoton::Receive_SnapDistanceMinus);
    Bind("Receive_ToggleMatchRotation", &VRConfigSyncPhoton::Receive_ToggleMatchRotation);
    Bind("Receive_TogglePlaneSnapping", &VRConfigSyncPhoton::Receive_TogglePlaneSnapping);
}

// Offline nothing happens here, because _share has already applied the change itself by then.
// Without a view, or with view id 0, there is nothing to address a call to, so the local event is
// raised instead.
void VRConfigSyncPhoton::_send(Targets target, const char* method, const Event<>& local) {
    if (!IsOnline()) return;
    const Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return local();
    view->Call(_getTarget(target), method);
}

void VRConfigSyncPhoton::Send_SnapDistancePlus(Targets target) {
    _send(target, "Receive_SnapDistancePlus", OnSnapDistancePlusReceived);
}
void VRConfigSyncPhoton::Send_SnapDistanceMinus(Targets target) {
    _send(target, "Receive_SnapDistanceMinus", OnSnapDistanceMinusReceived);
}
void VRConfigSyncPhoton::Send_ToggleMatchRotation(Targets target) {
    _send(target, "Receive_ToggleMatchRotation", OnMatchRotationReceived);
}
void VRConfigSyncPhoton::Send_TogglePlaneSnapping(Targets target) {
    _send(target, "Receive_TogglePlaneSnapping", OnPlaneSnappingReceived);
}

void VRConfigSyncPhoton::Send_ConfigUpdate(int configPhotonViewId, bool matchRotation, bool planeSnapping,
                                           Vec3 snapDistance, int playerId) {
    // The order of the packed values is the one OnEvent reads by index, so both must change
    // together. Only the listed player receives it.
    relay::Client::Current().Raise(model::PhotonEvents::SpacegridConfigUpdate,
                                   relay::Pack(configPhotonViewId, matchRotation, planeSnapping, snapDistance),
                                   {.receivers = relay::Receivers::Listed, .actors = {playerId}});
}

void VRConfigSyncPhoton::OnEvent(const relay::RoomEvent& event) {
    if (event.code != model::PhotonEvents::SpacegridConfigUpdate) return;
    const Ref<relay::View> view = GetView();
    if (!view) return;
    const Value::Array& content = event.data.AsArray();
    // The event reaches the room's sync components by its code alone, so the view id in the first
    // value picks out the one whose grid is meant.
    if (content.size() != 4 || relay::FromWire<int>(content[0]) != view->Id()) return;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // Full settings overwrite what a player has, so they are accepted from the master only, which
    // is also the only one to send them in OnPlayerJoined.
    if (!room || event.info.senderActor != room->MasterActor()) {
        Log::Warning("Grid settings from player {}, who is not the master, are ignored.", event.info.senderActor);
        return;
    }
    // The wire's reads check the kinds, and that the vector is finite.
    const bool matchRotation = relay::FromWire<bool>(content[1]);
    const bool planeSnapping = relay::FromWire<bool>(content[2]);
    const Vec3 snapDistance = relay::FromWire<Vec3>(content[3]);
    // Set only after the values have been read, so that a read that throws does not leave later
    // presses queued behind an update that never comes.
    _updatePending = true;
    CallAfter("update", kUpdateDelay, {this, [this, matchRotation, planeSnapping, snapDistance] {
                                           _raiseUpdate(matchRotation, planeSnapping, snapDistance);
                                       }});
}

// Holds presses back while full settings wait to be applied. If the settings say plane snapping is
// on and a toggle follows, the result must be off; applied at once, the toggle would be
// overwritten and lost.
void VRConfigSyncPhoton::_receive(Event<>& received) {
    if (_updatePending) return _afterUpdate.push_back(&received);
    received();
}

void VRConfigSyncPhoton::_raiseUpdate(bool matchRotation, bool planeSnapping, Vec3 snapDistance) {
    // Cleared before the events are raised, so that a press received from here on is applied
    // directly and not put in the queue.
    _updatePending = false;
    if (IsActiveAndEnabled()) OnConfigUpdateReceived(matchRotation, planeSnapping, snapDistance);
    // The queue is emptied before its events run, so a handler cannot change the list being
    // walked. Held presses are replayed in order of arrival, even if the component was inactive
    // and the settings were skipped.
    for (Event<>* received : std::exchange(_afterUpdate, {})) (*received)();
}

void SpaceGridControl::OnStart() {
    _spaceGrid = Get<SpaceGrid>();
    if (!_spaceGrid) {
        Log::Warning("No SpaceGrid attached to Object with SpaceGridControl: {}", GetNode().name);
        // Leaves before _setUp is set, so enabling the component again later attaches nothing.
        SetEnabled(false);
        return;
    }
    // The address stays good across a restore, because SetConfig refills the same settings object.
    _gridConfig = &_spaceGrid->Config();
    _myPhotonView = relay::View::Of(*this);
    _hasPhotonView = bool(_myPhotonView);
    _configSync = GetNode().GetInParents<IVRConfigSync>(scene::Search::All);
    if (!_configSync && _hasPhotonView) {
        // A sync component is added only where there is a view to send through; without one the
        // control works locally.
        _configSync = Ref<IVRConfigSync>(_myPhotonView->GetNode().Add<VRConfigSyncPhoton>());
    }
    _setUp = true;
    _attach();
}

void SpaceGridControl::OnEnable() {
    RoomBehaviour::OnEnable();
    // Handlers that disabling removed come back once it is set up.
    if (_setUp) _attach();
}

void SpaceGridControl::OnDisable() {
    _detach();
    RoomBehaviour::OnDisable();
}

// Called from both OnStart and OnEnable. The two flags keep handlers from being attached twice,
// which would make one received toggle flip a setting and flip it back.
void SpaceGridControl::_attach() {
    if (!_gridSubscribed && _spaceGrid) {
        _spaceGrid->OnDeactivated().Add(this, &SpaceGridControl::OnSpaceGridDeactivated);
        _spaceGrid->OnConfigRestored.Add(this, &SpaceGridControl::InitializeButtons);
        _gridSubscribed = true;
    }
    if (!_networkSubscribed && _hasPhotonView && _configSync) {
        _configSync->OnSnapDistancePlusReceived.Add(this, &SpaceGridControl::ParseSnapDistancePlus);
        _configSync->OnSnapDistanceMinusReceived.Add(this, &SpaceGridControl::ParseSnapDistanceMinus);
        _configSync->OnMatchRotationReceived.Add(this, &SpaceGridControl::ParseMatchRotation);
        _configSync->OnPlaneSnappingReceived.Add(this, &SpaceGridControl::ParsePlaneSnapping);
        _configSync->OnConfigUpdateReceived.Add(this, &SpaceGridControl::ParseConfigUpdate);
        _configSync->OnPlayerJoined.Add(this, &SpaceGridControl::OnPlayerJoined);
        _networkSubscribed = true;
    }
}

// The flags are reset along with the handlers, as _attach would otherwise skip them the next time
// the control is enabled.
void SpaceGridControl::_detach() {
    if (const Ref<SpaceGrid> grid = _spaceGrid) {
        grid->OnDeactivated().RemoveAll(this);
        grid->OnConfigRestored.RemoveAll(this);
    }
    _gridSubscribed = false;
    if (const Ref<IVRConfigSync> sync = _configSync) {
        sync->OnSnapDistancePlusReceived.RemoveAll(this);
        sync->OnSnapDistanceMinusReceived.RemoveAll(this);
        sync->OnMatchRotationReceived.RemoveAll(this);
        sync->OnPlaneSnappingReceived.RemoveAll(this);
        sync->OnConfigUpdateReceived.RemoveAll(this);
        sync->OnPlayerJoined.RemoveAll(this);
    }
    _networkSubscribed = false;
}

void SpaceGridControl::ToggleActivation() {
    if (!_spaceGrid) return;
    if (_spaceGrid->IsActive()) {
        AlignmentManager::DeactivateProvider(*_spaceGrid);
    } else {
        AlignmentManager::Instance();
        AlignmentManager::RequestActivation(*_spaceGrid);
    }
    // Reports the state the grid really ended up in, not the one asked for, so the button stays
    // right if the manager does not activate it.
    OnToggleActive(_spaceGrid->IsActive());
}

// Applies a press on this client and on the others, once each. Without a connection it is applied
// here only. With ExecuteLocal it is applied here at once and sent to the others; otherwise it
// goes to all players, and this client applies it when its own call arrives.
void SpaceGridControl::_share(void (SpaceGridControl::*apply)(), void (IVRConfigSync::*send)(Targets)) {
    if (!_spaceGrid) return;
    const Ref<IVRConfigSync> sync = _configSync;
    if (!_hasPhotonView || !sync || !sync->IsOnline()) return (this->*apply)();
    if (sync->ExecuteLocal()) {
        (this->*apply)();
        ((*sync).*send)(Targets::Others);
    } else {
        ((*sync).*send)(Targets::All);
    }
}

void SpaceGridControl::ToggleMatchRotation() {
    _share(&SpaceGridControl::ParseMatchRotation, &IVRConfigSync::Send_ToggleMatchRotation);
}
void SpaceGridControl::GridSnapDistancePlus() {
    _share(&SpaceGridControl::ParseSnapDistancePlus, &IVRConfigSync::Send_SnapDistancePlus);
}
void SpaceGridControl::GridSnapDistanceMinus() {
    _share(&SpaceGridControl::ParseSnapDistanceMinus, &IVRConfigSync::Send_SnapDistanceMinus);
}
void SpaceGridControl::TogglePlaneSnapping() {
    _share(&SpaceGridControl::ParsePlaneSnapping, &IVRConfigSync::Send_TogglePlaneSnapping);
}

// The flag is a plain field whose change raises no OnChanged, so the objects are placed again
// explicitly. The button event carries the new value.
void SpaceGridControl::ParseMatchRotation() {
    if (!_gridConfig || !_spaceGrid) return;
    _gridConfig->matchRotation = !_gridConfig->matchRotation;
    OnToggleMatchRotation(_gridConfig->matchRotation);
    _spaceGrid->UpdateAlignedObjects();
}

// Starts from the stored distance and not from GetSnapDistance, whose z is 0 during plane snapping
// and would be stored as the clamped minimum. SetSnapDistances keeps the result within the limits
// and raises the change that moves the objects.
void SpaceGridControl::ParseSnapDistancePlus() {
    if (!_gridConfig) return;
    const Vec3 now = _gridConfig->snapDistance + snapStep;
    _gridConfig->SetSnapDistances(now.x, now.y, now.z);
    TellSettings(*_gridConfig);
}

void SpaceGridControl::ParseSnapDistanceMinus() {
    if (!_gridConfig) return;
    const Vec3 now = _gridConfig->snapDistance - snapStep;
    _gridConfig->SetSnapDistances(now.x, now.y, now.z);
    TellSettings(*_gridConfig);
}

void SpaceGridControl::ParsePlaneSnapping() {
    if (!_gridConfig) return;
    _gridConfig->ToggleSnapPlane();
    OnTogglePlaneSnap(_gridConfig->snapPlane);
    TellSettings(*_gridConfig);
}

void SpaceGridControl::ParseConfigUpdate(bool matchRotation, bool planeSnapping, Vec3 snapDistance) {
    if (!_gridConfig) return;
    // Both switches are assigned, not toggled, since the values are absolute. They come before
    // SetSnapDistances so that its single OnChanged places the objects with all three settings in
    // force.
    _gridConfig->snapPlane = planeSnapping;
    _gridConfig->matchRotation = matchRotation;
    _gridConfig->SetSnapDistances(snapDistance.x, snapDistance.y, snapDistance.z);
    // The newcomer's buttons show the switches it was given.
    InitializeButtons();
}

void SpaceGridControl::OnPlayerJoined(int actorNumber) {
    // Only the master answers, so a newcomer gets one set of settings and not one from each
    // player.
    if (!relay::Client::Current().IsMaster() || !_myPhotonView || !_configSync || !_gridConfig) return;
    // The stored distance, z included: with plane snapping on, the reported z is 0, and the newcomer would keep it.
    _configSync->Send_ConfigUpdate(_myPhotonView->Id(), _gridConfig->matchRotation, _gridConfig->snapPlane,
                                   _gridConfig->snapDistance, actorNumber);
}

// Announces the current switches without changing them, for buttons that have to catch up after a
// restore or a received update.
void SpaceGridControl::InitializeButtons() {
    if (!_gridConfig) return;
    OnToggleMatchRotation(_gridConfig->matchRotation);
    OnTogglePlaneSnap(_gridConfig->snapPlane);
    TellSettings(*_gridConfig);
}

void SpaceGridMenu::ListFields(Fields& fields) {
    ATRIUM_FIELDS(toggleActivationButton, activationButtonAbstract, toggleRotationButton, rotationButtonAbstract,
                  plusSnapDistanceButton, minusSnapDistanceButton, togglePlaneSnapping, planeSnapButtonAbstract,
                  control);
}

// A missing item is accepted, as a button may be unset or have no menu item above it.
void SpaceGridMenu::ToggleButton(bool state, widgets::MenuViewItemAbstract* item) {
    if (item)
        item->SetState(state ? widgets::MenuViewItemAbstract::StateEnum::Selected
                             : widgets::MenuViewItemAbstract::StateEnum::Normal);
}

void SpaceGridMenu::OnCreate() {
    const auto itemOf = [](const Ref<interaction::Button>& button) {
        return button ? button->GetNode().GetInParents<widgets::MenuViewItemAbstract>(scene::Search::All)
                      : Ref<widgets::MenuViewItemAbstract>();
    };
    // The control is looked up at each click and not when the handler is attached, so a press
    // without a control does nothing.
    const auto click = [this](const Ref<interaction::Button>& button, void (SpaceGridControl::*press)()) {
        if (!button) return;
        button->OnClick.Add(this, [this, press] {
            if (control) ((*control).*press)();
        });
    };
    click(toggleActivationButton, &SpaceGridControl::ToggleActivation);
    click(toggleRotationButton, &SpaceGridControl::ToggleMatchRotation);
    click(plusSnapDistanceButton, &SpaceGridControl::GridSnapDistancePlus);
    click(minusSnapDistanceButton, &SpaceGridControl::GridSnapDistanceMinus);
    click(togglePlaneSnapping, &SpaceGridControl::TogglePlaneSnapping);
    // Only the three switches have a state to show; the plus and minus buttons need no item.
    activationButtonAbstract = itemOf(toggleActivationButton);
    rotationButtonAbstract = itemOf(toggleRotationButton);
    planeSnapButtonAbstract = itemOf(togglePlaneSnapping);
}

// Listens only while the menu is enabled, so switches changed in the meantime are not shown until
// their next event.
void SpaceGridMenu::OnEnable() {
    if (!control) return;
    control->OnToggleActive.Add(this, &SpaceGridMenu::_showActive);
    control->OnToggleMatchRotation.Add(this, &SpaceGridMenu::_showRotation);
    control->OnTogglePlaneSnap.Add(this, &SpaceGridMenu::_showPlaneSnap);
}

void SpaceGridMenu::OnDisable() {
    if (!control) return;
    control->OnToggleActive.Remove(this, &SpaceGridMenu::_showActive);
    control->OnToggleMatchRotation.Remove(this, &SpaceGridMenu::_showRotation);
    control->OnTogglePlaneSnap.Remove(this, &SpaceGridMenu::_showPlaneSnap);
}

}  // namespace atrium::room_tools
