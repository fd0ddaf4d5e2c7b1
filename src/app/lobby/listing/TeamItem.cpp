/*
 * Shows a team's header with a tile for each slot, in columns below it. Init creates the tiles and
 * then takes the same way as later data, UpdateTeamItem: it renews the texts and the logo, matches
 * tiles to slots by uuid, and places the visible ones. The tiles normally hang under the header's
 * parent, not the header, and are found again through _slotDict. _team keeps the data of the last
 * update for comparison with the next.
 */
#include "app/lobby/listing/TeamItem.h"

#include "foundation/api/ApiV2.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "tools/room_tools/tiles/TeamItemInfo.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"

namespace atrium::lobby {

using namespace graphics;
using room_tools::kTileSize;
using room_tools::WorkspaceTile;
using scene::Node;

namespace {

constexpr float kLogoWidth = 0.07f;
constexpr int kLogoPixels = 512;

// The image must be set and carry a renderer, as AddTeamItem arranges; neither is checked.
Renderer& Picture(const Ref<Node>& image) {
    return *image->Get<Renderer>();
}

}  // namespace

void TeamItem::Init(const model::Team& team, Vec2 tileSize, float tileSpacing, int columnCount) {
    for (const model::Team::Slot& slot : team.slots) _createSlot(team, slot);
    UpdateTeamItem(team, tileSize, tileSpacing, columnCount);
}

void TeamItem::UpdateTeamItem(const model::Team& team, Vec2 tileSize, float tileSpacing, int columnCount) {
    _tileSize = tileSize;
    _tileSpacing = tileSpacing;
    _columnCount = columnCount;
    teamInfo->Init(team.name, team.company, team.description, kWhite);
    if (const auto& logo = team.images.logo) {
        const auto& before = _team.images.logo;
        // _team still holds the former data here, so a logo is loaded only when it is new or its
        // time has changed. On the first call there is none before it.
        if (!before || before->lastModified != logo->lastModified) _setTeamImage(*logo);
    }
    for (const model::Team::Slot& slot : team.slots) {
        const bool isKnown = std::ranges::count(_slotDict, slot.uuid, &decltype(_slotDict)::value_type::first) > 0;
        isKnown ? _updateSlot(team, slot) : _createSlot(team, slot);
    }
    // Removes the tiles whose slots the team no longer has; an entry whose tile is gone already is
    // just dropped.
    std::erase_if(_slotDict, [&](const auto& entry) {
        if (std::ranges::count(team.slots, entry.first, &model::Team::Slot::uuid) > 0) return false;
        if (entry.second) entry.second->GetNode().DestroyNow();
        return true;
    });
    // Has to follow the additions, removals and changes of visibility, since only visible tiles
    // are given a place.
    _calcSlotPositions();
    _team = team;
}

// Asks for the tile's own switch, so the count stays the same while a node above the tiles is
// inactive.
int TeamItem::SlotCount() const {
    return int(std::ranges::count_if(
        _slotDict, [](const auto& entry) { return entry.second && entry.second->GetNode().IsActiveSelf(); }));
}

float TeamItem::GetWidth(int count, int perColumn, float size, float spacing) {
    // Rounds up, and takes an empty team as one column. Seven tiles at three per column need (7 -
    // 1) / 3 + 1 = 3 columns, which at size 0.45 and spacing 0.1 are 1.55 wide. perColumn must be
    // above zero.
    const int columns = (std::max(count, 1) - 1) / perColumn + 1;
    return float(columns) * size + float(columns - 1) * spacing;
}

void TeamItem::_createSlot(const model::Team& team, const model::Team::Slot& slot) {
    Node& container = GetNode().Parent() ? *GetNode().Parent() : GetNode();
    WorkspaceTile& tile = container.AddChild(slot.uuid).Add<WorkspaceTile>();
    tile.Init(team, slot, false);
    // Appended, so a slot that is added later is placed after the older ones, whatever its
    // position in the team's list.
    _slotDict.emplace_back(slot.uuid, tile);
    _setVisibility(tile, slot);
}

void TeamItem::_updateSlot(const model::Team& team, const model::Team::Slot& slot) {
    // The entry must exist, which the caller has checked; its tile may be gone.
    const auto entry = std::ranges::find(_slotDict, slot.uuid, &decltype(_slotDict)::value_type::first);
    if (!entry->second) return;
    entry->second->UpdateWorkspaceItem(team, slot);
    _setVisibility(*entry->second, slot);
}

void TeamItem::_setVisibility(WorkspaceTile& tile, const model::Team::Slot& slot) const {
    const bool isConfigured = slot.workspace && room_tools::WorkspaceCard::IsConfigured(*slot.workspace);
    // A configured workspace is shown in any case, an unconfigured one only with
    // ShowUnConfiguredWorkspaces, and a slot without a workspace only with ShowEmptySlots.
    tile.GetNode().SetActive(slot.workspace ? ShowUnConfiguredWorkspaces || isConfigured : ShowEmptySlots);
}

// Column by column, each from the top down.
void TeamItem::_calcSlotPositions() {
    int k = 0;
    for (const auto& [uuid, tile] : _slotDict) {
        // A hidden tile leaves no gap, as the index does not move on.
        if (!tile || !tile->GetNode().IsActiveSelf()) continue;
        // _columnCount is the number of tiles in one column and must be above zero. With 3, the
        // tile at index 4 goes to row 1, column 1; tiles of 0.45 by 0.3 with spacing 0.1 put it at
        // 0.55, -0.65.
        const int row = k % _columnCount, column = k / _columnCount;
        tile->GetNode().SetLocalPosition({float(column) * (_tileSize.x + _tileSpacing),
                                          -(_tileSize.y / 2 + float(row) * _tileSize.y + float(row + 1) * _tileSpacing),
                                          0});
        ++k;
    }
}

void TeamItem::_setTeamImage(const model::FileItem& logo) {
    if (logo.path.empty()) {
        Log::Error("empty path");
        Picture(teamImage).SetEnabled(false);
        return;
    }
    // Ends a load that is still running, so that an older logo cannot arrive late and replace the
    // newer one.
    _imageLoading.Cancel();
    _imageLoading = _loadTeamImage(logo);
}

Task<> TeamItem::_loadTeamImage(model::FileItem logo) {
    try {
        const auto texture = co_await api::ApiV2::GetStorageImage(
            logo.path, kLogoPixels, api::ImageCompressionEnum::astc, std::to_string(logo.lastModified));
        Renderer& picture = Picture(teamImage);
        picture.SetEnabled(bool(texture));
        if (!texture) co_return;
        picture.OwnMaterial().SetMainTexture(texture);
        picture.OwnMaterial().SetMainColor(kWhite);
        // The width stays and the height follows the picture: 512 by 256 pixels give a height of
        // 0.5.
        teamImage->SetLocalScale({1, float(texture->Height()) / float(texture->Width()), 1});
    } catch (const Cancelled&) {
        // Passed on before the general handler can log it, since a cancelled load is no error.
        throw;
    } catch (...) {
        Log::CurrentException("TeamItem");
    }
}

TeamItem& AddTeamItem(Node& container) {
    Node& header = container.AddChild("Team", {0, -0.015f, 0});
    theme::AddCard(header, "Card", {kTileSize.x, 0.1f}, {}, theme::kTeal);
    const Vec2 textBox{kTileSize.x - kLogoWidth - 0.05f, 0.03f};
    // Moves the labels left by half of what the logo and its gap take up, 0.04, to leave room for
    // it on the right.
    const float textX = -(kLogoWidth + 0.01f) / 2;
    const auto label = [&](const char* name, float y, float size, FontWeight weight) {
        return Ref(&theme::AddLabel(header, name, "", {textX, y, 0},
                                    {.size = size, .align = Align::Left, .weight = weight, .box = textBox}));
    };
    auto& info = header.Add<room_tools::TeamItemInfo>();
    info.teamTitle = label("Title", 0.018f, 0.03f, FontWeight::Medium);
    info.teamCompany = label("Company", -0.012f, 0.015f, FontWeight::Medium);
    info.teamDescription = label("Description", -0.032f, 0.015f, FontWeight::Regular);
    MeshRenderer& logo = theme::AddPicture(header, "Logo", Vec2(kLogoWidth), {},
                                           {kTileSize.x / 2 - kLogoWidth / 2 - 0.015f, 0, -theme::kLift}, 0.008f);
    // Hidden until _loadTeamImage has a texture for it.
    logo.SetEnabled(false);
    TeamItem& item = header.Add<TeamItem>();
    item.teamInfo = info;
    item.teamImage = logo.GetNode();
    return item;
}

}  // namespace atrium::lobby
