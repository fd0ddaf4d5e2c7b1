/*
 * Shows one slot of a team on a card, in one of three states: a configured workspace that can be
 * joined, a workspace without configuration, or a free slot. Each update replaces the held
 * workspace, which searching and joining then use.
 */
#include "tools/room_tools/tiles/WorkspaceTile.h"

#include "foundation/session/LoginState.h"
#include "platform/scene/Scenes.h"

namespace atrium::room_tools {

Ref<WorkspaceTile> WorkspaceTile::Find(const std::string& workspaceId) {
    // Tiles without a configured workspace are disabled by their update, so they are never found,
    // even by an empty id.
    for (const Ref<WorkspaceTile>& tile : scene::FindAll<WorkspaceTile>()) {
        if (tile->IsEnabled() && tile->_workspace.uuid == workspaceId) return tile;
    }
    return {};
}

void WorkspaceTile::Init(const model::Team& team, const model::Team::Slot& slot, bool) {
    BuildParts();
    UpdateWorkspaceItem(team, slot);
}

void WorkspaceTile::UpdateWorkspaceItem(const model::Team&, const model::Team::Slot& slot) {
    DetachStatus();
    _workspace = slot.workspace.value_or(model::Workspace());
    const bool isConfigured = WorkspaceCard::IsConfigured(_workspace);
    SetEnabled(isConfigured);
    SetJoinable(isConfigured);
    card->InitSlotIcons(slot);
    if (isConfigured) {
        card->Show(_workspace);
        // Path and time fall back separately: a picture with a path but time 0 keeps its path and
        // takes the configuration's time.
        const model::FileItem picture = _workspace.images.tile.value_or(model::FileItem());
        card->LoadPicture(picture.path.empty() ? "/Workspaces/" + _workspace.uuid + "/tile.jpg" : picture.path,
                          picture.lastModified > 0 ? picture.lastModified : _workspace.config.LastModified());
        return;
    }
    if (slot.workspace) {
        card->ShowPlaceholder(_workspace.name, "<size=300%>Missing Configuration!</size>");
        card->SetBanner(BannerTypeEnum::WorkspaceNotConfigured);
    } else {
        card->ShowPlaceholder("Your workspace name", "");
    }
    card->InitPropertyIcons(_workspace, false);
    // Repeated because the placeholder clears the card's icons.
    card->InitSlotIcons(slot);
}

void WorkspaceTile::BeginJoin() {
    session::LoginState::Current().actions->JoinWorkspace(_workspace, false);
}

}  // namespace atrium::room_tools
