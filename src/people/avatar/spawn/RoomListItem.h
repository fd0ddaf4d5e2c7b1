#pragma once

#include "platform/graphics/TextRenderer.h"

namespace atrium::avatar {

/// An entry of a list of rooms: its name and how many are in it. Nothing fills it yet.
class RoomListItem : public scene::Component {
public:
    Ref<graphics::TextRenderer> m_RoomName, m_RoomPlayerCount;
};

}  // namespace atrium::avatar
