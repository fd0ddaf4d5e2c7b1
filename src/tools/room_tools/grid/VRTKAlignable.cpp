/*
 * Lets a grabbable object snap to a grid and keeps the result the same for everyone in the room.
 * Grab events go to the base class's grab hooks, and the AlignmentManager is told to prepare or
 * stop when the mode changes in mid-grab. Align and UnAlignObject either act here and send to the
 * others, or send to all and act when the message arrives through the Parse handlers. Those
 * handlers are attached once OnStart has found or added the sync component, and again at each
 * later enabling. The menu button mirrors the mode in force.
 */
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/AlignmentManager.h"
#include "tools/room_tools/grid/AlignmentSync.h"
#include "world/interaction/buttons/Button.h"
#include "world/room/tools/ToolInstance.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::room_tools {

using State = widgets::MenuViewItemAbstract::StateEnum;

void VRTKAlignable::ListFields(Fields& fields) {
    Alignable::ListFields(fields);
    ATRIUM_FIELDS(toggleButton);
}

// On the first enabling `_setUp` is still false, so the sync handlers are left to OnStart, which
// is where the sync component is found or added.
void VRTKAlignable::OnEnable() {
    if (toggleButton) _toggleButtonAbstract = toggleButton->GetNode().GetInParents<widgets::MenuViewItemAbstract>();
    Alignable::OnEnable();
    _io = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    SubscribeToGrabEvents();
    // Handlers that disabling removed come back, so that it hears every later change.
    if (_setUp) _subscribeToSync();
}

void VRTKAlignable::OnDisable() {
    _unsubscribeFromSync();
    Alignable::OnDisable();
}

void VRTKAlignable::OnStart() {
    Alignable::OnStart();
    _myPhotonView = Get<relay::View>();
    _hasPhotonView = bool(_myPhotonView);
    if (!Get<room::ToolInstance>()) {
        Log::Error("No ToolInstance attached to Alignable {}. Serialize and Deserialize won't work.", GetNode().name);
    }
    _alignmentSync = Get<IVRAlignmentSync>();
    // An object with a relay view but no sync component gets one here. With neither,
    // `_alignmentSync` stays null and alignments are applied on this client only.
    if (!_alignmentSync && _hasPhotonView)
        _alignmentSync = Ref<IVRAlignmentSync>(GetNode().Add<VRAlignmentSyncPhoton>());
    if (_alignmentSync) _alignmentSync->MyAlignable = Ref<Alignable>(this);
    _setUp = true;
    _subscribeToSync();
    if (toggleButton) {
        toggleButton->OnClick.Add(this, &VRTKAlignable::ToggleAlignment);
        // The menu may initialise its item after this point, so the button's state is drawn again
        // then as well as now.
        if (_toggleButtonAbstract)
            _toggleButtonAbstract->OnInitialized.Add(this, &VRTKAlignable::UpdateAlignmentButton);
        SetAlignmentMode(alignmentMode);
    }
}

// An object destroyed while held in ONRELEASE still has a preparation running, which is stopped
// first. The manager may already be gone, hence Existing() and the check. The unalignment is
// local: nothing is sent.
void VRTKAlignable::OnDestroy() {
    if (_isPrimaryGrabbed && alignmentMode == AlignmentMode::ONRELEASE) {
        if (const Ref<AlignmentManager> manager = AlignmentManager::Existing()) manager->StopAlignment(*this);
    }
    _unAlignHere();
    _removeSnappingHandlers();
}

// Both OnStart and OnEnable lead here, so the flag keeps the handlers from being added twice and
// each message from being applied twice.
void VRTKAlignable::_subscribeToSync() {
    if (_networkSubscribed || !_hasPhotonView || !_alignmentSync) return;
    _alignmentSync->OnAlignReceived.Add(this, &VRTKAlignable::ParseAlignment);
    _alignmentSync->OnUpdateAlignmentReceived.Add(this, &VRTKAlignable::ParseAlignmentUpdate);
    _alignmentSync->OnUnAlignReceived.Add(this, &VRTKAlignable::ParseUnAlignment);
    _alignmentSync->OnPlayerJoined.Add(this, &VRTKAlignable::OnPlayerJoined);
    _networkSubscribed = true;
}

void VRTKAlignable::_unsubscribeFromSync() {
    if (const Ref<IVRAlignmentSync> sync = _alignmentSync) {
        sync->OnAlignReceived.RemoveAll(this);
        sync->OnUpdateAlignmentReceived.RemoveAll(this);
        sync->OnUnAlignReceived.RemoveAll(this);
        sync->OnPlayerJoined.RemoveAll(this);
    }
    // Cleared even when there was no sync, so that the next enabling can subscribe.
    _networkSubscribed = false;
}

// Gives -1 when the object has no ToolInstance; HasId tells whether an id is really there.
int VRTKAlignable::GetId() const {
    const Ref<room::ToolInstance> identity = Get<room::ToolInstance>();
    return identity ? identity->toolInstanceId : -1;
}

bool VRTKAlignable::HasId() const {
    const Ref<room::ToolInstance> identity = Get<room::ToolInstance>();
    return identity && identity->HasId();
}

void VRTKAlignable::SubscribeToGrabEvents() {
    if (GrabEventsSubscribed || !_io) return;
    _io->OnGrabbed.Add(this, &VRTKAlignable::_grabbed);
    _io->OnReleased.Add(this, &VRTKAlignable::_released);
    GrabEventsSubscribed = true;
}

void VRTKAlignable::UnsubscribeFromGrabEvents() {
    if (const Ref<toolkit::Interactable> io = _io) {
        io->OnGrabbed.RemoveAll(this);
        io->OnReleased.RemoveAll(this);
    }
    GrabEventsSubscribed = false;
}

// Only the first hand counts. If a second hand joins and one of the two lets go, the object is
// still grabbed and _released ignores it; OnUnGrabbed runs once, when the last hand lets go.
void VRTKAlignable::_grabbed(const toolkit::Interaction&) {
    if (_isPrimaryGrabbed) return;
    _isPrimaryGrabbed = true;
    OnGrabbed();
}

void VRTKAlignable::_released(const toolkit::Interaction&) {
    if (!_isPrimaryGrabbed || (_io && _io->IsGrabbed())) return;
    _isPrimaryGrabbed = false;
    OnUnGrabbed();
}

// The position is that of the bounds centre, not the pivot, so it is compared with GetBoundCenter.
// Without a view, a sync or a connection the change is applied here alone. With local execution it
// is applied first and sent to the others; otherwise it goes to all, and this client applies it on
// receipt like everyone else.
void VRTKAlignable::Align(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider) {
    // Already there: nothing to record, and nothing to tell the others.
    if (Near(coordinate.Position, GetBoundCenter()) && Near(coordinate.Rotation, GetNode().Rotation())) return;
    const int providerId = provider.GetProviderId();
    if (!_hasPhotonView) return ParseAlignment(coordinate, providerId);
    const Ref<IVRAlignmentSync> sync = _alignmentSync;
    if (!sync || !sync->IsOnline()) return ParseAlignment(coordinate, providerId);
    if (sync->ExecuteLocal()) {
        ParseAlignment(coordinate, providerId);
        sync->Send_Align(coordinate, providerId, room::Targets::Others);
    } else {
        sync->Send_Align(coordinate, providerId, room::Targets::All);
    }
}

// Providers are looked up by id on each client. A message naming one that this client doesn't have
// is dropped.
void VRTKAlignable::ParseAlignment(AlignmentCoordinate coordinate, int providerId) {
    if (!AlignmentManager::HasProvider(providerId)) return;
    _alignHere(coordinate, AlignmentManager::GetProvider(providerId));
}

void VRTKAlignable::UnAlignObject() {
    const Ref<IVRAlignmentSync> sync = _alignmentSync;
    if (!sync || !sync->IsOnline()) return _unAlignHere();
    if (sync->ExecuteLocal()) {
        _unAlignHere();
        sync->Send_UnAlign(room::Targets::Others);
    } else {
        sync->Send_UnAlign(room::Targets::All);
    }
}

void VRTKAlignable::ParseUnAlignment() {
    _unAlignHere();
}

void VRTKAlignable::ParseAlignmentUpdate(AlignmentCoordinate coordinate, int providerId) {
    if (!AlignmentManager::HasProvider(providerId)) return;
    // The master sends the pivot; the grid records the cell of the bounds centre, as the others did.
    coordinate.Position += GetBoundCenter() - GetNode().Position();
    _updateInformationHere(coordinate, AlignmentManager::GetProvider(providerId), true);
}

void VRTKAlignable::UpdateAlignmentInformation(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider,
                                               bool isAligned) {
    _updateInformationHere(coordinate, provider, isAligned);
}

// Every client may hear of the newcomer, but only the master answers, so that the state is sent
// once. An object that is not aligned, or whose provider is gone, sends nothing. The position sent
// is the pivot, which ParseAlignmentUpdate relies on.
void VRTKAlignable::OnPlayerJoined(int actorNumber) {
    if (!relay::Client::Current().IsMaster() || !IsAligned || !_myPhotonView || !_alignmentSync) return;
    const Ref<ICoordinateProvider> provider = CoordinateProvider;
    if (!provider) return;
    const AlignmentCoordinate here{GetNode().Position(), GetNode().Rotation(), GetBoundExtents()};
    _alignmentSync->Send_AlignmentUpdate(_myPhotonView->Id(), here, provider->GetProviderId(), actorNumber);
}

// A held object has already passed its grab, so a switch to or from ONRELEASE has to start or stop
// the preparation here. The old mode is read before the base class changes it. A forced mode wins
// over the requested one: asking for ONRELEASE while OFF is forced prepares nothing.
void VRTKAlignable::SetAlignmentMode(AlignmentMode mode) {
    if (_isPrimaryGrabbed) {
        const AlignmentMode before = alignmentMode;
        const AlignmentMode after = _forceMode ? _forcedMode : mode;
        if (before == AlignmentMode::OFF && after == AlignmentMode::ONRELEASE) {
            AlignmentManager::Instance().PrepareAlignment(*this);
        } else if (before == AlignmentMode::ONRELEASE && after == AlignmentMode::OFF) {
            AlignmentManager::Instance().StopAlignment(*this);
        }
    }
    Alignable::SetAlignmentMode(mode);
    UpdateAlignmentButton();
}

void VRTKAlignable::SwitchAlignmentMode() {
    Alignable::SwitchAlignmentMode();
    UpdateAlignmentButton();
}

// While global alignment is on, the button shows the manager's mode instead of the object's own. A
// deactivated button is left alone, so later mode changes can't make it look usable.
void VRTKAlignable::UpdateAlignmentButton() {
    const Ref<widgets::MenuViewItemAbstract> item = _toggleButtonAbstract;
    if (!item || _buttonDeactivated) return;
    const AlignmentMode shown =
        AlignmentManager::GlobalAlignmentOn() ? AlignmentManager::GetCurrentAlignmentMode() : alignmentMode;
    item->SetState(shown == AlignmentMode::ONRELEASE ? State::Selected : State::Normal);
}

void VRTKAlignable::DeactivateButton() {
    if (const Ref<widgets::MenuViewItemAbstract> item = _toggleButtonAbstract) item->SetState(State::Deactivated);
}

// Stops a running alignment, then shuts the button and this component down. Clear drops every
// listener of the item and of the click, not just this object's, so the redraw added in OnStart no
// longer competes with DeactivateButton.
void VRTKAlignable::DisableAlignment() {
    if (const Ref<AlignmentManager> manager = AlignmentManager::Existing()) manager->StopAlignment(*this);
    if (toggleButton) {
        // This can be called before OnEnable has looked the item up.
        if (!_toggleButtonAbstract) {
            _toggleButtonAbstract = toggleButton->GetNode().GetInParents<widgets::MenuViewItemAbstract>();
        }
        if (const Ref<widgets::MenuViewItemAbstract> item = _toggleButtonAbstract) {
            // Whenever the menu lays its items out again, this one comes back deactivated.
            item->OnInitialized.Clear();
            item->OnInitialized.Add(this, &VRTKAlignable::DeactivateButton);
            item->SetState(State::Deactivated);
            item->Disable();
        }
        _buttonDeactivated = true;
        toggleButton->OnClick.Clear();
        toggleButton->SetEnabled(false);
    }
    SetEnabled(false);
}

}  // namespace atrium::room_tools
