// The billboard: a poster of A1 proportions in a dark frame, its picture above its heading and date, the page row
// and the way forward below it, and beside it the panel that chooses which set it shows.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "tools/content/billboard/BillboardManager.h"
#include "tools/media/slides/SlideshowBufferController.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kWidth = 0.594f, kHeight = 0.841f, kBorder = 0.018f;
// Heights count from the poster's centre: the top edge of the picture lies at 0.4205 - 0.03 =
// 0.3905, and a picture of full height ends at 0.3905 - 0.44 = -0.0495.
constexpr float kPictureTop = kHeight / 2 - 0.03f, kPictureHeight = 0.44f;

void BuildPageButton(Node& root) {
    interaction::AddButton(root, "Page", {.size = {0.028f, 0.028f}, .color = theme::kTeal, .round = true});
}

void BuildSetButton(Node& root) {
    // The offset of 0.13 cancels the -0.13 at which the list stands in its panel, so the buttons
    // come to lie on the panel's middle axis.
    interaction::AddButton(root, "Set", {.label = "Set", .size = {0.26f, 0.022f}, .color = theme::kControl},
                           {0.13f, 0, 0});
}

Node& AddSelectionPanel(Node& root) {
    // The panel's centre lies at 0.297 + 0.2 = 0.497. Its card is 0.32 wide and so begins at
    // 0.337, just clear of the frame, which ends at 0.315.
    Node& panel = root.AddChild("Selection", {kWidth / 2 + 0.2f, 0.1f, 0});
    theme::AddCard(panel, "Card", {0.32f, 0.5f});
    theme::AddLabel(panel, "Title", "Billboard sets", {0, 0.215f, 0},
                    {.size = theme::kBodySize, .weight = FontWeight::Bold});
    auto& selection = panel.Add<BillboardSelection>();
    // The order matters beyond the layout: BillboardSelection finds a source's toggle by its
    // position in this list.
    const char* const sources[] = {"Global", "Team", "Workspace"};
    for (int i = 0; i < 3; ++i) {
        // The toggles stand at -0.098, 0 and 0.098; with a width of 0.09 that leaves 0.008 between
        // neighbours.
        auto& toggle = interaction::AddToggle(panel, sources[i], {.label = sources[i], .size = {0.09f, 0.026f}},
                                              {(float(i) - 1) * 0.098f, 0.175f, 0});
        // All sources start switched on, so the first list is not narrowed by source.
        toggle.IsActive = true;
        selection.sourceSelections.push_back(toggle);
    }
    Node& list = panel.AddChild("Sets", {-0.13f, 0.13f, 0});
    selection.selectionContainer = list;
    selection.idSelectionPrefab = {"BillboardSetButton", BuildSetButton};
    return panel;
}

}  // namespace

void BillboardPictureFrame::SetSize(float newWidth, float newHeight) {
    // Leaves a margin of 0.017 on either side: a poster 0.594 wide allows a picture of 0.56, the
    // same limit that BuildBillboard sets.
    maxWidth = newWidth - 2 * 0.017f;
    // The last ratio is fitted again to the new limit; until one has been accepted there is
    // nothing to fit.
    if (_ratio > 0) SetAspectRatio(_ratio);
}

void BillboardPictureFrame::SetAspectRatio(float ratio) {
    // Written as a negated comparison so that a NaN ratio is turned away too. The size is checked
    // because the scale below divides by it.
    if (!(ratio > 0) || size.x <= 0 || size.y <= 0) return;
    _ratio = ratio;
    // Keeps the height, unless the picture would stand out of the poster; then it keeps the width.
    float width = size.y * ratio, height = size.y;
    // With a size of 0.54 by 0.44 and a limit of 0.56, a ratio of 2 would need a width of 0.88, so
    // the picture becomes 0.56 by 0.28. A square picture fits as it is, at 0.44 by 0.44.
    if (width > maxWidth) {
        width = maxWidth;
        height = width / ratio;
    }
    GetNode().SetLocalScale({width / size.x, height / size.y, 1});
    // Half the new height below kPictureTop keeps the top edge in place, so a flatter picture
    // leaves its free space underneath, next to the heading.
    GetNode().SetLocalPosition({0, kPictureTop - height / 2, -2 * theme::kLift});
}

void BuildBillboard(Node& tool) {
    // The view stands below the tool's root: each client places the billboard for itself, at its placeholder, and
    // the view's id, which is its place's, makes the copies one object of the room.
    Node& root = tool.AddChild("Board");
    auto& view = root.Add<relay::View>();
    view.ownership = relay::Ownership::TakeOver;
    view.streamMode = relay::StreamMode::Unreliable;
    auto& manager = root.Add<BillboardManager>();
    view.Observe(manager);

    // A smaller z is nearer to the viewer. From back to front come the shadow at 0.03, the frame
    // at 0.004, the cover at -kLift, the picture at -2 kLift, and the texts and link button at -3
    // kLift. A part moved behind the cover would be hidden by it.
    MeshRenderer& shadow = theme::AddShape(root, "Shadow", shapes::Quad({kWidth + 0.08f, kHeight + 0.08f}),
                                           theme::Translucent(kBlack.WithAlpha(0.18f)), {0.012f, -0.015f, 0.03f});
    shadow.castsShadows = false;
    manager.shadow = shadow;
    theme::AddCard(root, "Frame", {kWidth + 2 * kBorder, kHeight + 2 * kBorder}, {0, 0, 0.004f}, theme::kCharcoal);

    Node& content = root.AddChild("Content");
    manager.contentContainer = content;
    // Dark, so that the slides' texts, white unless a slide says otherwise, read on it.
    theme::AddCard(content, "Cover", {kWidth, kHeight}, {0, 0, -theme::kLift}, theme::kCard);
    media::SlideshowBufferController& slides = media::AddSlideRenderer(content, {0.54f, kPictureHeight});
    slides.transitionType = media::TransitionType::Fade;
    auto& frame = slides.GetNode().Add<BillboardPictureFrame>();
    // Must equal the size given to AddSlideRenderer, since the frame scales the node relative to
    // it. The heading and date hang on the content node instead, so that scaling does not stretch
    // them.
    frame.size = {0.54f, kPictureHeight};
    frame.maxWidth = kWidth - 0.034f;
    auto& title = theme::AddLabel(content, "Title", "", {0, -0.145f, -3 * theme::kLift},
                                  {.size = theme::kTitleSize * 0.8f,
                                   .color = theme::kText,
                                   .weight = FontWeight::Bold,
                                   .box = {kWidth - 0.06f, 0.2f},
                                   .verticalAlign = VerticalAlign::Top});
    manager.titleText = title;
    manager.dateText =
        theme::AddLabel(content, "Date", "", {-kWidth / 2 + 0.03f, -kHeight / 2 + 0.035f, -3 * theme::kLift},
                        {.size = theme::kBodySize, .color = theme::kMutedText, .align = Align::Left});

    Node& ui = root.AddChild("UI");
    manager.uiContainer = ui;
    // The row's middle lies at -0.4205 - 0.018 - 0.035 = -0.4735, below the frame's lower edge at
    // -0.4385.
    Node& pagination = ui.AddChild("Pagination", {0, -kHeight / 2 - kBorder - 0.035f, 0});
    manager.paginationRoot = pagination;
    Node& pages = pagination.AddChild("Pages");
    manager.paginationContainer = pages;
    manager.paginationButtonPrefab = {"BillboardPageButton", BuildPageButton};
    auto& previous = interaction::AddButton(
        pagination, "Previous", {.icon = "chevron-left", .size = {0.034f, 0.034f}, .round = true}, {-0.1f, 0, 0});
    auto& next = interaction::AddButton(
        pagination, "Next", {.icon = "chevron-right", .size = {0.034f, 0.034f}, .round = true}, {0.1f, 0, 0});
    manager.previousButton = previous;
    manager.nextButton = next;
    manager.browserButton = interaction::AddButton(
        ui, "Link", {.label = "Open", .icon = "open-in-new", .size = {0.1f, 0.034f}, .color = theme::kTeal},
        {kWidth / 2 - 0.065f, -kHeight / 2 + 0.035f, -3 * theme::kLift});
    // The panel has to hang below the node that carries the manager, because BillboardSelection
    // searches its parents for it.
    manager.setSelectionContainer = AddSelectionPanel(root);
}

void ConfigureBillboard(Node& billboard, const std::string& id, Vec2 size, bool shadow, int viewId) {
    const Ref<BillboardManager> manager = billboard.GetInChildren<BillboardManager>(scene::Search::All);
    if (!manager) return;
    // A view that already has an id keeps it, so configuring the same billboard again does not
    // turn it into another object of the room. A viewId of 0 or less leaves the view without one.
    if (const Ref<relay::View> view = relay::View::Of(*manager); view && viewId > 0 && view->Id() == 0)
        view->SetId(viewId);
    manager->SetSize(size.x, size.y);
    manager->ToggleShadow(shadow);
    // The name is built from the view's id, as in "Billboard 7" for 7, so billboards with
    // different ids get different names.
    manager->KeepWithTheRoom(viewId > 0 ? fmt::format("Billboard {}", viewId) : std::string());
    // The given set is a starting choice: a billboard that already shows a set keeps it.
    if (!id.empty() && manager->billboardId.empty()) manager->SetId(id, 0);
}

}  // namespace atrium::content
