#pragma once

#include "foundation/model/config/SystemConfig.h"
#include "tools/room_tools/tiles/JoinTile.h"

namespace atrium::lobby {

/// A public workspace. Whoever is not logged in enters it with the shared login that the back end names.
class WorkspaceTrial : public room_tools::JoinTile {
public:
    bool joinSolo = false;
    /// For a tile that stands alone, with no list to give it an entry: the workspace for each of the app's branches.
    std::string experimentalWorkspaceId, devWorkspaceId, stagingWorkspaceId, publicWorkspaceId;

    void Init(const model::TrialMessageObject& trial, bool joinable);

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(joinSolo, experimentalWorkspaceId, devWorkspaceId, stagingWorkspaceId, publicWorkspaceId);
    }

private:
    /// A tile that stands alone makes its entry from the branch: one without a PIN, which a logged-in user enters.
    void OnStart() override;
    void BeginJoin() override;
    void OnJoinFailed(const std::string& message) override;

    Task<> _completeFromWorkspace();
    void _show();

    model::TrialMessageObject _trial;
    bool _hasEntry = false;
};

/// Lays out the back end's demo or city workspaces below its node, while it is active.
class WorkspaceTileListBase : public scene::Component {
public:
    enum class Source { Trial, City };

    Source source = Source::Trial;
    bool joinSolo = false;
    /// The tiles are only to be looked at.
    bool disabled = false;
    int columnLimit = 2;
    Vec2 spawnDirection{0.5f, -0.4f};

private:
    /// Fetched each time it is shown. A fetch that began before it was hidden goes on, and its answer is dropped.
    void OnEnable() override;
    void OnDisable() override;

    Task<> _fetch();
    void _onResult(const std::optional<std::vector<model::TrialMessageObject>>& entries);

    Task<> _fetching;
    bool _isShown = false;
};

/// The demo workspaces.
class WorkspaceTrialList : public WorkspaceTileListBase {};

/// The city workspaces.
class WorkspaceCityList : public WorkspaceTileListBase {
public:
    WorkspaceCityList() { source = Source::City; }
};

}  // namespace atrium::lobby
