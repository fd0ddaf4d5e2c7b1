/*
 * Builds a workspace's card from named child nodes and fills it from a workspace, an empty slot or
 * placeholder text. Build creates the nodes; the other methods find them again by path, so the
 * names in both places must agree. Visibility has two levels: _refresh switches whole groups by
 * distance and status, while single chips and the banner's strip are switched inside their groups,
 * and neither level overrides the other. Pictures load in a coroutine that first waits on a slot
 * shared between cards, and a texture is then fitted to the picture's place.
 */
#include "tools/room_tools/tiles/WorkspaceCard.h"

#include "foundation/api/ApiV2.h"
#include "platform/base/Text.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "tools/room_tools/tiles/BaseTile.h"
#include "tools/room_tools/tiles/PropertyIcons.h"

namespace atrium::room_tools {

using namespace graphics;
using namespace graphics::theme;
using scene::Node;

namespace {

// Text starts at kLeft, 0.02 inside the left edge of the 0.45 wide tile at -0.225; a centred box
// 0.41 wide begins at the same place.
constexpr float kLeft = -0.205f, kDimmed = 0.3f, kIconsDistance = 4, kTextsDistance = 6;
constexpr Vec2 kPictureSize{0.43f, 0.13f}, kChipSize{0.064f, 0.024f};
constexpr Vec3 kPicturePlace{0, 0.075f, 0};
constexpr const char* kDays[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
// SetProperty uses its lookup by these names unchecked, so each needs a chip of that name in
// AddIcons.
constexpr const char* kProperties[] = {"Capacity", "Language", "Age",     "Role", "Nick",
                                       "Access",   "Warnings", "License", "Seats"};
struct PictureQueue {
    Ref<WorkspaceCard> loading;
};

void AddInfo(Node& info) {
    AddLabel(info, "Title", "", {0, -0.02f, 0},
             {.size = 0.036f, .align = Align::Left, .weight = FontWeight::Medium, .box = {0.41f, 0.05f}});
    AddLabel(info, "Description", "", {0, -0.066f, 0},
             {.size = 0.018f,
              .color = kMutedText,
              .align = Align::Left,
              .box = {0.41f, 0.048f},
              .verticalAlign = VerticalAlign::Top});
    AddLabel(info, "Name", "", {kLeft, -0.098f, 0}, {.size = 0.012f, .color = kBrightTeal, .align = Align::Left});
}

void AddSchedule(Node& schedule) {
    for (float x = kLeft + 0.006f; const char* day : kDays) {
        // The node keeps the full key, such as "mon", by which _setSchedule finds it, and shows
        // just "M".
        AddLabel(schedule, day, ToUpper({day, 1}), {x, 0, 0}, {.size = 0.014f, .weight = FontWeight::Medium});
        x += 0.017f;
    }
    const LabelLook look{.size = 0.014f, .color = kMutedText, .align = Align::Left};
    AddLabel(schedule, "Time", "", {-0.075f, 0, 0}, look);
    AddLabel(schedule, "Date", "", {0.03f, 0, 0}, {.size = 0.01f, .color = kMutedText, .align = Align::Left});
}

constexpr float kIconLeft = -0.021f, kChipGap = 0.005f;

/// A pill with an icon and a label; without a label it is a round dot around the icon.
template <class Icon>
Icon& AddChip(Node& icons, const char* name, const char* glyph) {
    Node& chip = icons.AddChild(name);
    Renderer& back = AddShape(chip, "Back", shapes::RoundedRect(kChipSize, 0.012f), Flat(kCard));
    AddShape(chip, "Dot", shapes::RoundedRect(Vec2(kChipSize.y), kChipSize.y / 2), Flat(kCard))
        .GetNode()
        .SetActive(false);
    Icon& icon = chip.Add<Icon>();
    icon.fgImage = back;
    icon.bgImage = AddIcon(chip, "Icon", glyph, 0.014f, {kIconLeft, 0, 0}, kBrightTeal);
    TextRenderer& label = AddLabel(chip, "Label", "", {0.008f, 0, 0}, {.size = kCaptionSize, .box = {0.044f, 0.02f}});
    // Chip types without a label field, such as the warnings, still get a Label node, which
    // _layoutIcons expects on every chip.
    if constexpr (requires { icon.label; }) icon.label = label;
    chip.SetActive(false);
    return icon;
}

void AddIcons(Node& icons) {
    // Its count and limit may take two lines.
    TextStyle& capacity = AddChip<WorkspaceCapacityProperty>(icons, "Capacity", "account-multiple").label->style;
    capacity.box.y = 0;
    capacity.lineSpacing = 0.85f;
    AddChip<WorkspaceLanguageProperty>(icons, "Language", "translate");
    AddChip<WorkspaceAgeProperty>(icons, "Age", "human-child");
    AddChip<WorkspaceRoleProperty>(icons, "Role", "account-star");
    AddChip<WorkspaceNickProperty>(icons, "Nick", "account");
    AddChip<WorkspacePublicProperty>(icons, "Access", "lock");
    // Hidden by design: nothing yet says what it warns of.
    AddChip<WorkspaceWarningsProperty>(icons, "Warnings", "alert-circle-outline");
    AddChip<SlotLicenseProperty>(icons, "License", "tag");
    AddChip<SlotCapacityProperty>(icons, "Seats", "sofa");
}

}  // namespace

WorkspaceCard& WorkspaceCard::Build(Node& node) {
    AddCard(node, "Card", kTileSize);
    AddShape(node, "Well", shapes::RoundedRect(kPictureSize, 0.01f), Flat(kControl), kPicturePlace - kForward * kLift);
    AddPicture(node, "Picture", kPictureSize, {}, kPicturePlace - kForward * kLift, 0.01f).SetEnabled(false);
    AddInfo(node.AddChild("Info"));
    AddSchedule(node.AddChild("Schedule", {0, -0.123f, 0}));
    // The row starts half a chip right of kLeft, at -0.173, because chips are placed by their
    // middle: the first one's left edge then falls on -0.205.
    AddIcons(node.AddChild("Icons", {kLeft + kChipSize.x / 2, 0.029f, -3 * kLift}));
    AddLabel(node, "Status", "", {-0.05f, -0.124f, 0},
             {.size = 0.015f, .color = kAmber, .align = Align::Left, .box = {0.31f, 0.04f}});
    Node& banner = AddShape(node.AddChild("Banner"), "Strip", shapes::RoundedRect({0.14f, 0.028f}, 0.014f),
                            Flat(kWhite), {0.137f, 0.118f, -3 * kLift})
                       .GetNode();
    AddLabel(banner, "Label", "", {}, {.weight = FontWeight::Medium});
    banner.SetActive(false);
    WorkspaceCard& card = node.Add<WorkspaceCard>();
    card._refresh();
    return card;
}

bool WorkspaceCard::IsConfigured(const model::Workspace& workspace) {
    return !workspace.config.location.empty() || !workspace.config.title.empty();
}

// The path must name a node that Build gave a TextRenderer; the result is used unchecked.
TextRenderer& WorkspaceCard::_text(std::string_view path) const {
    return *GetNode().Find(path)->Get<TextRenderer>();
}

void WorkspaceCard::Show(const model::Workspace& workspace) {
    const model::Workspace::Config& config = workspace.config;
    const model::UserEntry entry = workspace.userEntry.value_or(model::UserEntry());
    SetInfo(workspace.short_id, config.title, config.description);
    _setSchedule(config);
    // Undoes the dimming that an earlier ShowPlaceholder may have left.
    _setAlpha(1);
    const auto kind = config.isPublicTemplate ? BannerTypeEnum::TemplatePublic : BannerTypeEnum::TemplatePrivate;
    SetBanner(workspace.isTemplate ? kind : BannerTypeEnum::None);
    InitPropertyIcons(workspace, true);
}

void WorkspaceCard::InitPropertyIcons(const model::Workspace& workspace, bool hasConfiguration) {
    // Inactive ones too: an icon that a workspace without configuration hid comes back once it has one.
    for (const Ref<WorkspacePropertyIcon>& icon :
         GetNode().Find("Icons")->GetAllInChildren<WorkspacePropertyIcon>(scene::Search::All)) {
        // Without configuration every workspace chip goes; with it, a chip that carries no data is
        // left as it stands, active or not.
        if (!hasConfiguration) {
            icon->GetNode().SetActive(false);
        } else if (icon->HasData()) {
            icon->GetNode().SetActive(true);
        }
        if (hasConfiguration) icon->Init(workspace);
    }
    // Comes after the Init calls, since a chip's width depends on the label that Init wrote.
    _layoutIcons();
}

void WorkspaceCard::InitSlotIcons(const model::Team::Slot& slot) {
    const bool isConfigured = slot.workspace && IsConfigured(*slot.workspace);
    for (const Ref<SlotPropertyIcons>& icon :
         GetNode().Find("Icons")->GetAllInChildren<SlotPropertyIcons>(scene::Search::All)) {
        // The slot chips speak for a slot only until its workspace has a location or a title;
        // after that they are hidden and keep their old text.
        icon->GetNode().SetActive(!isConfigured);
        if (!isConfigured) icon->Init(slot);
    }
    _layoutIcons();
}

void WorkspaceCard::UpdateCapacity(int capacity, int current) {
    const Ref<WorkspaceCapacityProperty> icon =
        GetNode().Find("Icons")->GetInChildren<WorkspaceCapacityProperty>(scene::Search::All);
    if (icon) icon->UpdateCapacity(capacity, current);
}

void WorkspaceCard::ShowPlaceholder(const std::string& name, const std::string& description) {
    SetInfo(name, "", description);
    SetBanner(BannerTypeEnum::None);
    for (const char* property : kProperties) SetProperty(property, "");
    // A picture still on its way belongs to the card's former content. Clearing the remembered
    // pair as well keeps LoadPicture from turning away the same path and time stamp later.
    _loading.Cancel();
    _picture = {};
    GetNode().Find("Picture")->Get<Renderer>()->SetEnabled(false);
    _hasSchedule = false;
    _setAlpha(kDimmed);
    _refresh();
}

void WorkspaceCard::SetInfo(const std::string& name, const std::string& topic, const std::string& description) {
    _text("Info/Name").text = name.empty() ? "Workspace Untitled" : name;
    _text("Info/Title").text = topic.empty() ? "No topic defined" : topic;
    _text("Info/Description").text = description;
}

void WorkspaceCard::SetBanner(BannerTypeEnum type) {
    // Indexed by the enum's value, so the colours must stay in its order.
    constexpr Color kColors[] = {kClear, {0.2f, 0.6f, 0.2f}, {0.83f, 0.2f, 0.1f}, {0.79f, 0.57f, 0.05f}};
    Node& strip = *GetNode().Find("Banner/Strip");
    // The strip is switched here, not the Banner node, which _refresh turns on and off by
    // distance.
    strip.SetActive(type != BannerTypeEnum::None);
    strip.Get<Renderer>()->SetColor(kColors[int(type)]);
    _text("Banner/Strip/Label").text =
        type == BannerTypeEnum::WorkspaceNotConfigured ? "Not configured!" : "<> Template";
}

void WorkspaceCard::SetProperty(std::string_view property, const std::string& text) {
    Node& chip = *GetNode().Find("Icons")->Find(property);
    chip.SetActive(!text.empty());
    TextRenderer& label = *chip.Find("Label")->Get<TextRenderer>();
    label.text = text;
    // The nick, role and seats chips disable their label when they have nothing to show, so it may
    // be off here.
    label.SetEnabled(true);
    _layoutIcons();
}

void WorkspaceCard::_layoutIcons() {
    float x = 0;
    for (const Ref<Node>& chip : GetNode().Find("Icons")->Children()) {
        // Asks for the chip's own flag, because the whole row may be hidden by distance while it
        // is laid out.
        if (!chip->IsActiveSelf()) continue;
        const Ref<TextRenderer> label = chip->Find("Label")->Get<TextRenderer>();
        const bool isLabelled = label->IsEnabled() && !label->text.empty();
        chip->Find("Back")->SetActive(isLabelled);
        chip->Find("Dot")->SetActive(!isLabelled);
        // For a dot followed by a pill: the dot is 0.024 wide with its middle at -0.02, so its
        // left edge is at -0.032, like that of a pill at 0. Then x moves to 0.029, and the pill's
        // left edge at -0.003 leaves the gap of 0.005.
        const float width = isLabelled ? kChipSize.x : kChipSize.y;
        // Chips stand side by side, the first one's left edge where a full chip's would be.
        const float middle = x + (width - kChipSize.x) / 2;
        chip->SetLocalPosition({middle, 0, 0});
        chip->Find("Icon")->SetLocalPosition(Vec3(isLabelled ? kIconLeft : 0.f, 0, 0) - kForward * kLift);
        x += width + kChipGap;
    }
}

void WorkspaceCard::SetStatus(const std::string& text) {
    _text("Status").text = text;
    _refresh();
}

void WorkspaceCard::SetLod(float distance) {
    // An infinite distance, for a tile that faces away, fails the comparisons in _refresh and
    // hides all four groups.
    _distance = distance;
    _refresh();
}

void WorkspaceCard::_setSchedule(const model::Workspace::Config& config) {
    // "9:00" and "17:00" give "9:00 - 17:00"; without an end the start stands alone. A date's end
    // goes on a second line.
    _text("Schedule/Time").text = config.startTime + (config.endTime.empty() ? "" : " - " + config.endTime);
    _text("Schedule/Date").text = config.startDate + (config.endDate.empty() ? "" : " -\n" + config.endDate);
    for (const std::string day : kDays) {
        // A day lights up only if config.days spells it like the three-letter keys of kDays.
        _text("Schedule/" + day).color = std::ranges::count(config.days, day) > 0 ? kWhite : kGrey;
    }
    _hasSchedule = true;
    _refresh();
}

void WorkspaceCard::_setAlpha(float alpha) {
    for (const auto& text : GetNode().Find("Info")->GetAllInChildren<Renderer>(scene::Search::All)) text->alpha = alpha;
}

void WorkspaceCard::_refresh() {
    const Node& node = GetNode();
    // The status takes the schedule's place at the foot of the card, so the two never show
    // together.
    node.Find("Schedule")->SetActive(_hasSchedule && _distance < kIconsDistance && _text("Status").text.empty());
    node.Find("Icons")->SetActive(_distance < kIconsDistance);
    node.Find("Info")->SetActive(_distance < kTextsDistance);
    node.Find("Banner")->SetActive(_distance < kTextsDistance);
}

void WorkspaceCard::LoadPicture(const std::string& path, int timeStamp, int maxWidth, bool hideWhenMissing) {
    // The pair is remembered before the load ends, so calls that repeat it return here, during the
    // load and after it; a new time stamp under the same path loads again.
    if (_picture == std::pair(path, timeStamp)) return;
    _picture = {path, timeStamp};
    _loading.Cancel();
    _loading = _load(path, timeStamp, maxWidth, hideWhenMissing);
}

// Takes the path by value, because a reference could dangle once the coroutine has suspended.
Task<> WorkspaceCard::_load(std::string path, int timeStamp, int maxWidth, bool hideWhenMissing) {
    Ref<WorkspaceCard>& turn = Slot<PictureQueue>().loading;
    co_await Until([&] { return !turn || turn->_loading.IsDone(); });
    turn = this;
    const auto texture = co_await api::ApiV2::GetStorageImage(path, maxWidth, api::ImageCompressionEnum::astc,
                                                              std::to_string(timeStamp));
    turn = nullptr;
    // An empty result changes the picture only if hideWhenMissing is set; otherwise what the card
    // showed before stays.
    if (texture || hideWhenMissing) SetTexture(texture);
}

void WorkspaceCard::SetTexture(std::shared_ptr<Texture> texture) {
    Renderer& picture = *GetNode().Find("Picture")->Get<Renderer>();
    picture.SetEnabled(bool(texture));
    picture.OwnMaterial().SetMainTexture(texture);
    if (!texture) return;
    picture.OwnMaterial().SetMainColor(kWhite);
    _adjustTiling(picture, *texture);
}

// To the picture's place in the world.
void WorkspaceCard::_adjustTiling(Renderer& picture, Texture& texture) const {
    // The place is measured with the node's world scale, at a scale of 2 as 0.86 by 0.26, because
    // an uneven scale changes its aspect.
    const Vec3 scale = picture.GetNode().LossyScale();
    const auto [tiling, offset] = core::TextureTilingCalculator::TileOffsetTuple(
        {float(texture.Width()), float(texture.Height())}, kPictureSize * Vec2(scale), fitMode);
    if (fitMode == FillModeEnum::InnerFit) texture.wrap = Wrap::Clamp;
    picture.OwnMaterial().SetTextureScale(tiling);
    picture.OwnMaterial().SetTextureOffset(offset);
}

}  // namespace atrium::room_tools
