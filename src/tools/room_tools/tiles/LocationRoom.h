#pragma once

#include "foundation/model/workspace/LocactionObject.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::room_tools {

/// Labels a part of a location with the name that the back end keeps for it. An unknown id leaves the labels alone.
class LocationRoom : public scene::Component {
public:
    std::string id;
    Ref<graphics::TextRenderer> roomNameLabel, roomDescription;

    void Init(const model::RoomObject& room);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(id, roomNameLabel, roomDescription); }

private:
    void OnStart() override { Run(_register()); }
    /// Once the location is there, with the records that the back end keeps for it.
    Task<> _register();
};

/// A part of a location as an older back end described it. Nothing reads it.
struct RoomDataObject {
    int id = 0;
    std::string name, description;
};

}  // namespace atrium::room_tools
