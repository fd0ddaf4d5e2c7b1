/*
 * Moves a subtree's views into an interest group and switches this client's sending and listening
 * to match.
 */
#include "world/room/location/PhotonViewGroupSetter.h"

#include <algorithm>

#include "platform/relay/Client.h"

namespace atrium::room {

void PhotonViewGroupSetter::SetSyncIndividual() {
    Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room) return SetGroup(1);
    const std::vector<Ref<relay::Player>> players = room->Players();
    const auto me = std::ranges::find_if(players, [](const auto& each) { return each->IsLocal(); });
    // The third player in the list gets group 3. The result starts at 1 because 0 is the group of
    // `SetSyncAll`.
    SetGroup(me == players.end() ? 1 : 1 + int(me - players.begin()));
}

void PhotonViewGroupSetter::SetGroup(int id) {
    const auto group = uint8_t(id);
    // Read before the loop, which overwrites this view's group as well.
    const uint8_t oldGroup = Require<relay::View>()->group;
    for (const Ref<relay::View>& view : GetNode().GetAllInChildren<relay::View>(scene::Search::All))
        view->group = group;

    Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    const auto takePart = [&](uint8_t in, bool on) {
        // Group 0 is neither joined nor left.
        if (!room || in == 0) return;
        room->SetSending(in, on);
        room->SetListening(in, on);
    };
    if (oldGroup != group) takePart(oldGroup, false);
    takePart(group, true);
}

void PhotonViewGroupSetter::OnMasterClientSwitched(relay::Player& master) {
    // A new master shares its views with everyone again.
    if (master.IsLocal()) SetSyncAll();
}

}  // namespace atrium::room
