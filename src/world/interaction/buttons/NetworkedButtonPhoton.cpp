/*
 * Carries button presses, releases and states between clients. Each send method hands `_send` a
 * call name and the matching receive method; `_send` either calls that name through the view or
 * runs the method directly. Both ways end in the events that the button listens to.
 */
#include "world/interaction/buttons/NetworkedButtonPhoton.h"

namespace atrium::interaction {

namespace {

constexpr const char *kPress = "ReceiveEvent_Press", *kRelease = "ReceiveEvent_Release", *kState = "ReceiveEvent_State";

relay::Target TargetOf(NetworkedButton::Targets targets) {
    using enum NetworkedButton::Targets;
    switch (targets) {
        case AllBuffered: return relay::Target::AllBufferedViaServer;
        case Others: return relay::Target::Others;
        case OthersBuffered: return relay::Target::OthersBuffered;
        // `All` has no case of its own and lands here.
        default: return relay::Target::AllViaServer;
    }
}

}  // namespace

// `Args` is deduced from both the method and the values, so their types must match exactly.
template <class... Args>
void NetworkedButtonPhoton::_send(Targets targets, std::string_view name,
                                  void (NetworkedButtonPhoton::*receive)(Args...), Args... values) {
    // Offline, the call is dropped and not applied here; `ButtonBase` checks for this first and
    // sets the state itself.
    if (!IsOnline()) return;
    if (GetView()->IsNetworked()) {
        GetView()->Call(TargetOf(targets), name, values...);
    } else if (!LocalFirst || targets == Targets::All || targets == Targets::AllBuffered) {
        // Under `LocalFirst`, what is meant for the others has been applied here already.
        (this->*receive)(values...);
    }
}

void NetworkedButtonPhoton::SendPress(Targets targets) {
    _send(targets, kPress, &NetworkedButtonPhoton::ReceiveEvent_Press);
}

void NetworkedButtonPhoton::SendRelease(Targets targets) {
    _send(targets, kRelease, &NetworkedButtonPhoton::ReceiveEvent_Release);
}

void NetworkedButtonPhoton::SendState(int state, Targets targets) {
    _send(targets, kState, &NetworkedButtonPhoton::ReceiveEvent_State, state);
}

void NetworkedButtonPhoton::OnCreate() {
    // Binds under the same constants that the send methods use, since a call finds its method by
    // name.
    GetView()->Bind(kPress, this, &NetworkedButtonPhoton::ReceiveEvent_Press);
    GetView()->Bind(kRelease, this, &NetworkedButtonPhoton::ReceiveEvent_Release);
    GetView()->Bind(kState, this, &NetworkedButtonPhoton::ReceiveEvent_State);
}

}  // namespace atrium::interaction
