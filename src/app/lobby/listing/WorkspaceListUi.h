#pragma once

#include "foundation/model/workspace/Listing.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// What a logged-in user sees in the lobby: a greeting, and each team's workspaces as columns of tiles. A row of
/// columns wider than its place is shown a page at a time.
class WorkspaceListUi : public scene::Component {
public:
    bool ShowUnConfiguredWorkspaces = false, ShowEmptySlots = true;

    void ToggleWhiteList();
    void ToggleInvitations();
    void Logout();
    /// Both go round.
    void NextPage();
    void PreviousPage();
    int Page() const { return _page; }
    int PageCount() const { return _pageCount; }
    /// In metres: what the row may take, beside the lobby's screen by default.
    void SetPageWidth(float metres) {
        _pageWidth = metres;
        _layOut();
    }

private:
    void OnStart() override;
    void OnUpdate() override;

    scene::Node& _part(std::string_view name) const { return *GetNode().FindDeep(name); }
    void _onWorkspaceListUpdated(const model::ApiWorkspaceDataResponseData& data);
    void _onWorkspaceListUpdateFailed(const std::string& text);
    void _onAutostartWorkspaceReceived(const model::ApiAutostartWorkspaceObject& autostart);
    void _onLogout();
    void _showTeams(const std::vector<model::Team>& teams);
    /// Gives the team's visible tiles, in order.
    std::vector<Ref<scene::Node>> _updateTeam(scene::Node& container, const model::Team& team);
    /// Puts the columns of the teams on pages, and shows the current page centred.
    void _layOut();
    void _updateUi();
    void _setStatus(const std::string& text);
    void _updateLod();
    void _toggleMenuSeated(bool seated);

    struct ShownTeam {
        Ref<scene::Node> container;
        std::vector<Ref<scene::Node>> tiles;
    };
    std::vector<ShownTeam> _shown;
    float _pageWidth = 1.1f;
    int _page = 0, _pageCount = 1;
    std::vector<model::Invitation> _invitations;
    bool _hasWhiteList = false;
    /// The heading's buttons rest while a join is under way.
    bool _isJoining = false;
    /// A refused autostart is not tried again with each new list.
    bool _hasTriedAutostart = false;
};

/// "WorkspaceList", standing on the floor at the position.
WorkspaceListUi& AddWorkspaceList(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
