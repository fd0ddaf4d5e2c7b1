#pragma once

#include "world/interaction/buttons/INetworkedButton.h"

namespace atrium::interaction {

/// Shares the button beside it through its view. Newcomers are not told past states.
/// On a live node, add it before the button.
class NetworkedButtonPhoton : public room::PhotonSyncBase, public INetworkedButton {
public:
    using Targets = NetworkedButton::Targets;

    void SendPress(Targets targets) override;
    void SendRelease(Targets targets) override;
    void SendState(int state, Targets targets) override;

    void ReceiveEvent_Press() { OnPressReceived(); }
    void ReceiveEvent_Release() { OnReleaseReceived(); }
    void ReceiveEvent_State(int state) { OnStateReceived(state); }

private:
    void OnCreate() override;
    template <class... Args>
    void _send(Targets targets, std::string_view name, void (NetworkedButtonPhoton::*receive)(Args...), Args... values);
};

}  // namespace atrium::interaction
