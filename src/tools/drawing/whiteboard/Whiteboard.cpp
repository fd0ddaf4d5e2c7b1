#include "tools/drawing/whiteboard/Whiteboard.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/paint/Paint.h"
#include "tools/drawing/whiteboard/DrawSync.h"
#include "tools/drawing/whiteboard/DrawSyncPhoton.h"
#include "tools/drawing/whiteboard/SnapToCanvas.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;
using scene::Node;

namespace {

constexpr float kFrame = kWhiteboardFrame;
constexpr float kDepth = 0.03f;
constexpr float kMiddle = kWhiteboardMiddle;

}  // namespace

void BuildWhiteboard(Node& root) {
    const Vec2 outer = kWhiteboardSurface + Vec2(2 * kFrame);
    Node& board = root.AddChild("Board", {0, kMiddle, 0});
    theme::AddBlock(board, "Frame", {outer.x, outer.y, kDepth}, theme::Metal(), {0, 0, kDepth / 2});
    Node& surface = board.AddChild("Surface", {0, 0, -0.002f});
    auto& paintable = surface.Add<toolkit::PaintableTexture>();
    paintable.size = kWhiteboardSurface;
    paintable.background = theme::kPaper;
    paintable.renderer = &theme::AddPicture(surface, "Picture", kWhiteboardSurface, paintable.Texture());
    // The face that the pens' rays meet lies at the surface.
    physics::AddBoxCollider(surface, {kWhiteboardSurface.x, kWhiteboardSurface.y, 0.02f}, {0, 0, 0.01f});
    // A tray for the pens, and two feet.
    const Vec3 tray{outer.x * 0.6f, 0.025f, 0.07f}, trayAt{0, -outer.y / 2 - tray.y / 2, -0.02f};
    theme::AddBlock(board, "Tray", tray, theme::Metal(), trayAt);
    physics::AddBoxCollider(board.AddChild("TrayCollider", trayAt), tray);
    for (const float side : {-1.f, 1.f}) {
        Node& leg = root.AddChild(side < 0 ? "LeftLeg" : "RightLeg", {side * (outer.x / 2 - 0.05f), 0, kDepth / 2});
        theme::AddShape(leg, "Post", shapes::Cylinder(0.018f, kMiddle), theme::Metal(), {0, kMiddle / 2, 0});
        theme::AddBlock(leg, "Foot", {0.06f, 0.03f, 0.5f}, theme::Metal(theme::kCharcoal), {0, 0.015f, 0});
    }
    physics::AddBoxCollider(root, {outer.x, 0.04f, 0.5f}, {0, 0.02f, 0});
}

void AddWhiteboardTip(Node& tip, Color ink) {
    // The contact test runs before the hit generator in each frame, so a point is made only within contact.
    auto& contact = tip.Add<SnapToCanvas>();
    // The sphere keeps its size in contact: the other copies replay the points into spheres that touch nothing, and
    // must paint them alike.
    contact.ScaleFactor = {};
    auto& hits = tip.Add<toolkit::HitNearby>();
    hits.distance = contact.NormalDistance;
    auto& sphere = tip.Add<toolkit::PaintSphere>();
    sphere.color = ink;
    sphere.radius = 0.003f;
    contact.pSphere = sphere;
    // Each client paints its own points at once and replays the others', so every copy of a board gets the same
    // strokes.
    tip.Add<DrawSyncPhoton>().LocalFirst = true;
    tip.Add<DrawSync>();
}

void RegisterWhiteboard() {
    scene::RegisterComponent<DrawSync>("DrawSync");
    scene::RegisterComponent<DrawSyncPhoton>("DrawSyncPhoton");
    scene::RegisterComponent<SnapToCanvas>("SnapToCanvas");
    scene::RegisterTemplate(kWhiteboardTemplate, BuildWhiteboard);
}

}  // namespace atrium::drawing
