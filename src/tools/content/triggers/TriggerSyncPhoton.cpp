/*
 * Sends a trigger's count, state and user list as one remote call, and raises an event with the
 * values when such a call arrives. The name bound in `OnCreate` must match the one used for
 * sending, or calls find no receiver.
 */
#include "tools/content/triggers/TriggerSyncPhoton.h"

#include "platform/relay/Client.h"

namespace atrium::content {

relay::Target TriggerSyncPhoton::TargetOf(Targets targets) {
    switch (targets) {
        case Targets::AllBuffered: return relay::Target::AllBufferedViaServer;
        case Targets::Others: return relay::Target::Others;
        case Targets::OthersBuffered: return relay::Target::OthersBuffered;
        // Matters only when no player is given, since `Send_TriggerOnChanged` addresses a given
        // player directly.
        case Targets::Specific: return relay::Target::All;
        default: return relay::Target::AllViaServer;
    }
}

void TriggerSyncPhoton::OnCreate() {
    if (Ref<relay::View> view = GetView())
        view->Bind("Receive_TriggerOnChanged", this, &TriggerSyncPhoton::Receive_TriggerOnChanged);
}

void TriggerSyncPhoton::Send_TriggerOnChanged(int playerCount, int triggerState, const std::vector<int>& activePlayers,
                                              const relay::Player* player, Targets targets) {
    relay::Client& link = relay::Client::Current();
    if (!link.IsConnected() || !link.InRoom()) return;
    Ref<relay::View> view = GetView();
    if (!view || view->Id() == 0) return;
    if (player) {
        view->Call(*player, "Receive_TriggerOnChanged", playerCount, triggerState, activePlayers);
    } else {
        view->Call(TargetOf(targets), "Receive_TriggerOnChanged", playerCount, triggerState, activePlayers);
    }
}

void TriggerSyncPhoton::Receive_TriggerOnChanged(int playerCount, int triggerState, std::vector<int> activePlayers) {
    OnTriggerChanged(playerCount, triggerState, activePlayers);
}

void TriggerSyncPhoton::OnPlayerEnteredRoom(relay::Player& player) {
    // Limited to the master so that a newcomer is answered by one client, not by everyone in the
    // room.
    if (relay::Client::Current().IsMaster()) OnPlayerJoined(player.ActorNumber());
}

void TriggerSyncPhoton::OnPlayerLeftRoom(relay::Player& player) {
    // The master alone handles a departure, so the count is not lowered separately by several
    // clients.
    if (relay::Client::Current().IsMaster()) OnPlayerLeft(player.ActorNumber());
}

}  // namespace atrium::content
