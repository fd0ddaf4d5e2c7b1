#include "tools/room_tools/tiles/WorkspacePoster.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/Workspace.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::room_tools {

Task<> WorkspacePoster::_fill() {
    const session::Workspace::Data& loaded = session::Workspace::Loaded();
    if (!loaded.Config || !loaded.Config->workspacePoster) co_return GetNode().SetActive(false);

    const model::WorkspaceConfigObject& config = *loaded.Config;
    const std::string id = model::LoggedInIds::Current().LoggedInWorkspaceId;
    const Ref<WorkspaceCard> card = Require<WorkspaceCard>();
    card->Show({.short_id = " ",
                .config = {.title = config.title,
                           .description = config.description,
                           .speechToTextLocale = config.speechToTextLocale,
                           .startDate = config.startDate,
                           .endDate = config.endDate,
                           .startTime = config.startTime,
                           .endTime = config.endTime,
                           .days = config.days,
                           .publicAccess = config.publicAccess,
                           .ageRestriction = config.ageRestriction}});
    const model::FileItem picture = loaded.Images.poster.value_or(model::FileItem());
    card->LoadPicture(picture.path.empty() ? "/Workspaces/" + id + "/poster.jpg" : picture.path, picture.lastModified);
    _updatePlayerCount();

    const auto answer = co_await api::Gateway().GetWorkspace(id);
    if (answer.value && loaded.Config) {
        card->SetInfo(answer.value->short_id, loaded.Config->title, loaded.Config->description);
    }
}

void WorkspacePoster::_updatePlayerCount() {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room) return;
    Require<WorkspaceCard>()->SetProperty(
        "Capacity",
        fmt::format("<size=60%>{} of </size>{}", room::Connection::ActivePlayerCount(), room->MaxPlayers()));
}

void AddWorkspacePoster(scene::Node& parent, Vec3 position, float yaw) {
    scene::Node& node = parent.AddChild("WorkspacePoster", position, Euler(0, yaw, 0));
    node.SetLocalScale({4, 4, 2});
    WorkspaceCard::Build(node);
    node.Add<WorkspacePoster>();
}

}  // namespace atrium::room_tools
