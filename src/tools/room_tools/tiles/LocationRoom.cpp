/*
 * Waits frame by frame until the location has loaded, then fills the labels: through the
 * location's manager if there is one, otherwise from the loaded workspace's rooms, searched by id.
 */
#include "tools/room_tools/tiles/LocationRoom.h"

#include "foundation/session/LocationLoading.h"
#include "foundation/session/Workspace.h"
#include "tools/room_tools/props/SmallTools.h"

namespace atrium::room_tools {

Task<> LocationRoom::_register() {
    while (!session::LocationLoading::Current().LocationLoadFinished) co_await NextFrame();
    // A location's own manager has the back end's records.
    if (const Ref<LocationRoomManager>& manager = LocationRoomManager::Instance())
        co_return manager->RegisterRoom(*this);
    const auto& location = session::Workspace::Loaded().LocationInfo;
    if (!location || id.empty()) co_return;
    const auto room = std::ranges::find(location->Rooms, id, &model::RoomObject::id);
    if (room != location->Rooms.end()) Init(*room);
}

void LocationRoom::Init(const model::RoomObject& room) {
    if (roomDescription) {
        roomDescription->text = room.description;
        roomDescription->SetEnabled(!room.description.empty());
    }
    if (!roomNameLabel) return;
    roomNameLabel->text = room.name;
    // Without a label of its own, the description goes below the name at half size; with no name
    // either, the label is disabled and the description with it.
    if (!roomDescription && !room.description.empty())
        roomNameLabel->text += "\n\n<size=50%>" + room.description + "</size>";
    roomNameLabel->SetEnabled(!room.name.empty());
}

}  // namespace atrium::room_tools
