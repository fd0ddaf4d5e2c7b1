#include "tools/content/list/CoverFlowTemplates.h"

#include "foundation/core/flow_list/FlowList.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowSpawnerToggle.h"
#include "tools/content/list/CoverFlowSync.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kBlock = 0.12f, kHalfWidth = 0.42f;

scene::Template Element(Ref<Node> highlighter) {
    return {"CoverFlowListElement", [=](Node& root) {
                theme::AddCard(root, "Frame", Vec2(kBlock * 0.95f), {0, 0, 0.03f}, theme::kControl);
                auto& message = theme::AddLabel(root, "Message", "", {0, -kBlock * 0.36f, -0.001f},
                                                {.size = theme::kCaptionSize, .color = theme::kText});
                message.GetNode().SetActive(false);
                auto& element = root.Add<CoverFlowListElement>();
                element.messageText = message;
                element.highlighter = highlighter;
                element.grabBox = physics::AddBoxCollider(root, {0.16f, 0.25f, 0.1f}).SetTrigger();
                root.Add<interaction::ColliderGrabbableObject>();
                root.Add<interaction::ColliderTouchableObject>();
            }};
}

void BuildCoverFlowList(Node& root) {
    root.Add<relay::View>().ownership = relay::Ownership::Request;
    root.Add<room::ToolInstance>();
    root.Add<interaction::SnapOnSpawn>();
    auto& flow = root.Add<core::FlowList>();
    flow.left = {-kHalfWidth, -0.15f};
    flow.right = {kHalfWidth, 0.15f};
    flow.gapX = 0.02f;

    // The book: its cover with the title, behind the elements.
    Node& book = root.AddChild("Book", {0, 0.02f, 0.06f});
    theme::AddCard(book, "Cover", {2 * kHalfWidth + 0.1f, 0.36f}, {}, theme::kCharcoal);
    auto& title = theme::AddLabel(book, "Title", "", {0, 0.15f, -0.002f}, {.size = theme::kCaptionSize});
    Node& highlighter = root.AddChild("Highlighter");
    theme::AddShape(highlighter, "Frame", shapes::RoundedBox({kBlock * 1.1f, kBlock * 1.1f, 0.01f}, 0.01f),
                    theme::Translucent(theme::kBrightTeal.WithAlpha(0.35f)));
    highlighter.SetActive(false);
    Node& loading = theme::AddLabel(root, "Loading", "Loading...", {0, 0, -0.01f}).GetNode();
    auto& open = interaction::AddButton(
        book, "OpenClose",
        {.label = "Open", .icon = "book-open-variant", .size = {0.12f, 0.04f}, .color = theme::kTeal},
        {0, -0.15f, -0.004f});

    root.Add<CoverFlowSync>();
    root.Add<CoverFlowList>([&](CoverFlowList& list) {
        list.templates = {Element(highlighter)};
        list.titleLabel = title.GetNode();
        list.loadingText = loading;
    });
    widgets::AddCarouselControls(root, {.height = kBlock, .handTag = toolkit::kFingertipTag});
    // Closed, the book shows its cover alone.
    auto& covers = book.Add<CoverFlowBook>();
    covers.pages = root.Find("Container");
    const Ref<CoverFlowSync> sync = root.Get<CoverFlowSync>();
    open.OnClick.Add(&book, [sync, covers = Ref<CoverFlowBook>(covers)] {
        if (sync && covers) sync->SendOpenState(!covers->IsOpen());
    });
}

}  // namespace

void RegisterCoverFlowList() {
    tooling::ToolKinds::Current().AddSaved<CoverFlowList>(CoverFlowList::kTemplate, BuildCoverFlowList);
}

Node& AddCoverFlowShelf(Node& parent, Vec3 position, float yaw) {
    Node& shelf = parent.AddChild("CoverFlowShelf", position, Euler(0, yaw, 0));
    physics::AddBoxCollider(theme::AddTable(shelf, {0, 0, 0.05f}, 0, {1.2f, 0.9f, 0.4f}), {1.2f, 0.06f, 0.4f},
                            {0, 0.87f, 0});
    const std::pair<model::MediaType, const char*> kinds[] = {{model::MediaType::Symbol, "Symbols"},
                                                              {model::MediaType::Model, "Models"},
                                                              {model::MediaType::Scene, "Scenes"}};
    float x = -0.4f;
    for (const auto& [type, name] : kinds) {
        Node& toggle = shelf.AddChild(name, {x, 1.02f, 0}, Euler(-20, 0, 0));
        theme::AddCard(toggle, "Cover", {0.26f, 0.2f}, {}, theme::kTeal);
        theme::AddLabel(toggle, "Label", name, {0, 0, -0.003f}, {.size = theme::kCaptionSize});
        Node& highlight = theme::AddCard(toggle, "Highlight", {0.29f, 0.23f}, {0, 0, 0.002f}, theme::kAmber).GetNode();
        highlight.SetActive(false);
        physics::AddBoxCollider(toggle, {0.26f, 0.2f, 0.06f}).SetTrigger();
        toggle.Add<interaction::ColliderTouchableObject>();
        auto& spawner = toggle.Add<CoverFlowSpawnerToggle>();
        spawner.type = type;
        spawner.highlight = highlight;
        spawner.verticalOffset = 0.35f;
        spawner.forwardOffset = -0.25f;
        x += 0.4f;
    }
    return shelf;
}

void AddCoverFlowManagers(Node& parent) {
    Node& managers = parent.AddChild("CoverFlowManagers");
    managers.Add<ModelLimitManager>();
    managers.Add<SymbolLimitManager>();
}

}  // namespace atrium::content
