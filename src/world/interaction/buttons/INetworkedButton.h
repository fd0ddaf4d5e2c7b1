#pragma once

#include "world/room/sync/PhotonSyncBase.h"

namespace atrium::interaction {

struct NetworkedButton {
    enum class Targets { All, AllBuffered, Others, OthersBuffered };
};

/// The network side of a button, on the same node.
class INetworkedButton : public virtual room::IOwnerSync {
public:
    Event<> OnPressReceived, OnReleaseReceived;
    Event<int> OnStateReceived;

    virtual void SendPress(NetworkedButton::Targets targets) = 0;
    virtual void SendRelease(NetworkedButton::Targets targets) = 0;
    virtual void SendState(int state, NetworkedButton::Targets targets) = 0;
};

}  // namespace atrium::interaction
