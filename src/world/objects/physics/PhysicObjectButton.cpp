// The physics toggle in an object's menu: only the owner may use it, the others see the mode greyed out.

#include "foundation/session/RestoreState.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::objects {

namespace {

using State = widgets::MenuViewItemAbstract::StateEnum;

// An empty button and a button without a menu item both end as an empty reference, so callers need
// only one test before they touch the item.
Ref<widgets::MenuViewItemAbstract> ItemOf(const Ref<interaction::Button>& button) {
    return button ? button->Get<widgets::MenuViewItemAbstract>() : Ref<widgets::MenuViewItemAbstract>();
}

}  // namespace

// The toggle starts enabled when no second player can dispute it, or when this client owns the
// object. A fixed kinematic object overrides both: even its owner, alone in the room, gets a
// disabled button.
void PhysicObject::_setupPhysicsButton() {
    if (!physicsButton) return;
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    const bool alone = !room || room->PlayerCount() <= 1;
    _enableButton((alone || IsMine()) && !isFixedKinematic);
    // The item may finish its own setup later, so its look is set again from the physics data at
    // that moment.
    if (const auto item = ItemOf(physicsButton)) item->OnInitialized.Add(this, &PhysicObject::_updatePhysicsButton);
}

void PhysicObject::_enableButton(bool enable) {
    const auto item = ItemOf(physicsButton);
    if (!item) return;
    // The state is read before Enable or Disable runs, and both tests below use this copy, so at
    // most one of them matches. The pairs keep the physics mode: Selected becomes
    // DeactivatedButActive on disabling and returns to Selected on enabling. A repeated call finds
    // no matching state and changes nothing more.
    const State state = item->CurrentState();
    if (enable) {
        item->Enable();
        if (state == State::Deactivated) item->SetState(State::Normal);
        if (state == State::DeactivatedButActive) item->SetState(State::Selected);
    } else {
        item->Disable();
        if (state == State::Normal) item->SetState(State::Deactivated);
        if (state == State::Selected) item->SetState(State::DeactivatedButActive);
    }
}

// Unlike _enableButton, this ignores the item's previous state and picks one of four from
// ownership and the new mode. With physics on, the owner gets Selected and the others get
// DeactivatedButActive.
void PhysicObject::_changePhysicButtonState(bool physicsEnabled) {
    const auto item = ItemOf(physicsButton);
    if (!item) return;
    if (IsMine()) {
        item->SetState(physicsEnabled ? State::Selected : State::Normal);
        item->Enable();
    } else {
        item->SetState(physicsEnabled ? State::DeactivatedButActive : State::Deactivated);
        item->Disable();
    }
}

void PhysicObject::_updatePhysicsButton() {
    const auto item = ItemOf(physicsButton);
    if (!item) return;
    if (!physicsButton->IsEnabled()) {
        item->SetState(State::Deactivated);
        item->Disable();
        return;
    }
    item->SetState(_data.IsPhysicsEnabled() ? State::Selected : State::Normal);
}

void PhysicObject::_updatePhysicsButtonOnSessionRestore() {
    session::RestoreState& restore = session::RestoreState::Current();
    // Once spawning has finished nothing is registered, so the redraw is only deferred for objects
    // set up during a restore.
    if (physicsButton && !restore.isSpawningFinished)
        restore.OnSessionRestored.Add(this, &PhysicObject::_updatePhysicsButton);
}

void PhysicObject::_disablePhysicsButton() {
    if (!physicsButton) return;
    _isButtonLocked = true;
    if (const auto item = ItemOf(physicsButton)) {
        // The normal redraw is swapped for the locked one, because the former could show the item
        // as usable when it initializes. The Contains test lets this method run repeatedly without
        // a second registration.
        item->OnInitialized.Remove(this, &PhysicObject::_updatePhysicsButton);
        if (!item->OnInitialized.Contains({this, &PhysicObject::_disabledButtonInitialized}))
            item->OnInitialized.Add(this, &PhysicObject::_disabledButtonInitialized);
    }
    if (_data.Sync) {
        // With these handlers still attached, a later physics or ownership change could enable the
        // button again. They go before the final _enableButton(false), which therefore has the
        // last word.
        _data.Sync->OnPhysicsChangedReceived.Remove(this, &PhysicObject::_changePhysicButtonState);
        _data.Sync->OnOwnershipChanged.Remove(this, &PhysicObject::_enableButton);
    }
    _enableButton(false);
}

}  // namespace atrium::objects
