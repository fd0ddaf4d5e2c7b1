/*
 * Builds an easel with pages that things can be snapped to, of which one is shown at a time for
 * everyone in the room. A button press goes through ShowPage, which only sends a message to all
 * clients, the sender included; each then switches pages in _show when it arrives. The master
 * sends the current page to a newcomer. Page nodes also get the tool's id in their names as soon
 * as the tool has one.
 */
#include "world/objects/templates/SnapCanvas.h"

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/scene/Resources.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

constexpr const char* kShowPage = "Receive_ShowPage";
constexpr Vec2 kPageSize{0.9f, 0.64f};
// Height of a page's centre; the ledge and the buttons are placed relative to it.
constexpr float kPageHeight = 1.45f;
constexpr int kPages = 2;

}  // namespace

// The page is switched on before _shown() runs, while Hide runs _hidden() before switching off, so
// both calls happen with the page's parts still or already enabled.
void CanvasPage::Show() {
    _switch(true);
    _shown();
}

void CanvasPage::Hide() {
    _hidden();
    // Hiding a page that is already hidden still runs _hidden(), but leaves the renderers and
    // colliders alone.
    if (_visible) _switch(false);
}

void CanvasPage::_switch(bool visible) {
    _visible = visible;
    // Collected anew on each switch, so things attached to the page since the last one are
    // switched along with it.
    for (const Ref<graphics::Renderer>& renderer : GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All))
        renderer->SetEnabled(visible);
    for (const Ref<physics::Collider>& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All))
        collider->SetEnabled(visible);
}

// Searches the tree on each call and gives an empty list when there is no container.
std::vector<Ref<CanvasPage>> PagedCanvas::Pages() const {
    const Ref<scene::Node> container = GetNode().Find(kContainer);
    return container ? container->GetAllInChildren<CanvasPage>(scene::Search::All) : std::vector<Ref<CanvasPage>>{};
}

// Leaves _current alone: it changes when the message comes back. An index out of range sends
// nothing.
void PagedCanvas::ShowPage(int index) {
    if (index < 0 || index >= int(Pages().size())) return;
    GetView()->Call(relay::Target::All, kShowPage, index);
}

void PagedCanvas::PreviousPage() {
    const int count = int(Pages().size());
    // Adding the count keeps the remainder from going negative: from page 0 of 2, (0 + 2 - 1) % 2
    // gives 1.
    if (count > 0) ShowPage((_current + count - 1) % count);
}

void PagedCanvas::OnCreate() {
    GetView()->Bind(kShowPage, this, &PagedCanvas::_receiveShowPage);
}

void PagedCanvas::OnStart() {
    _show(_current);
    _nameItems();
}

void PagedCanvas::OnUpdate() {
    // The tool may not have its id yet at the start, so naming is tried each frame until it
    // succeeds.
    if (!_itemsNamed) _nameItems();
}

void PagedCanvas::OnPlayerEnteredRoom(relay::Player& player) {
    // Only the master answers, so a newcomer gets the page once and not from every client.
    if (relay::Client::Current().IsMaster()) GetView()->Call(player, kShowPage, _current);
}

void PagedCanvas::_receiveShowPage(int index, relay::MessageInfo) {
    // The index comes from another client, and _show uses it to access the list without a check of
    // its own.
    if (index < 0 || index >= int(Pages().size())) return Log::Warning("{} has no page {}", GetNode().name, index);
    _show(index);
}

void PagedCanvas::_show(int index) {
    _current = index;
    const std::vector<Ref<CanvasPage>> pages = Pages();
    // The page that goes hides before the one that comes shows, so that what stands on both ends up shown.
    for (int i = 0; i < int(pages.size()); ++i)
        if (i != index && pages[i]->IsVisible()) pages[i]->Hide();
    // A page that is already visible is not shown again, so a repeated message has no effect on
    // it.
    if (!pages[index]->IsVisible()) pages[index]->Show();
}

void PagedCanvas::_nameItems() {
    const Ref<room::ToolInstance> tool = Get<room::ToolInstance>();
    if (!tool || !tool->HasId()) return;
    // With tool id 42 each page's name ends in the separator and 42, which tells apart the pages
    // of two canvases in a room.
    const std::string suffix = kItemIdSeparator + std::to_string(tool->toolInstanceId);
    for (const Ref<CanvasPage>& page : Pages()) {
        std::string& name = page->GetNode().name;
        // Keeps a name that already carries the suffix from getting it twice.
        if (!name.ends_with(suffix)) name += suffix;
    }
    _itemsNamed = true;
}

void BuildSnapCanvas(scene::Node& root) {
    // The view has to be there before PagedCanvas is added, since that binds its message to it on
    // creation.
    auto& view = root.Add<relay::View>();
    view.ownership = relay::Ownership::Fixed;
    root.Add<room::ToolInstance>();
    // An easel: two legs leaning back a little, and a ledge for the pages.
    const auto wood = theme::Wood();
    for (float side : {-1.f, 1.f}) {
        theme::AddShape(root, "Leg", shapes::Cylinder(0.018f, 1.9f, 0.004f), wood, {side * 0.42f, 0.94f, 0.06f},
                        Euler(-4, 0, side * 4));
    }
    // The ledge's centre is at 1.45 - 0.32 - 0.03 = 1.1, just below the pages' lower edge at 1.13.
    theme::AddBlock(root, "Ledge", {1.02f, 0.03f, 0.09f}, wood, {0, kPageHeight - kPageSize.y / 2 - 0.03f, -0.02f});
    physics::AddBoxCollider(root, {1.02f, 0.03f, 0.09f}, {0, kPageHeight - kPageSize.y / 2 - 0.03f, -0.02f});

    scene::Node& container = root.AddChild(PagedCanvas::kContainer, {0, kPageHeight, -0.03f});
    for (int i = 0; i < kPages; ++i) {
        scene::Node& item = container.AddChild("Page " + std::to_string(i + 1));
        // Half its thickness back, so the sheet's front lies at 0, level with the title.
        theme::AddBlock(item, "Sheet", {kPageSize.x, kPageSize.y, 0.01f}, theme::Matte(theme::kPaper), {0, 0, 0.005f});
        theme::AddLabel(item, "Title", "Page " + std::to_string(i + 1),
                        {-kPageSize.x / 2 + 0.05f, kPageSize.y / 2 - 0.06f, 0},
                        {.size = 0.045f, .color = theme::kCharcoal, .align = graphics::Align::Left});
        physics::AddBoxCollider(item, {kPageSize.x, kPageSize.y, 0.01f}, {0, 0, 0.005f});
        // Gives each page a body of its own, which physics does not push around.
        physics::AddKinematicBody(item);
        item.Add<CanvasPage>();
        item.Add<CanvasSnapSurface>();
    }
    auto& canvas = root.Add<PagedCanvas>();
    // At height 1.03, below the ledge.
    const float buttons = kPageHeight - kPageSize.y / 2 - 0.1f;
    interaction::AddButton(root, "Previous", {.icon = "chevron-left", .size = {0.07f, 0.05f}}, {-0.1f, buttons, -0.07f})
        .OnClick.Add(&canvas, &PagedCanvas::PreviousPage);
    interaction::AddButton(root, "Next", {.icon = "chevron-right", .size = {0.07f, 0.05f}}, {0.1f, buttons, -0.07f})
        .OnClick.Add(&canvas, &PagedCanvas::NextPage);
}

void RegisterSnapCanvas() {
    scene::RegisterComponent<CanvasPage>("CanvasPage");
    scene::RegisterComponent<PagedCanvas>("PagedCanvas");
}

}  // namespace atrium::objects
