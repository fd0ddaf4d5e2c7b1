#pragma once

#include "foundation/model/workspace/Listing.h"
#include "platform/scene/Component.h"

namespace atrium::physics {
class Collider;
}
namespace atrium::room_tools {
class BaseTile;
}

namespace atrium::lobby {

class TeamItem;

/// What a logged-in user sees in the lobby: a greeting, and each team's workspaces as columns of tiles, the teams in a
/// row centred under the greeting.
class WorkspaceListUi : public scene::Component {
public:
    Ref<scene::Node> listContainer, headingContainer;
    float teamSpacing = 0.2f;
    /// Tiles per column; a new list makes it 2.
    int teamColumnCount = 3;
    Vec2 tileSize{0.45f, 0.3f};
    float tileSpacing = 0.1f;
    bool ShowUnConfiguredWorkspaces = false, ShowEmptySlots = true;
    /// The local user's fingertips, which hover the tiles.
    std::vector<Ref<physics::Collider>> handColliders;

    void ToggleWhiteList();
    void ToggleInvitations();
    void Logout();

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    scene::Node& _part(std::string_view name) const { return *GetNode().FindDeep(name); }
    void _onWorkspaceListUpdated(const model::ApiWorkspaceDataResponseData& data);
    void _onWorkspaceListUpdateFailed(const std::string& text);
    void _onAutostartWorkspaceReceived(const model::ApiAutostartWorkspaceObject& autostart);
    void _onLogout();
    void _onLoadWorkspaceStarted();
    void _onJoinWorkspaceFailed(const std::string& text);
    void _onJoinWorkspaceSuccess();
    void _onAuthFailed(const std::string& text);
    void _onApiError(const std::string& text);
    // Once a join is under way, the ways in which it can fail later.
    void _onCancelJoin();
    void _onPhotonJoinError();
    void _onWorkspaceConfigLoadFailed(const std::string& text);
    void _doLogout();
    /// Whether the heading and the tiles can be pressed.
    void _toggleUi(bool state);
    void _buildWorkSpaceList(const model::ApiWorkspaceDataResponseData& data);
    void _createTeam(const model::Team& team);
    void _updateTeam(TeamItem& item, const model::Team& team);
    void _removeOldTeams(const std::vector<model::Team>& teams);
    void _calcTeamPositions();
    void _updateTileList();
    void _clearUi();
    void _checkTileState();
    void _findHandCollider();
    void _updateUi();
    void _setStatus(const std::string& text);
    void _updateLod();
    void _toggleMenuSeated(bool seated);

    /// In the order they were added, by team.
    std::vector<std::pair<std::string, Ref<TeamItem>>> _teamDict;
    std::vector<Ref<room_tools::BaseTile>> _tilesList;
    std::vector<model::Invitation> _invitations;
    bool _hasWhiteList = false, _firstLoadSuccessful = false;
    /// The heading's buttons rest while a join is under way.
    bool _isJoining = false;
    /// A refused autostart is not tried again with each new list.
    bool _hasTriedAutostart = false;
};

/// "WorkspaceList", standing on the floor at the position.
WorkspaceListUi& AddWorkspaceList(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
