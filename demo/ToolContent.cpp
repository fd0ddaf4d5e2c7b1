#include "demo/Demo.h"
#include "foundation/model/content/BillboardSet.h"
#include "foundation/model/content/CubeShelf.h"
#include "foundation/model/content/DisplayConfigObject.h"
#include "foundation/model/content/PlaylistItem.h"
#include "foundation/model/saved/CameraBookmark.h"
#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "platform/base/Fields.h"

namespace atrium::demo {
namespace {

using namespace model;

constexpr Color kTeal = Color::Rgb(0x0F5C5C), kAmber = Color::Rgb(0xF2A93B);

CubeGroup Cubes(const char* title, Color color, std::initializer_list<const char*> labels) {
    CubeGroup group{.uid = title, .TitleDE = title, .MainCubeColor = color, .MainTextColor = kWhite};
    for (const char* label : labels)
        group.CubeEntities.push_back({label, color, kWhite, int64_t(group.CubeEntities.size() + 1)});
    return group;
}

PlaylistItem Track(int id, const std::string& name) {
    return {.Id = id,
            .Name = name,
            .Artist = "Atrium",
            .File = "/GlobalResources/Tools/music/" + name + ".wav",
            .Duration = 8};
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
    shelf.PutJson(folder + "blox.json", ToValue(std::vector{retrospective}));
    shelf.PutJson(folder + "playlist.json", ToValue(std::vector{Track(1, "Morning"), Track(2, "Evening")}));
    shelf.PutJson(
        folder + "display-presets.json",
        ToValue(std::vector<DisplayConfigObject>{
            {.presetId = "wall", .name = "Wall", .uid = "wall"},
            {.presetId = "desk", .name = "Desk", .uid = "desk", .scaleX = 1.6f, .scaleY = 0.9f, .offsetY = 1.4f}}));

    BillboardItem welcome{.id = "welcome",
                          .imageUrl = "/GlobalResources/Tools/images/Hills.jpg",
                          .heading = "Welcome",
                          .description = "Everything you leave here will be here next time."};
    shelf.PutJson(folder + "billboards.json",
                  ToValue(std::vector{BillboardSet{.id = "news", .autoplay = 10, .items = {welcome}}}));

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
}

}  // namespace atrium::demo
