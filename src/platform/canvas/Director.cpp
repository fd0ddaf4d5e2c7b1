/*
 * Keeps the list of canvases and, for each outermost one, runs layout, painting and hit tests over
 * its whole tree. Layout happens before rendering for the roots that asked for it, again for every
 * enabled active root when a camera begins, and before a raycast for any still waiting. Painting
 * and raycasting share `Walk`, so what is drawn on top is also what is hit first. Arrangers may
 * destroy nodes or canvases, so references are checked again after each call that can run them.
 */
#include "platform/canvas/Director.h"

#include "platform/base/App.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"

namespace atrium::canvas {
namespace {

using scene::Node;

/// Heights depend on widths, and parents on children, so a layout takes a few passes to settle.
constexpr int kMaxPasses = 6;
/// The renderers' sorting orders that one order of a canvas spans.
constexpr int kOrderSpan = 1 << 15, kMaxOrder = 1 << 14;

Rect Between(Vec2 min, Vec2 max) {
    // Rectangles that don't overlap give a size of 0 instead of a negative one, so disjoint masks
    // leave an empty clip.
    return {min.x, min.y, std::max(0.f, max.x - min.x), std::max(0.f, max.y - min.y)};
}

/// A rectangle of one node as another sees it.
Rect Carry(const Rect& rect, const Node& from, const Node& to) {
    Vec2 a = to.PointToLocal(from.PointToWorld({rect.Min(), 0})),
         b = to.PointToLocal(from.PointToWorld({rect.Max(), 0}));
    return Between(glm::min(a, b), glm::max(a, b));
}

/// Where a ray meets the front of a node's xy plane.
std::optional<float> DistanceToPlane(const Node& node, const Ray& ray) {
    // The ray has to travel along the node's forward axis; from behind or edge-on there is no hit.
    if (Dot(ray.direction, node.Forward()) <= 0) return {};
    return Plane::Through(node.Position(), -node.Forward()).Hit(ray);
}

/// What a node has from those above it.
struct Inherited {
    bool isShown = true;
    bool takesRays = true;
    float alpha = 1;
    int layer = 0;
    /// In the root's space.
    std::optional<Rect> clip;
};

/// Goes through the images and texts of a tree in the order they are drawn.
template <class Visit>
class Walk {
public:
    Walk(Canvas& root, Visit visit) : _root(root), _visit(visit) { _enter(root.GetNode(), {}); }

private:
    // `state` is passed by value, so what a node changes reaches its descendants but not its
    // siblings. `_count` is shared by the whole walk and puts later nodes above earlier ones.
    void _enter(Node& node, Inherited state) {
        if (!node.IsActiveSelf()) return;
        if (Ref<Canvas> canvas = node.Get<Canvas>()) _inherit(*canvas, state);
        if (Ref<CanvasGroup> group = node.Get<CanvasGroup>(); group && group->IsEnabled()) {
            state.alpha *= Clamp01(group->alpha);
            state.takesRays &= group->blocksRaycasts;
        }
        if (Ref<Image> image = node.Get<Image>()) _visit(*image, state, state.layer * kOrderSpan + _count++);
        if (Ref<Text> text = node.Get<Text>()) _visit(*text, state, state.layer * kOrderSpan + _count++);
        // Comes after the node's own image and text, so a mask clips its descendants but not
        // itself. Nested masks intersect.
        if (Ref<Mask> mask = node.Get<Mask>(); mask && mask->IsEnabled()) {
            Rect own = Carry(node.GetOrAdd<RectTransform>().LocalRect(), node, _root.GetNode());
            Rect outer = state.clip.value_or(own);
            state.clip = Between(glm::max(own.Min(), outer.Min()), glm::min(own.Max(), outer.Max()));
        }
        for (const Ref<Node>& child : node.Children()) _enter(*child, state);
    }

    void _inherit(const Canvas& canvas, Inherited& state) const {
        state.isShown &= canvas.IsEnabled();
        state.takesRays &= canvas.receivesRays;
        // A nested canvas with its own sorting leaves the clip of the masks above it and takes its
        // order as it stands, not added to its parent's. The root's order counts only in screen
        // mode. With layer 2, the third graphic of the walk gets 2 * 32768 + 2 = 65538.
        if (&canvas == &_root ? canvas.mode != CanvasMode::Screen : !canvas.overrideSorting) return;
        state.layer = std::clamp(canvas.sortingOrder, -kMaxOrder, kMaxOrder);
        state.clip.reset();
    }

    Canvas& _root;
    Visit _visit;
    int _count = 0;
};

void Arrange(const Ref<Node>& node) {
    // Goes by index and checks `node` each time, because an arranger may add components or destroy
    // the node. Components run before children, so a parent hands down its size within the same
    // pass.
    for (size_t i = 0; node && i < node->Components().size(); ++i) {
        scene::Component* component = node->Components()[i];
        if (auto* arranger = dynamic_cast<IArranger*>(component); arranger && component->IsActiveAndEnabled()) {
            Guarded([&] { arranger->Arrange(); });
        }
    }
    for (size_t i = 0; node && node->IsActive() && i < node->Children().size(); ++i) {
        Arrange(Ref(node->Children()[i]));
    }
}

void CoverScreen(Canvas& canvas) {
    Vec2 screen = graphics::Screen::Current().Size();
    // A screen of 1920 by 1080 with a reference height of 540 gives a scale of 2 and a canvas of
    // 960 by 540 units. Without a reference height, one unit is one pixel.
    float scale = canvas.referenceHeight > 0 && screen.y > 0 ? screen.y / canvas.referenceHeight : 1;
    canvas.GetRect().SetPlace(Place::At(screen / 2.f, screen / scale));
    if (canvas.GetNode().LocalScale().x != scale) canvas.GetNode().SetLocalScale(Vec3(scale));
}

void Paint(Canvas& root) {
    Node& rootNode = root.GetNode();
    Walk(root, [&](auto& graphic, const Inherited& state, int order) {
        if constexpr (requires { graphic.FitBox(); }) graphic.FitBox();
        graphic.forceHidden = !state.isShown || state.alpha == 0;
        graphic.alpha = state.alpha;
        graphic.sortingOrder = order;
        graphic.onScreen = root.mode == CanvasMode::Screen;
        graphic.sortingRoot = graphic.onScreen ? nullptr : &rootNode;
        // The clip is kept in the root's space while walking, but a graphic takes it in its own.
        graphic.clipRect = state.clip ? std::optional(Carry(*state.clip, rootNode, graphic.GetNode())) : std::nullopt;
    });
}

}  // namespace

Ref<Canvas> RootCanvas(const Node& node) {
    Ref<Canvas> root = node.Get<Canvas>();
    // Goes on to the top instead of stopping at the first canvas; the last one found wins. Null
    // when there is none.
    for (Ref<Node> above = node.Parent(); above; above = above->Parent()) {
        if (Ref<Canvas> canvas = above->Get<Canvas>()) root = canvas;
    }
    return root;
}

Director::Director() {
    App::Current().On(Phase::BeforeRender).Add(this, &Director::_layOutRequested);
    graphics::CameraEvents::Current().OnBegin.Add(this, &Director::_prepareForPicture);
}

void Director::Add(Canvas& canvas) {
    std::erase(_canvases, nullptr);
    _canvases.emplace_back(canvas);
}

void Director::RequestLayout(Canvas& root) {
    // The flag keeps a root from being queued again while it is still waiting.
    if (!std::exchange(root._needsLayout, true)) _requested.emplace_back(root);
}

std::vector<Ref<Canvas>> Director::_activeRoots() {
    std::vector<Ref<Canvas>> roots;
    for (const Ref<Canvas>& canvas : _canvases) {
        if (canvas && canvas->GetNode().IsActive() && RootCanvas(canvas->GetNode()) == canvas) roots.push_back(canvas);
    }
    return roots;
}

void Director::LayOutAll() {
    for (const Ref<Canvas>& root : _activeRoots()) {
        if (root) _layOut(*root);
    }
}

void Director::_layOutRequested() {
    // The list is swapped out first, so requests made during layout go into a new one instead of
    // changing the list being looped over. A root laid out in the meantime has its flag cleared
    // and is skipped.
    for (const Ref<Canvas>& root : std::exchange(_requested, {})) {
        if (root && root->_needsLayout) _layOut(*root);
    }
}

void Director::_layOut(Canvas& canvas) {
    Ref<Canvas> root = canvas;
    if (root->mode == CanvasMode::Screen) CoverScreen(*root);
    for (int pass = 0; pass < kMaxPasses && root; ++pass) {
        // Cleared before arranging, so that a request made by an arranger shows that another pass
        // is needed.
        root->_needsLayout = false;
        Arrange(root->GetNode());
        if (root && !root->_needsLayout) break;
    }
    if (!root) return;
    // A layout that still hasn't settled after the last pass is left as it is, rather than queued
    // again without end.
    root->_needsLayout = false;
    root->_reach.reset();
}

void Director::_prepareForPicture() {
    for (const Ref<Canvas>& root : _activeRoots()) {
        if (root && root->IsEnabled()) _layOut(*root);
        // A disabled root is painted too, without layout: this is what sets `forceHidden` on its
        // graphics.
        if (root) Paint(*root);
    }
}

bool Director::_mayHit(Canvas& root, const Ray& ray, float maxDistance) {
    Node& node = root.GetNode();
    std::optional<float> distance = DistanceToPlane(node, ray);
    if (!distance || *distance > maxDistance) return false;
    // The box around the root and its graphics is kept until the next layout, so most misses need
    // no walk. A clipped graphic counts with its whole clip, which can only make the box too
    // large.
    if (!root._reach) {
        Rect reach = root.GetRect().LocalRect();
        Walk(root, [&](auto& graphic, const Inherited& state, int) {
            Rect rect = state.clip.value_or(Carry(graphic.GetRect().LocalRect(), graphic.GetNode(), node));
            reach = Between(glm::min(reach.Min(), rect.Min()), glm::max(reach.Max(), rect.Max()));
        });
        root._reach = reach;
    }
    return root._reach->Contains(node.PointToLocal(ray.At(*distance)));
}

std::optional<CanvasHit> Director::Raycast(CanvasMode mode, const Ray& ray, float maxDistance,
                                           scene::LayerMask layers) {
    // Hits are tested against the rectangles as they will be drawn, not those from before a
    // pending change.
    _layOutRequested();
    std::optional<CanvasHit> best;
    const Canvas* bestRoot = nullptr;
    int bestOrder = 0;
    for (const Ref<Canvas>& root : _canvases) {
        if (!root || root->mode != mode || !root->IsActiveAndEnabled() || !root->receivesRays) continue;
        if (!_mayHit(*root, ray, maxDistance) || RootCanvas(root->GetNode()) != root) continue;
        Walk(*root, [&](auto& graphic, const Inherited& state, int order) {
            Node& node = graphic.GetNode();
            if (!state.isShown || !state.takesRays || !graphic.raycastTarget || !graphic.IsEnabled()) return;
            std::optional<float> distance = DistanceToPlane(node, ray);
            if (!distance || !(layers & scene::MaskOf(node.Layer()))) return;
            Vec3 point = ray.At(*distance);
            if (!graphic.GetRect().LocalRect().Contains(node.PointToLocal(point))) return;
            if (state.clip && !state.clip->Contains(root->GetNode().PointToLocal(point))) return;
            // Screen canvases compare by order even across roots. In other modes order decides
            // only within one root, and between roots the nearer hit wins. On a tie the later
            // graphic replaces the earlier.
            bool goesByOrder = mode == CanvasMode::Screen || root == bestRoot;
            if (best && (goesByOrder ? order < bestOrder : *distance > best->distance)) return;
            best = {node, point, *distance};
            bestRoot = root.Get();
            bestOrder = order;
        });
    }
    return best;
}

}  // namespace atrium::canvas
