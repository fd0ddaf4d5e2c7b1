/*
 * Moves the ladder by sending a level number to all clients, where _setLadderLevel stores it and
 * activates the matching node. Raise and Lower count before they send, so a second press starts
 * from the new level even if the message is still on its way. The master sets level 0 at the start
 * and tells late joiners the current one.
 */
#include "tools/room_tools/ladder/ToolLadder.h"

#include "platform/relay/Client.h"

namespace atrium::room_tools {

void ToolLadder::OnCreate() {
    Require<relay::View>()->Bind("_setLadderLevel", this, &ToolLadder::_setLadderLevel);
}

void ToolLadder::OnStart() {
    if (relay::Client::Current().IsMaster()) _setLadderLevel(0);
}

void ToolLadder::Raise() {
    // With three levels the numbers run from 0 to 2, and a press at 2 sends nothing. The cast
    // keeps the subtraction signed, so an empty list gives -1 instead of wrapping around.
    if (_currentLadderLevel >= int(ladderLevels.size()) - 1) return;
    ++_currentLadderLevel;
    GetView()->Call(relay::Target::All, "_setLadderLevel", _currentLadderLevel);
}

void ToolLadder::Lower() {
    if (_currentLadderLevel < 1) return;
    --_currentLadderLevel;
    GetView()->Call(relay::Target::All, "_setLadderLevel", _currentLadderLevel);
}

void ToolLadder::OnPlayerEnteredRoom(relay::Player& player) {
    if (relay::Client::Current().IsMaster()) GetView()->Call(player, "_setLadderLevel", _currentLadderLevel);
}

// A level outside the ladder leaves every height hidden.
void ToolLadder::_setLadderLevel(int level) {
    _currentLadderLevel = level;
    for (size_t i = 0; i < ladderLevels.size(); ++i) {
        if (ladderLevels[i]) ladderLevels[i]->SetActive(int(i) == level);
    }
}

void ToolLadder::OnTouchedCallback(Ref<scene::Node>) {
    if (!_isMenuVisible) CancelCalls("_hideMenu");
}

void ToolLadder::OnUntoucheddCallback(Ref<scene::Node>) {
    if (!_isMenuVisible) return;
    CancelCalls("_hideMenu");
    CallAfter("_hideMenu", menuTimeout, {this, &ToolLadder::_hideMenu});
}

}  // namespace atrium::room_tools
