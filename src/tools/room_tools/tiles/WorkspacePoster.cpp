/*
 * Fills a workspace card that hangs inside the room. On start the card is scaled to its frame,
 * then a coroutine asks the back end for the workspace, completes the answer with the data loaded
 * at joining, and hands the result to the card. Players who enter or leave rewrite only the
 * occupancy. Both builders put the card on the same node as the poster, which looks it up there.
 */
#include "tools/room_tools/tiles/WorkspacePoster.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/Workspace.h"
#include "platform/canvas/RectTransform.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::room_tools {

namespace {

/// The card's size at a scale of 1, and the margin that the frame keeps around it.
constexpr Vec2 kCardSize{0.45f, 0.3f};
constexpr float kFrameFill = 0.94f, kFrameDepth = 20;

}  // namespace

void WorkspacePoster::OnStart() {
    _fitFrame();
    _fill();
}

// The tighter of the two directions decides, so the card keeps its proportions. A frame of 1800 by
// 900 gives min(4000, 3000) * 0.94 = 2820, a card of 1269 by 846. Without a rectangle on the
// parent, the scale given at building stays.
void WorkspacePoster::_fitFrame() {
    const Ref<scene::Node> frame = GetNode().Parent();
    const auto rect = frame ? frame->Get<canvas::RectTransform>() : nullptr;
    if (!rect) return;
    const Vec2 units = rect->Size();
    const float fit = std::min(units.x / kCardSize.x, units.y / kCardSize.y) * kFrameFill;
    GetNode().SetLocalScale({fit, fit, fit / 2});
}

namespace {

/// The workspace as a listing shows it: from the back end's answer where there is one, else from what was loaded at
/// joining.
model::Workspace PosterRecord(const std::optional<model::WorkspaceResponseObject>& answer) {
    const session::Workspace::Data& loaded = session::Workspace::Loaded();
    const std::string& loggedIn = model::LoggedInIds::Current().LoggedInWorkspaceId;
    model::Workspace record{.uuid = answer && !answer->id.empty() ? answer->id : loggedIn,
                            .short_id = answer ? answer->short_id : " "};
    const model::FileItem loadedPoster = loaded.Images.poster.value_or(model::FileItem());
    const std::optional<model::FileItem>& answeredPoster = answer ? answer->images.poster : std::nullopt;
    record.images.poster = model::FileItem{.path = answeredPoster ? answeredPoster->path : loadedPoster.path,
                                           .lastModified = loadedPoster.lastModified};

    // Configuration and quality fall back separately, so an answered configuration can be paired
    // with the loaded quality settings. With neither quality at hand the client limit passed on is
    // 0.
    const auto& config = answer && answer->config ? answer->config : loaded.Config;
    const auto& quality = answer && answer->quality ? answer->quality : loaded.QualitySettings;
    if (!config) return record;
    record.config = config->ToListing(quality ? quality->clientLimit : 0);
    return record;
}

}  // namespace

Task<> WorkspacePoster::_fill() {
    const session::Workspace::Data& loaded = session::Workspace::Loaded();
    // With no configuration, or with the poster switched off in it, the whole node goes inactive
    // before anything is requested.
    if (!loaded.Config || !loaded.Config->workspacePoster) co_return GetNode().SetActive(false);

    // A copy, which the coroutine keeps while it waits for the answer.
    const std::string id = model::LoggedInIds::Current().LoggedInWorkspaceId;
    std::optional<model::WorkspaceResponseObject> answer;
    try {
        answer = (co_await api::Gateway().GetWorkspace(id)).value;
    } catch (const api::RequestFailure& failure) {
        Log::Warning("The poster shows what was loaded: {}", failure.what());
    }
    const model::Workspace record = PosterRecord(answer);
    const Ref<WorkspaceCard> card = Require<WorkspaceCard>();
    // Set before the picture is loaded, because the card fits a picture by this mode when it shows
    // it.
    card->fitMode = textureFitMode;
    card->Show(record);
    const model::FileItem picture = record.images.poster.value_or(model::FileItem());
    // Without a path the picture is looked for under the workspace's id, dated by the
    // configuration's last change.
    card->LoadPicture(picture.path.empty() ? "/Workspaces/" + record.uuid + "/poster.jpg" : picture.path,
                      picture.path.empty() ? record.config.LastModified() : picture.lastModified);
    _updatePlayerCount();
}

void WorkspacePoster::_updatePlayerCount() {
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    if (!room) return;
    // A room without a limit of its own holds as many as the workspace lets in.
    const session::Workspace::Data& loaded = session::Workspace::Loaded();
    // A room limit of 12 is shown as 12; a limit of 0 with 30 users allowed by the workspace shows
    // 30, and without a configuration 0.
    const int capacity = room->MaxPlayers() > 0 ? room->MaxPlayers() : loaded.Config ? loaded.Config->numMaxUsers : 0;
    // Those who left and may still come back are not counted.
    Require<WorkspaceCard>()->UpdateCapacity(capacity, room::Connection::ActivePlayerCount());
}

void AddWorkspacePoster(scene::Node& parent, Vec3 position, float yaw) {
    scene::Node& node = parent.AddChild("WorkspacePoster", position, Euler(0, yaw, 0));
    node.SetLocalScale({4, 4, 2});
    WorkspaceCard::Build(node);
    node.Add<WorkspacePoster>();
}

void BuildWorkspacePosterTool(scene::Node& root) {
    root.Add<canvas::RectTransform>();
    scene::Node& backDrop = root.AddChild("BackDrop");
    // Moved back by half its depth, the board reaches from z 0 to 20, so the poster at z -1 stands
    // just in front of its face.
    graphics::theme::AddShape(backDrop, "Board", graphics::shapes::Box({1, 1, kFrameDepth}),
                              graphics::theme::Matte(graphics::theme::kCharcoal), {0, 0, kFrameDepth / 2});
    scene::Node& poster = root.AddChild("Poster", {0, 0, -1});
    WorkspaceCard::Build(poster);
    poster.Add<WorkspacePoster>();
}

}  // namespace atrium::room_tools
