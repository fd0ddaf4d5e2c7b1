#include <fmt/core.h>

#include "app/scenes/studio/StudioSnapCorner.h"
#include "demo/Demo.h"
#include "foundation/model/content/BillboardSet.h"
#include "foundation/model/content/CubeShelf.h"
#include "foundation/model/content/DisplayConfigObject.h"
#include "foundation/model/content/PlaylistItem.h"
#include "foundation/model/saved/CameraBookmark.h"
#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/AxisEnum.h"
#include "platform/base/Fields.h"
#include "platform/base/Json.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::demo {
namespace {

using namespace model;

constexpr Color kTeal = Color::Rgb(0x0F5C5C), kAmber = Color::Rgb(0xF2A93B), kClay = Color::Rgb(0xC47F5E),
                kLeaf = Color::Rgb(0x4F8A5B);

CubeGroup Cubes(const char* title, Color color, std::initializer_list<const char*> labels) {
    CubeGroup group{.uid = title, .TitleDE = title, .MainCubeColor = color, .MainTextColor = kWhite};
    for (const char* label : labels)
        group.CubeEntities.push_back({label, color, kWhite, int64_t(group.CubeEntities.size() + 1)});
    return group;
}

/// A file of the site's music; "{site}" is the site's own address, which the back end fills in.
PlaylistItem Track(int id, const std::string& name, const std::string& artist) {
    return {.Id = id,
            .Name = name,
            .Artist = artist,
            .File = "{site}/GlobalResources/Tools/music/" + name + ".ogg",
            .Duration = 8};
}

/// The studio's snapping board and its canvas's first page, as its corner places them.
Pose BoardPose() {
    return {{5.85f, 1.3f, 0.1f}, Euler(0, 90, 0)};
}
/// The canvas's first page, beside the board on its side away from the wall screen.
Pose PagePose() {
    return {{5.82f, 1.45f, 1.45f}, Euler(0, 90, 0)};
}
/// How far a note's origin stands before the face that it is snapped to: the gap and half the note.
constexpr float kNoteStandOff = 0.013f;

/// A note saved as snapped onto a face of `target` at `hit`, in `target`'s frame, whose front is at `hit.z` and
/// faces -z; `reference` names the target as the save does.
SpawnInfo SnappedNote(int id, const Pose& target, Vec3 hit, Value reference) {
    const std::string name = fmt::format("{}{}{}", objects::kSnapNoteTemplate, room::ToolInstance::kIdSeparator, id);
    const int32_t hash = tooling::SaveItemUtil::NameHash(name);
    const Value::Array physics{"PhysicObject", hash, id, Value(), Value(), false};
    const Value::Array snap{"SnappableObject",
                            hash,
                            id,
                            Value(),
                            Value(),
                            true,
                            int(AxisEnum::Forward),
                            Value::Map{{"x", hit.x}, {"y", hit.y}, {"z", hit.z}},
                            std::move(reference)};
    SpawnInfo note{.tool = objects::kSnapNoteTemplate,
                   .instanceConfig = fmt::format(R"({{"tid":{},"nid":0,"tt":0,"cdt":0,"ct":"","own":""}})", id),
                   .saveItemsData = WriteJson(Value(Value::Array{physics, snap}))};
    note.SetPose({target.position + target.rotation * (hit - Vec3(0, 0, kNoteStandOff)), target.rotation});
    return note;
}

}  // namespace

void MakeToolContent(const Shelf& shelf) {
    const std::string folder = "/GlobalResources/Tools/config/";
    CubeShelf retrospective{.uid = "retrospective",
                            .Title = "Retrospective",
                            .MainTextColor = kWhite,
                            .MainCubeColor = kTeal,
                            .Scale = Vec3(1),
                            .CubeGroups = {Cubes("Looking back", kTeal, {"Went well", "Was hard", "Learned"}),
                                           Cubes("Looking ahead", kAmber, {"Start", "Stop", "Keep"})}};
    PlaylistItem radio{.Id = 4,
                       .Name = "Atrium Radio",
                       .Artist = "Live from the studio",
                       .StreamUrl = "{site}/GlobalResources/Tools/music/radio/AtriumRadio.ogg"};
    shelf.PutJson(folder + "playlist.json",
                  ToValue(std::vector{Track(1, "Morning", "Atrium Ensemble"), Track(2, "Evening", "Atrium Ensemble"),
                                      Track(3, "Harbour", "The Quay Trio"), radio}));
    CubeShelf kickOff{
        .uid = "kick-off",
        .Title = "Project kick-off",
        .MainTextColor = kWhite,
        .MainCubeColor = kTeal,
        .Scale = Vec3(1),
        .CubeGroups = {Cubes("Goals", kTeal, {"Scope", "Budget", "Quality", "Time"}),
                       Cubes("People", kClay, {"Sponsor", "Lead", "Design", "Build", "Test", "Support", "Users"})}};
    CubeShelf weekly{
        .uid = "weekly",
        .Title = "Weekly",
        .MainTextColor = kWhite,
        .MainCubeColor = kAmber,
        .Scale = Vec3(1),
        .CubeGroups = {Cubes("Days", kAmber, {"Mon", "Tue", "Wed", "Thu", "Fri"}),
                       Cubes("Mood", kLeaf, {"Calm", "Busy"}), Cubes("Next", kTeal, {"Plan", "Do", "Check"})}};
    shelf.PutJson(folder + "blox.json", ToValue(std::vector{retrospective, kickOff, weekly}));
    shelf.PutJson(
        folder + "display-presets.json",
        ToValue(std::vector<DisplayConfigObject>{
            {.presetId = "wall", .name = "Wall", .uid = "wall"},
            {.presetId = "desk", .name = "Desk", .uid = "desk", .scaleX = 1.6f, .scaleY = 0.9f, .offsetY = 1.4f},
            {.presetId = "XL", .name = "XL", .uid = "xl", .scaleX = 4.8f, .scaleY = 2.7f, .offsetY = 0.6f}}));

    // Billboard sets of all three sources. The studio's billboard shows "news": four of its six slides, as one has
    // ended and one is not due yet. The other sets are for its selection panel.
    const auto slide = [](const char* id, const char* image, const char* heading, const char* description) {
        return BillboardItem{.id = id, .imageUrl = image, .heading = heading, .description = description};
    };
    BillboardItem welcome = slide("welcome", "/GlobalResources/Tools/images/Coast.jpg", "Welcome",
                                  "Everything you leave here will be here next time.");
    welcome.date = "January 2027";
    BillboardItem scenes = slide("scenes", "/GlobalResources/Tools/images/Plaza.jpg", "Scenes on the stage",
                                 "Choose a scene from the list beside the 3D display, and everybody sees it.");
    BillboardItem travel = slide("travel", "/GlobalResources/Tools/images/Stairs.jpg", "Through the gate",
                                 "Stand in the gate's area with your group and press Travel.");
    travel.url = "https://atrium.example/guide/wormholes";
    BillboardItem draw = slide("draw", "/GlobalResources/Tools/images/Window.jpg", "Draw in the air",
                               "Take a pen from the tool box and hold the trigger.");
    draw.textColor = "#F2A93B";
    BillboardItem ended = slide("ended", "/GlobalResources/Tools/images/Coast.jpg", "Summer party", "It is over.");
    ended.expiryDate = "2025-08-31 22:00:00";
    BillboardItem coming = slide("coming", "/GlobalResources/Tools/images/Plaza.jpg", "Next year", "Not yet.");
    coming.startDate = "2036-01-01 08:00:00";
    shelf.PutJson(folder + "billboards.json",
                  ToValue(std::vector{BillboardSet{.id = "news",
                                                   .autoplay = 10,
                                                   .targetBillboards = {"lobby"},
                                                   .items = {welcome, scenes, ended, travel, coming, draw}}}));
    BillboardItem ridge =
        slide("ridge", "/Teams/atrium/images/Ridge.jpg", "Team day", "The whole team meets in the studio on Friday.");
    BillboardItem lighthouse = slide("lighthouse", "/Teams/atrium/images/Lighthouse.jpg", "New faces",
                                     "Say hello to the two who joined this week.");
    shelf.PutJson(
        "/Teams/atrium/config/billboards.json",
        ToValue(std::vector{BillboardSet{
            .id = "team-news", .autoplay = 8, .source = BillboardSource::Team, .items = {ridge, lighthouse}}}));
    BillboardItem tower = slide("tower", "/Workspaces/studio/images/Tower.jpg", "This week in the studio",
                                "The canvas holds the plan; the cube shelf the retrospective.");
    BillboardItem pond = slide("pond", "/Workspaces/studio/images/Pond.jpg", "Quiet hours",
                               "The quiet room is for calls from nine to eleven.");
    pond.url = "https://atrium.example/studio/quiet-hours";
    shelf.PutJson("/Workspaces/studio/config/billboards.json",
                  ToValue(std::vector{BillboardSet{
                      .id = "studio-notes", .source = BillboardSource::Workspace, .items = {tower, pond}}}));

    // Until its first save, the partners' room has a display in its left slot and a plateau in its right one; the
    // numbers are places in the selectors' list.
    Value::Map display{{"id", "Left"}, {"toolIndex", 4}}, plateau{{"id", "Right"}, {"toolIndex", 17}};
    const std::string saved = "/Workspaces/partner-room/config/saved/";
    shelf.PutJson(saved + "toolconfig.json", Value::Map{{"toolLocations", Value::Array{display, plateau}}});
    // A cube on the floor, a tick drawn in the air beside it, and the camera's view of both on key 1.
    const SpawnInfo cube{
        .tool = "PrimitiveBase", .position = {1.2f, 0.1f, -1.5f}, .config = Value::Array{"primitives::Cube", 0.2f}};
    shelf.PutJson(saved + "tools.json", ToValue(std::vector{cube}));
    const LineInformation tick{.linePlayerId = 1,
                               .lineId = 1,
                               .groupRootLineId = -1,
                               .linePosition = {0.6f, 1.4f, -1.5f},
                               .lineRendererStartWidth = 0.01f,
                               .lineRendererEndWidth = 0.01f,
                               .lineRendererColor = kAmber,
                               .linePositions = {{0, 0, 0}, {0.1f, -0.1f, 0}, {0.3f, 0.15f, 0}}};
    shelf.PutJson(saved + "lines.json", ToValue(LineInformationList{{tick}}));
    shelf.PutJson(
        saved + "bookmarks.json",
        ToValue(std::vector{CameraBookmark{.Position = {0, 1.6f, 1}, .Rotation = {10, 180, 0}, .KeyCode = 1}}));

    // The workshop comes with a note on the snapping board and another on that one, and a note on the canvas.
    const SpawnInfo onBoard = SnappedNote(5001, BoardPose(), {-0.3f, 0.15f, -0.015f}, scenes::kSnapBoardToolId);
    const Pose first{Vec3(onBoard.position[0], onBoard.position[1], onBoard.position[2]), BoardPose().rotation};
    const std::vector<SpawnInfo> workshop{
        onBoard, SnappedNote(5002, first, {0.03f, -0.03f, -0.003f}, 5001),
        SnappedNote(5003, PagePose(), {-0.2f, 0.12f, 0}, fmt::format("{0}/Page 1 | {0}", scenes::kSnapCanvasToolId))};
    shelf.PutJson("/Workspaces/workshop/config/saved/tools.json", ToValue(workshop));
}

}  // namespace atrium::demo
