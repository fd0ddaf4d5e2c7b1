#pragma once

#include "world/interaction/grab/TouchableObject.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_tools {

/// A step ladder of several heights that everyone sees at the same one. Its height is not kept with the room.
class ToolLadder : public room::RoomBehaviour, public interaction::ITouchable {
public:
    /// One node per height, lowest first; exactly one is active.
    std::vector<Ref<scene::Node>> ladderLevels;
    /// Before a touch menu hides, once the hand has left.
    float menuTimeout = 20;

    void Raise();
    void Lower();
    int CurrentLevel() const { return _currentLadderLevel; }

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(ladderLevels, menuTimeout); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void _setLadderLevel(int level);
    // The touch menu's steps: the ladder has the hooks of one, and no content for it.
    void _showMenu() {}
    void _hideMenu() {}

    int _currentLadderLevel = 0;
    bool _isMenuVisible = false;
};

void RegisterLadder();

}  // namespace atrium::room_tools
