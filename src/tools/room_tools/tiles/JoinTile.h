#pragma once

#include "tools/room_tools/tiles/BaseTile.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"

namespace atrium::room_tools {

/// A tile that is pressed to enter a workspace, and then shows how the join goes.
class JoinTile : public BaseTile {
public:
    Ref<WorkspaceCard> card;

    /// Gives the tile its card, its borders and "Trigger Join", which covers all of it.
    void BuildParts();
    void SetLod(float distance) override { card->SetLod(distance); }

protected:
    void SetJoinable(bool joinable);
    /// Ends the pressed look. The button stays away for a while, so that a resting hand does not try again.
    virtual void OnJoinFailed(const std::string& message);
    /// Empties the status line, which no longer follows the room's connection.
    void DetachStatus();

private:
    virtual void BeginJoin() = 0;

    void _onPress();
    void _setStatus(const std::string& text) { card->SetStatus(text); }
    void _refreshButton();
    void _lockButton();
    /// "Failed to join workspace", before the tile; not while the button is locked, when one was just shown.
    void _showErrorMessage(const std::string& message);
    /// Once the workspace's configuration is there, the bar follows the location's download.
    Task<> _checkDownloadStatus();
    void _onDownloadProgress(float progress);

    Ref<scene::Node> _joinButton, _loadingBar;
    bool _isJoinable = false, _isLocked = false;
};

}  // namespace atrium::room_tools
