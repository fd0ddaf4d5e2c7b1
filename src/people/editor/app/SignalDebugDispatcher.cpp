/*
 * Puts the editor's signals on the bus by hand: a method named for a signal passes its bool on
 * under the matching key from `signal` and keeps no state of its own. Separately, the component
 * hides its panel on creation and flips it on F8 during updates.
 */
#include "people/editor/app/SignalDebugDispatcher.h"

#include "foundation/core/signals/Signals.h"
#include "people/editor/app/EditorSignals.h"
#include "platform/xr/Input.h"

namespace atrium::editor {

using core::Signals;

void SignalDebugDispatcher::OnCreate() {
    // The panel reference may be left empty; the methods that send signals don't touch it and work
    // without it.
    if (debugCanvas) debugCanvas->SetActive(false);
}

void SignalDebugDispatcher::OnUpdate() {
    if (debugCanvas && xr::Input::Current().WasPressed(xr::Key::F8))
        debugCanvas->SetActive(!debugCanvas->IsActiveSelf());
}

void SignalDebugDispatcher::LipStickHold(bool value) {
    Signals::Dispatch(signal::kLipStickHold, value);
}
void SignalDebugDispatcher::MakeupPencilHold(bool value) {
    Signals::Dispatch(signal::kMakeupPencilHold, value);
}
void SignalDebugDispatcher::HairBottleHold(bool value) {
    Signals::Dispatch(signal::kHairBottleHold, value);
}
void SignalDebugDispatcher::NailpolishHold(bool value) {
    Signals::Dispatch(signal::kNailpolishHold, value);
}
void SignalDebugDispatcher::BeardRazorToggle(bool value) {
    Signals::Dispatch(signal::kBeardRazorToggle, value);
}
void SignalDebugDispatcher::MotiveToggle(bool value) {
    Signals::Dispatch(signal::kMotiveToggle, value);
}
void SignalDebugDispatcher::BlendshapesToggle(bool value) {
    Signals::Dispatch(signal::kBlendshapesToggle, value);
}
void SignalDebugDispatcher::IdentityToggle(bool value) {
    Signals::Dispatch(signal::kIdentityToggle, value);
}

// Sends whatever key it is given, unchecked and with no bool, whereas the keys in `signal` are
// declared to carry one.
void SignalDebugDispatcher::SendSignal(const std::string& key) {
    Signals::Dispatch(key);
}

void SignalDebugDispatcher::ListFields(Fields&) {}

}  // namespace atrium::editor
