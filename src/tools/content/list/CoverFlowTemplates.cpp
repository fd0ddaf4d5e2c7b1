/*
 * Builds the node trees for cover-flow lists: tiles, highlight frame, grab bar, booklet, the list
 * with its book, and the furniture that opens lists. A builder makes its shapes, labels and
 * colliders first and then adds a component whose fields point at them, so parts must exist before
 * the component that refers to them. Tiles are not built along with the list; it is given
 * templates, a name with a builder, to instantiate later. RegisterCoverFlowList publishes the
 * component and template names and has to run before they are looked up. The Add functions place
 * the furniture in a room.
 */
#include "tools/content/list/CoverFlowTemplates.h"

#include "foundation/core/flow_list/FlowList.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/list/AvatarAssetLoader.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowElementHighlighter.h"
#include "tools/content/list/CoverFlowGrabHandle.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowListMediaElement.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/room_tools/props/ModelTools.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/factory/Spawners.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

// The frame card, the highlighter and the carousel's height follow kBlock, but the element's grab
// box and the menu buttons have fixed sizes. Above 0.16 a block would be wider than the box it is
// grabbed by.
constexpr float kBlock = 0.12f, kHalfWidth = 0.42f;

/// A picture tile, one unit wide: the element scales it to its block.
void BuildMediaElement(Node& root) {
    // Lower z is nearer the viewer in these trees. The picture is at -0.02, the icons at -0.03 and
    // the title at -0.04, so icons and title are not hidden by the picture.
    auto& quad = theme::AddPicture(root, "Quad", {1, 1}, {}, {0, 0, -0.02f}, 0.04f);
    quad.SetColor(theme::kControl);
    auto& title = theme::AddLabel(root, "Title", "", {0, -0.42f, -0.04f},
                                  {.size = 0.09f, .color = theme::kText, .box = {0.95f, 0.3f}});
    title.GetNode().SetActive(false);
    Node& icons = root.AddChild("Icons", {0, 0, -0.03f});
    Node& image = theme::AddIcon(icons, "Image", "image", 0.3f, {}, theme::kMutedText).GetNode();
    Node& video = theme::AddIcon(icons, "Video", "movie", 0.3f, {}, theme::kMutedText).GetNode();
    // Both icons occupy the same spot, so one of them has to be off; a new tile starts with the
    // image icon.
    video.SetActive(false);
    root.Add<CoverFlowListMediaElement>([&](CoverFlowListMediaElement& tile) {
        tile._quad = quad;
        tile._titleField = title;
        tile._iconCanvas = icons;
        tile._imageIcon = image;
        tile._videoIcon = video;
    });
}

/// A good's tile: its picture, and below it the store's buttons or the wardrobe's.
void BuildAvatarAssetElement(Node& root) {
    // A good's tile is a complete media tile first, so its root carries CoverFlowListMediaElement
    // as well as the item added at the end. The tile's lower edge is at -0.5; the buttons, 0.2
    // high and centred at -0.62, begin at -0.52, just clear of it.
    BuildMediaElement(root);
    Node& buttons = root.AddChild("Buttons", {0, -0.62f, -0.04f});
    auto& tryOn = interaction::AddButton(
        buttons, "StoreTry", {.label = "Try on", .icon = "hanger", .size = {0.6f, 0.2f}, .color = theme::kTeal});
    auto& info =
        interaction::AddButton(buttons, "Store", {.icon = "information-outline", .size = {0.2f, 0.2f}}, {0.45f, 0, 0});
    auto& wardrobe = interaction::AddButton(
        buttons, "WardrobeTry", {.label = "Wear", .icon = "hanger", .size = {0.6f, 0.2f}, .color = theme::kTeal});
    // Shares its place with the "Try on" button, so the two should not be active together. A new
    // tile starts with the store's pair.
    wardrobe.GetNode().SetActive(false);
    root.Add<CoverFlowListAvatarAssetItem>([&](CoverFlowListAvatarAssetItem& item) {
        item.storeTryButton = tryOn.GetNode();
        item.storeButton = info.GetNode();
        item.wardrobeTryButton = wardrobe.GetNode();
    });
}

// Returns a name with a builder; no node is created until the template is instantiated. The
// prefabs set inside are such pairs too, so an element holds what it needs for a picture tile, a
// good's tile or a booklet without a lookup by name.
scene::Template Element() {
    return {"CoverFlowListElement", [](Node& root) {
                auto& frame = theme::AddCard(root, "Frame", Vec2(kBlock * 0.95f), {0, 0, 0.03f}, theme::kControl);
                auto& message = theme::AddLabel(root, "Message", "", {0, -kBlock * 0.36f, -0.001f},
                                                {.size = theme::kCaptionSize, .color = theme::kText});
                message.GetNode().SetActive(false);
                auto& element = root.Add<CoverFlowListElement>();
                element.messageText = message;
                element.frameRenderer = frame;
                element.mediaElementPrefab = {"CoverFlowListMediaElement", BuildMediaElement};
                element.avatarAssetPrefab = {"CoverFlowListAvatarAssetElement", BuildAvatarAssetElement};
                element.coverFlowSpawnerPrefab = {kCoverFlowBookletTemplate, BuildCoverFlowBooklet};
                // Wider and taller than the 0.12 block: the lower edge, at -0.125, also takes in
                // the highlighter's menu when both share an origin. The Remove button there is
                // centred 0.1 below the middle and ends at -0.116, so a third button at the same
                // spacing would fall outside the box.
                element.grabBox = physics::AddBoxCollider(root, {0.16f, 0.25f, 0.1f}).SetTrigger();
                root.Add<interaction::ColliderGrabbableObject>();
                root.Add<interaction::ColliderTouchableObject>();
            }};
}

// Lays a touch area over a themed button and returns the highlight component, with `type` as its
// event. The trigger has the size of the button's face but is 0.05 deep, so a fingertip need not
// hit the thin cap exactly.
media::MediaNodeElementHighlightButton& AddMenuButton(Node& menu, const char* name, const char* label, const char* icon,
                                                      Color color, Vec3 position, media::MediaListEventType type) {
    constexpr Vec2 kSize{0.11f, 0.032f};
    const theme::ButtonParts parts =
        theme::AddButton(menu, name, {.label = label, .icon = icon, .size = kSize, .color = color}, position);
    auto& collider = physics::AddBoxCollider(*parts.root, {kSize, 0.05f}).SetTrigger();
    return parts.root->Add<media::MediaNodeElementHighlightButton>([&](media::MediaNodeElementHighlightButton& button) {
        button.triggerTag = toolkit::kFingertipTag;
        button.textField = parts.label;
        // Read from the finished label, so the normal colour is whatever AddButton chose and need
        // not be repeated here.
        button.normalTextColor = parts.label->color;
        button.highlightTextColor = theme::kAmber;
        button.eventType = type;
        button.buttonCollider = collider;
        button.buttonRenderer = parts.cap;
    });
}

/// A frame around the element, with its menu below, within the element's touch box.
void BuildHighlighter(Node& root) {
    theme::AddShape(root, "Frame", shapes::RoundedBox({kBlock * 1.1f, kBlock * 1.1f, 0.01f}, 0.01f),
                    theme::Translucent(theme::kBrightTeal.WithAlpha(0.35f)));
    Node& menu = root.AddChild("Menu", {0, -kBlock * 0.5f, -0.04f});
    auto& send = AddMenuButton(menu, "Send", "Show", "monitor", theme::kTeal, {0, 0, 0},
                               media::MediaListEventType::ShowOnDisplay);
    auto& remove = AddMenuButton(menu, "Remove", "Remove", "close", theme::kDanger, {0, -0.04f, 0},
                                 media::MediaListEventType::RemoveFromDisplay);
    // Off in its own right, not just through the menu: switching the menu on shows Send alone, and
    // Remove needs a switch of its own.
    remove.GetNode().SetActive(false);
    menu.SetActive(false);
    root.Add<CoverFlowElementHighlighter>([&](CoverFlowElementHighlighter& highlighter) {
        highlighter.menu = menu;
        highlighter.sendButton = send;
        highlighter.removeButton = remove;
    });
}

/// A bar below the open list, to carry it by.
void BuildGrabHandle(Node& root) {
    auto& bar =
        theme::AddShape(root, "Bar", shapes::RoundedBox({0.24f, 0.03f, 0.03f}, 0.012f), theme::Matte(theme::kCharcoal));
    theme::AddIcon(root, "Icon", "drag-horizontal", 0.03f, {0, 0, -0.018f}, theme::kText);
    // A solid collider, unlike the triggers on the tiles, and 0.01 larger than the bar on every
    // side: 0.26 against 0.24 in width, 0.05 against 0.03 in height and depth.
    auto& collider = physics::AddBoxCollider(root, {0.26f, 0.05f, 0.05f});
    root.Add<toolkit::Interactable>();
    root.Add<CoverFlowGrabHandle>([&](CoverFlowGrabHandle& handle) {
        handle.colliderHandle = collider;
        handle.rendererHandle = bar;
    });
}

/// The archive drawer's toggle, lying on its tray: a touch opens a list of the drawer's kind before the drawer.
void AddArchiveToggle(Node& spawner) {
    Node& toggle = spawner.AddChild("Toggle", {0, 0.004f, 0}, Euler(-90, 0, 0));
    theme::AddCard(toggle, "Cover", {0.1f, 0.14f}, {}, theme::kTeal);
    theme::AddIcon(toggle, "Icon", "book-open-variant", 0.04f, {0, 0.025f, -0.003f}, theme::kText);
    auto& label = theme::AddLabel(toggle, "Label", "", {0, -0.035f, -0.003f}, {.size = theme::kCaptionSize * 0.8f});
    // Lies 2 mm behind the cover and is 0.012 larger each way, so once switched on it shows as a
    // rim 6 mm wide.
    Node& highlight = theme::AddCard(toggle, "Highlight", {0.112f, 0.152f}, {0, 0, 0.002f}, theme::kAmber).GetNode();
    highlight.SetActive(false);
    physics::AddBoxCollider(toggle, {0.1f, 0.14f, 0.06f}).SetTrigger();
    toggle.Add<interaction::ColliderTouchableObject>();
    auto& archive = toggle.Add<ArchiveCoverFlowSpawner>();
    archive.highlight = highlight;
    archive.typeBlocks = {label};
    // Its lists come with their book, and stand before the drawer.
    archive.isVertical = true;
    archive.verticalOffset = 0.35f;
    archive.forwardOffset = -0.3f;
}

}  // namespace

// Defined between the two unnamed namespaces because Element above already uses it through a
// declaration from a header. Moved into one of them, it would be a second function of the same
// name, and calls to it would be ambiguous.
void BuildCoverFlowBooklet(Node& root) {
    // Sized to stand in a list's element, and on a wall of its own.
    constexpr Vec2 kCover{0.09f, 0.115f};
    theme::AddCard(root, "Back", kCover, {0, 0, 0.004f}, theme::kCharcoal);
    media::ImageDisplay& cover = media::AddImageDisplayFace(root, {kCover.x * 0.9f, kCover.y * 0.5f});
    // The picture is 0.0575 high and so reaches from about -0.007 to 0.051. The text's box below
    // it spans -0.041 to -0.011, which leaves 4 mm between them; a taller picture needs the text
    // moved down.
    cover.GetNode().SetLocalPosition({0, 0.022f, -0.001f});
    auto& text = theme::AddLabel(root, "Text", "", {0, -0.026f, -0.002f},
                                 {.size = 0.009f, .color = theme::kText, .box = {0.08f, 0.03f}});
    auto& kind = theme::AddLabel(root, "Type", "", {0, -0.048f, -0.002f}, {.size = 0.007f, .color = theme::kMutedText});
    physics::AddBoxCollider(root, {kCover, 0.03f}).SetTrigger();
    root.Add<CoverFlowSpawner>([&](CoverFlowSpawner& booklet) {
        booklet.display = cover;
        booklet.textBlock = text;
        booklet.typeBlock = kind;
    });
    root.Add<interaction::ColliderGrabbableObject>();
    root.Add<interaction::ColliderTouchableObject>();
}

namespace {

// Builds the networking and layout components first, then the closed book, the sync and list
// components, the carousel's controls and last CoverFlowBook, which points at parts made in the
// steps before. Reordering these steps can leave the book with references to nothing.
void BuildCoverFlowList(Node& root) {
    // Ownership passes on request. CoverFlowSync on the same node relies on this: a user asks for
    // the list first, and its request, transfer and failure callbacks follow the outcome.
    root.Add<relay::View>().ownership = relay::Ownership::Request;
    root.Add<room::ToolInstance>();
    root.Add<interaction::SnapOnSpawn>();
    auto& flow = root.Add<core::FlowList>();
    flow.SetOutLeft(-kHalfWidth);
    flow.SetOutLeftDistance(-0.15f);
    flow._gapX = 0.02f;

    // The book: two covers that lie on each other while it is closed, and swing to the sides of the elements. Each
    // cover turns about its edge at the spine, which lies left of the middle.
    Node& book = root.AddChild("Book", {0, 0.02f, 0.06f});
    const Vec2 page{0.24f, 0.3f};
    constexpr float kSpine = 0.1040463f;
    // The hinge sits at -0.104 and its leaf at +0.104 from it, so an unturned cover is centred on
    // the book. Turning the hinge by 180 degrees would carry the leaf's centre to -0.208. The two
    // uses of kSpine must stay equal and opposite, or the closed covers shift sideways.
    Node& back = book.AddChild("PageBack", {-kSpine, 0, 0});
    Node& backLeaf = back.AddChild("Leaf", {kSpine, 0, 0});
    theme::AddCard(backLeaf, "Cover", page, {}, theme::kCharcoal);
    media::ImageDisplay& backPicture = media::AddImageDisplayFace(backLeaf, {page.x * 0.9f, page.y * 0.9f});
    backPicture.GetNode().SetLocalPosition({0, 0, -0.002f});
    Node& front = book.AddChild("PageFront", {-kSpine, 0, -0.006f});
    Node& frontLeaf = front.AddChild("Leaf", {kSpine, 0, 0});
    theme::AddCard(frontLeaf, "Cover", page, {}, theme::kCharcoal);
    media::ImageDisplay& frontPicture = media::AddImageDisplayFace(frontLeaf, {page.x * 0.9f, page.y * 0.45f});
    frontPicture.GetNode().SetLocalPosition({0, 0.06f, -0.002f});
    auto& title = theme::AddLabel(frontLeaf, "Title", "", {0, -0.045f, -0.003f},
                                  {.size = theme::kCaptionSize, .box = {page.x * 0.9f, 0.08f}});
    auto& kind = theme::AddLabel(frontLeaf, "Type", "", {0, -0.11f, -0.003f},
                                 {.size = theme::kCaptionSize * 0.9f, .color = theme::kMutedText});
    // Open, the front cover shows its inside: a pale endpaper with the book's title and kind again, and the button
    // that closes the book. It lies on the back of the cover's card, which is 5 mm thick.
    Node& inside = frontLeaf.AddChild("Inside", {0, 0, 0.0055f}, Euler(0, 180, 0));
    // The page is turned by 180 degrees, so its negative z offsets point out of the cover's back.
    // At 0.0055 it clears the 5 mm card by half a millimetre; level with the card, the two
    // surfaces would flicker.
    theme::AddCard(inside, "Cover", page, {}, theme::kPaper);
    // Kept as a Ref, since the OnBeginOpen handler below takes a copy and runs after this function
    // has returned.
    const Ref<TextRenderer> insideTitle =
        theme::AddLabel(inside, "Title", "", {0, 0.05f, -0.003f},
                        {.size = theme::kCaptionSize * 1.4f, .color = theme::kInk, .box = {page.x * 0.8f, 0.14f}});
    const Ref<TextRenderer> insideKind = theme::AddLabel(
        inside, "Type", "", {0, -0.04f, -0.003f}, {.size = theme::kCaptionSize * 1.2f, .color = theme::kControl});
    auto& close = interaction::AddButton(
        inside, "Close", {.label = "Close", .icon = "book", .size = {0.12f, 0.04f}, .color = theme::kControl},
        {0, -0.1f, -0.002f});
    Node& loading = theme::AddLabel(root, "Loading", "Loading...", {0, 0, -0.01f}).GetNode();
    auto& open = interaction::AddButton(
        book, "OpenClose",
        {.label = "Open", .icon = "book-open-variant", .size = {0.12f, 0.04f}, .color = theme::kTeal},
        {0, -0.15f, -0.004f});

    root.Add<CoverFlowSync>();
    root.Add<CoverFlowList>([&](CoverFlowList& list) {
        list.templates = {Element()};
        list.primitiveHighlighterPrefab = {"CoverFlowElementHighlighter", BuildHighlighter};
        list.grabHandlePrefab = {"CoverFlowGrabHandle", BuildGrabHandle};
        list.titleLabel = title.GetNode();
        list.loadingText = loading;
    });
    // Has to come before the lookups of "Container", "Scrollbar" and "Scaler" below: they search
    // by name for nodes that no AddChild call in this function makes.
    widgets::AddCarouselControls(root, {.height = kBlock, .handTag = toolkit::kFingertipTag});
    // The carousel's own close button, above its right end.
    Node& upperClose = scene::Instantiate(scene::FindTemplate(media::kMediaListCloseTemplate), {.parent = root});
    auto& covers = book.Add<CoverFlowBook>();
    covers.pages = root.Find("Container");
    covers.slider = root.Find("Scrollbar");
    covers.scaler = root.Find("Scaler");
    covers.pageFront = front;
    covers.pageBack = back;
    covers.displayFront = frontPicture;
    covers.displayBack = backPicture;
    covers.textBlock = title;
    covers.typeBlock = kind;
    covers.openButton = open;
    covers.closeButton = close;
    covers.uppoerCloseButton = upperClose.Get<media::FlowListUiOVRCloseButton>();
    // `title` and `kind` are C++ references, and capturing those by value would copy the renderers
    // themselves. Refs to the same labels let the handler read the text as it stands when the book
    // opens.
    const Ref<TextRenderer> outsideTitle = title, outsideKind = kind;
    covers.OnBeginOpen.Add(&covers, [=] {
        // If one of the labels is gone, the inside page stays as it was. Otherwise the texts are
        // copied at each opening, because the outside labels are still empty while the list is
        // being built. The title's enabled state is copied too, so a title hidden outside is also
        // hidden inside.
        if (!outsideTitle || !outsideKind || !insideTitle || !insideKind) return;
        insideTitle->text = outsideTitle->text;
        insideTitle->SetEnabled(outsideTitle->IsEnabled());
        insideKind->text = outsideKind->text;
    });
}

}  // namespace

void RegisterCoverFlowList() {
    scene::RegisterComponent<CoverFlowList>("CoverFlowList");
    scene::RegisterComponent<CoverFlowListElement>("CoverFlowListElement");
    scene::RegisterComponent<CoverFlowListMediaElement>("CoverFlowListMediaElement");
    scene::RegisterComponent<CoverFlowElementHighlighter>("CoverFlowElementHighlighter");
    scene::RegisterComponent<CoverFlowGrabHandle>("CoverFlowGrabHandle");
    scene::RegisterComponent<CoverFlowSpawnerToggle>("CoverFlowSpawnerToggle");
    scene::RegisterComponent<ArchiveCoverFlowSpawner>("ArchiveCoverFlowSpawner");
    scene::RegisterComponent<GenericCoverFlowSpawner>("GenericCoverFlowSpawner");
    scene::RegisterComponent<CoverFlowSpawner>("CoverFlowSpawner");
    scene::RegisterComponent<SymbolCoverFlowSpawner>("SymbolCoverFlowSpawner");
    scene::RegisterComponent<AvatarAssetLoader>("AvatarAssetLoader");
    scene::RegisterComponent<CoverFlowListAvatarAssetItem>("CoverFlowListAvatarAssetItem");
    // Element and AddSymbolWall pass this same name and builder directly in their prefab fields.
    // Change all three together, or booklets made by name will differ from those made from a
    // prefab.
    scene::RegisterTemplate(kCoverFlowBookletTemplate, BuildCoverFlowBooklet);
    // The archive's drawers open these lists.
    scene::RegisterTemplate(tooling::ArchiveSpawner::kDrawerTemplate,
                            [](Node& root) { room_tools::BuildArchiveDrawer(root, AddArchiveToggle); });
    // The list goes in as a saved tool kind and not through RegisterTemplate like the two above,
    // which is how it comes to be stored with the room.
    tooling::ToolKinds::Current().AddSaved<CoverFlowList>(CoverFlowList::kTemplate, BuildCoverFlowList);
}

Node& AddModelMenu(Node& parent, int viewId, Vec3 position, float yaw) {
    Node& root = parent.AddChild("ModelMenu", position, Euler(0, yaw, 0));
    theme::AddShape(root, "Post", shapes::Cylinder(0.025f, 1.05f, 0.005f), theme::Metal(), {0, 0.525f, 0.05f});
    Node& face = root.AddChild("Face", {0, 1.12f, 0}, Euler(-25, 0, 0));
    theme::AddCard(face, "Card", {0.74f, 0.2f}, {0, 0, 0.002f});
    theme::AddLabel(face, "Title", "3D and media", {0, 0.065f, -theme::kLift}, {.size = theme::kCaptionSize});
    // `name` is both the node's name and the visible label, so rewording a caption also renames
    // its node. Buttons are 0.135 wide and 0.14 apart, which leaves 5 mm between them; the five
    // span 0.695 of the card's 0.74, so a sixth needs a wider card.
    const auto button = [&](const char* name, const char* icon, float x) {
        return Ref<interaction::ButtonBase>(&interaction::AddButton(
            face, name, {.label = name, .icon = icon, .size = {0.135f, 0.042f}}, {x, -0.02f, -theme::kLift}));
    };
    // Lists open above the menu, and a new one takes the place of the last.
    Node& lists = root.AddChild("Lists", {0, 1.45f, -0.25f});
    lists.Add<relay::View>().sceneId = viewId;
    // Needed before the menu is set up, because the CoverflowSpawner is fetched from this node
    // there. The node carries two spawners: this one for media lists and the generic one for
    // books.
    media::AddCoverflowSpawner(lists);
    lists.Add<GenericCoverFlowSpawner>();
    root.Add<room_tools::Tool3DMenu>([&](room_tools::Tool3DMenu& menu) {
        menu.buttonPrimitives = button("Symbols", "shape-plus", -0.28f);
        menu.buttonIcons = button("Models", "cube-outline", -0.14f);
        menu.buttonImages = button("Pictures", "image", 0);
        menu.buttonVideos = button("Videos", "video", 0.14f);
        menu.buttonPhotos = button("Photos", "camera", 0.28f);
        menu.coverflowSpawner = lists.Get<media::CoverflowSpawner>();
    });
    return root;
}

void AddTaskDeskLists(Node& desk) {
    // A desk without a "Lists" child is left as it is.
    if (const Ref<Node> lists = desk.Find("Lists")) lists->Add<GenericCoverFlowSpawner>();
}

Node& AddCoverFlowShelf(Node& parent, Vec3 position, float yaw) {
    Node& shelf = parent.AddChild("CoverFlowShelf", position, Euler(0, yaw, 0));
    // The collider is 0.06 thick and centred at 0.87, so its top is at 0.9, level with the table's
    // height. Change both together, or things will float above the top or sink into it.
    physics::AddBoxCollider(theme::AddTable(shelf, {0, 0, 0.05f}, 0, {1.2f, 0.9f, 0.4f}), {1.2f, 0.06f, 0.4f},
                            {0, 0.87f, 0});
    const std::pair<model::MediaType, const char*> kinds[] = {{model::MediaType::Symbol, "Symbols"},
                                                              {model::MediaType::Model, "Models"},
                                                              {model::MediaType::Scene, "Scenes"}};
    float x = -0.4f;
    // Toggles stand at -0.4, 0 and 0.4. The outer highlights, 0.29 wide, reach 0.545 and stay
    // within the table's half width of 0.6. A fourth kind would land at 0.8, beyond the edge, so
    // adding one means changing the spacing or the table.
    for (const auto& [type, name] : kinds) {
        Node& toggle = shelf.AddChild(name, {x, 1.02f, 0}, Euler(-20, 0, 0));
        theme::AddCard(toggle, "Cover", {0.26f, 0.2f}, {}, theme::kTeal);
        media::ImageDisplay& cover = media::AddImageDisplayFace(toggle, {0.24f, 0.12f});
        cover.GetNode().SetLocalPosition({0, 0.03f, -0.003f});
        auto& label = theme::AddLabel(toggle, "Label", name, {0, -0.06f, -0.003f}, {.size = theme::kCaptionSize});
        // Centred on the picture and 1 mm before it, so a description is drawn over the cover.
        auto& description = theme::AddLabel(toggle, "Description", "", {0, 0.03f, -0.004f},
                                            {.size = theme::kCaptionSize, .color = theme::kText});
        Node& highlight = theme::AddCard(toggle, "Highlight", {0.29f, 0.23f}, {0, 0, 0.002f}, theme::kAmber).GetNode();
        highlight.SetActive(false);
        physics::AddBoxCollider(toggle, {0.26f, 0.2f, 0.06f}).SetTrigger();
        toggle.Add<interaction::ColliderTouchableObject>();
        auto& spawner = toggle.Add<CoverFlowSpawnerToggle>();
        spawner.type = type;
        spawner.highlight = highlight;
        spawner.display = cover;
        spawner.typeBlocks = {label};
        spawner.descriptionBlocks = {description};
        // Its lists come with their book.
        spawner.isVertical = true;
        // Clear of the shelf, at the height of the eyes.
        spawner.verticalOffset = 0.5f;
        spawner.forwardOffset = -0.35f;
        x += 0.4f;
    }
    return shelf;
}

Node& AddSymbolWall(Node& parent, Vec3 position, float yaw) {
    Node& wall = parent.AddChild("SymbolWall", position, Euler(0, yaw, 0));
    // Centred at half its height, so the board stands on the floor and ends at 1.9. Its front face
    // is at z 0.01, behind both the title at 0.005 and the booklets at 0.
    theme::AddBlock(wall, "Board", {0.24f, 1.9f, 0.04f}, theme::Wood(), {0, 0.95f, 0.03f});
    theme::AddLabel(wall, "Title", "Symbols", {0, 1.82f, 0.005f}, {.size = theme::kCaptionSize, .color = theme::kInk});
    // The booklets stand just before the board, from the height of a hand upwards.
    Node& first = wall.AddChild("Booklets", {0, 0.95f, 0});
    first.Add<SymbolCoverFlowSpawner>().coverFlowSpawnerPrefab = {kCoverFlowBookletTemplate, BuildCoverFlowBooklet};
    return wall;
}

// The editor zone is searched for once, during this call, so the AvatarEditorZone must already be
// among the zone's descendants. One added later is not picked up by the loader.
void AddStoreGoodsBook(Node& zone) {
    zone.Add<AvatarStoreDisplay>();
    Node& place = zone.AddChild("GoodsBook", {-2.55f, 1.3f, 0.9f}, Euler(0, 70, 0));
    auto& loader = place.Add<AvatarAssetLoader>();
    loader.source = editor::ProductSource::Store;
    loader.category = model::StyleObjectCategory::Haircut;
    loader.editorZone = zone.GetInChildren<editor::AvatarEditorZone>(scene::Search::All);
}

// Each call adds another node with one manager of each kind, so call it once for a room.
void AddCoverFlowManagers(Node& parent) {
    Node& managers = parent.AddChild("CoverFlowManagers");
    managers.Add<ModelLimitManager>();
    managers.Add<SymbolLimitManager>();
}

}  // namespace atrium::content
