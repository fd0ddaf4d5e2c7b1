// The canvas tool, its item and its boards.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/grid/GridTool.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/save/KeptWithRoom.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec2 kBoard = CanvasItem::kDefaultSize;
constexpr float kBoardHeight = 1.4f;
// How far the guides stand in front of the sheet. They are 0.001 thick and centred here, so they
// span z from -0.0025 to -0.0015 and do not share a plane with the face at 0.
constexpr float kLift = 0.002f;

// One kind of board. `name` becomes part of the template's name and must be unique; `title` is
// dereferenced and must not be null.
struct Board {
    const char* name;
    const char* title;
    std::vector<const char*> columns;
    bool grid = false;
};

// The order here is the order of the tool's `canvasPrefabs`. The array must live as long as the
// program, since the registered builders refer to its elements.
const Board kBoards[] = {{"Blank", "", {}},
                         {"Grid", "Sketch", {}, true},
                         {"Kanban", "Kanban", {"To do", "Doing", "Done"}},
                         {"Retrospective", "Retrospective", {"Went well", "Was hard", "Try next"}}};

// Used both to register a board and to look it up, so the two names cannot drift apart.
std::string BoardTemplate(const Board& board) {
    return std::string(ToolCanvas::kTemplatePrefix) + board.name;
}

/// A white sheet facing -z with its face at z = 0, and the board's guides drawn on it.
void BuildBoard(Node& root, const Board& board) {
    // Blocks are placed by their centre: 0.012 thick at z = 0.006 puts the face at 0 and the back
    // at 0.012.
    theme::AddBlock(root, "Sheet", {kBoard.x, kBoard.y, 0.012f}, theme::Matte(theme::kPaper), {0, 0, 0.006f});
    const auto ink = theme::Flat(theme::kLinen);
    if (*board.title) {
        theme::AddLabel(root, "Title", board.title, {-kBoard.x / 2 + 0.07f, kBoard.y / 2 - 0.07f, -kLift},
                        {.size = 0.05f, .color = theme::kInk, .align = Align::Left, .weight = FontWeight::Medium});
    }
    if (board.grid) {
        // Lines start one step in from the edge and stop before the other. A board 0.75 wide gets
        // seven, from -0.275 to 0.325, and the last cell is only 0.05 wide.
        for (float x = -kBoard.x / 2 + 0.1f; x < kBoard.x / 2; x += 0.1f)
            theme::AddBlock(root, "Line", {0.003f, kBoard.y - 0.04f, 0.001f}, ink, {x, 0, -kLift});
        for (float y = -kBoard.y / 2 + 0.1f; y < kBoard.y / 2; y += 0.1f)
            theme::AddBlock(root, "Line", {kBoard.x - 0.04f, 0.003f, 0.001f}, ink, {0, y, -kLift});
    }
    const int columns = int(board.columns.size());
    for (int i = 0; i < columns; ++i) {
        // The columns share the width less a margin of 0.05 on either side. On a board 1.0 wide,
        // three columns are 0.3 each, with centres at -0.3, 0 and 0.3. With no columns the loop
        // does not run, so nothing is divided by zero.
        const float width = (kBoard.x - 0.1f) / float(columns);
        const float x = -kBoard.x / 2 + 0.05f + width * (float(i) + 0.5f);
        theme::AddLabel(root, "Column", board.columns[i], {x, kBoard.y / 2 - 0.17f, -kLift},
                        {.size = 0.04f, .color = theme::kTeal, .weight = FontWeight::Medium});
        // Rules stand only between columns, on the left edge of every one but the first: at -0.15
        // and 0.15 in the example above. Their top is 0.25 below the board's upper edge, which
        // keeps them clear of the headings at 0.17.
        if (i > 0) {
            theme::AddBlock(root, "Rule", {0.004f, kBoard.y - 0.3f, 0.001f}, ink, {x - width / 2, -0.1f, -kLift});
        }
    }
}

float LedgeHeight() {
    // `kBoardHeight` is the height of the board's centre. For a board 1.0 high, the ledge is at
    // 1.4 - 0.5 - 0.04 = 0.86 and the button row at 0.79.
    return kBoardHeight - kBoard.y / 2 - 0.04f;
}
float ButtonRowHeight() {
    return LedgeHeight() - 0.07f;
}

/// The item: a frame first, behind the board, and then whatever it holds.
void BuildCanvasItem(Node& root) {
    // Spans z from 0.012 to 0.032, so it begins where the sheet's back ends, and shows 0.025 past
    // the board on each side.
    theme::AddBlock(root.AddChild("Frame"), "Look", {kBoard.x + 0.05f, kBoard.y + 0.05f, 0.02f}, theme::Wood(),
                    {0, 0, 0.022f});
    physics::AddKinematicBody(root);
    // Reaches from the sheet's face at z = 0 back to 0.05, past the frame's back. Its width and
    // height are the board's, without the frame's border.
    physics::AddBoxCollider(root, {kBoard.x, kBoard.y, 0.05f}, {0, 0, 0.025f});
    root.Add<CanvasItem>();
    root.Add<objects::CanvasSnapSurface>();
}

}  // namespace

void BuildCanvasTool(Node& root) {
    tooling::AddSlotToolParts(root, {0.55f, 0.35f, -0.06f});
    BuildCanvasParts(root);
    // Null, as this variant has no alignment toggle of its own; `AddCanvasTool` passes one.
    MakeAlignable(root, nullptr);
}

void BuildCanvasParts(Node& root) {
    // Two legs and a ledge under the board.
    const auto wood = theme::Wood(theme::kDarkWood);
    for (const float side : {-1.f, 1.f}) {
        // Runs from the floor to the board's upper edge, with its centre at half that height: for
        // a board 1.0 high, 1.9 tall and centred at 0.95. At z = 0.06 its front is at 0.04, just
        // behind the frame.
        theme::AddBlock(root, "Leg", {0.04f, kBoardHeight + kBoard.y / 2, 0.04f}, wood,
                        {side * (kBoard.x / 2 - 0.1f), (kBoardHeight + kBoard.y / 2) / 2, 0.06f});
        theme::AddBlock(root, "Foot", {0.06f, 0.03f, 0.5f}, wood, {side * (kBoard.x / 2 - 0.1f), 0.015f, 0.06f});
    }
    const float ledge = LedgeHeight();
    theme::AddBlock(root, "Ledge", {kBoard.x * 0.7f, 0.03f, 0.1f}, wood, {0, ledge, -0.02f});
    // Repeats the size and centre of the ledge above; change both together, or hands and objects
    // meet a ledge other than the one seen.
    physics::AddBoxCollider(root, {kBoard.x * 0.7f, 0.03f, 0.1f}, {0, ledge, -0.02f});

    // The row slides inside a window as wide as one board.
    Node& container = root.AddChild("CanvasContainer", {0, kBoardHeight, 0});
    auto& tool = root.Add<ToolCanvas>();
    tool.canvasContainer = container;
    // These names come from `RegisterCanvas`, which registers the item and the boards ahead of the
    // tool that looks them up.
    tool.canvasItemPrefab = scene::FindTemplate(kCanvasItemTemplate);
    for (const Board& board : kBoards) tool.canvasPrefabs.push_back(scene::FindTemplate(BoardTemplate(board)));
    const float buttons = ButtonRowHeight();
    tool.buttonPrev = interaction::AddButton(root, "Previous", {.icon = "chevron-left", .size = {0.09f, 0.06f}},
                                             {-0.08f, buttons, -0.03f});
    tool.buttonNext = interaction::AddButton(root, "Next", {.icon = "chevron-right", .size = {0.09f, 0.06f}},
                                             {0.08f, buttons, -0.03f});
}

Node& AddCanvasTool(Node& parent, int viewId, int toolId, Vec3 position, float yaw) {
    Node& tool = parent.AddChild("CanvasTool", position, Euler(0, yaw, 0));
    // The room's own, which no slot takes away; anybody may carry it and line it up on a grid.
    objects::AddSharedGrab(tool);
    tool.Add<room::ToolInstance>();
    BuildCanvasParts(tool);
    // The toggle shares the height of the two paging buttons, to their right, so it moves with
    // them when the board's size changes.
    MakeAlignable(tool, &AddAlignmentToggle(tool, tool, {0.22f, ButtonRowHeight(), -0.03f}, 0.06f));
    // The view is not added by name in this function, and the pointer is used unchecked: one of
    // the calls above has to have put it on the node.
    tool.Get<relay::View>()->sceneId = viewId;
    tool.Get<room::ToolInstance>()->toolInstanceId = toolId;
    // Its board comes back in the room's next session.
    tool.Add<tooling::KeptWithRoom>();
    return tool;
}

void RegisterCanvas() {
    scene::RegisterComponent<CanvasItem>("CanvasItem");
    scene::RegisterComponent<ToolCanvas>("ToolCanvas");
    scene::RegisterTemplate(kCanvasItemTemplate, BuildCanvasItem);
    for (const Board& board : kBoards) {
        // The capture by reference holds because `board` is itself a reference into `kBoards`.
        // Looping over copies would leave each builder with a dangling one.
        scene::RegisterTemplate(BoardTemplate(board), [&board](Node& root) { BuildBoard(root, board); });
    }
    tooling::ToolKinds::Current().AddChoosable(model::ToolEnum::Canvas, kCanvasToolTemplate, BuildCanvasTool);
}

}  // namespace atrium::room_tools
