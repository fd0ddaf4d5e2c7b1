/*
 * Builds the parts by which hands work a carousel, and registers their components and the template
 * of the line. AddCarouselControls puts the arbiter and the container on the list, then hangs the
 * touch bar, the scroll bar and the scaler below it, where they find the list through their
 * parents. The two bars are made one unit wide and later stretched to the list's zones, so widths
 * given here along x are shares of a bar, not lengths.
 */
#include "world/widgets/carousel/Carousel.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "world/widgets/carousel/FlowListUiOVRScaler.h"

namespace atrium::widgets {

namespace {

using namespace graphics;
using scene::Node;

constexpr const char* kLineTemplate = "Widgets/CarouselLine";
constexpr float kTouchBarHeight = 0.06f, kKnobWidth = 0.12f, kRowGap = 0.065f;
/// How far before and behind a control a hand still touches it.
constexpr float kReach = 0.1f;

void BuildLine(Node& root) {
    auto& line = root.Add<LineRenderer>();
    line.SetWidth(0.003f);
    line.startColor = line.endColor = theme::kBrightTeal;
}

template <class Control>
Control& AddControl(Node& list, std::string name, float y, float height, const CarouselLook& look) {
    Node& node = list.AddChild(std::move(name), {0, y, 0});
    // One unit wide, because the control sets its node's x scale to the distance between the
    // zones.
    physics::AddBoxCollider(node, {1, height, kReach}).SetTrigger();
    auto& control = node.Add<Control>();
    control.TriggerTag = look.handTag;
    control._lineRendererTemplate = {kLineTemplate, BuildLine};
    return control;
}

void AddTouchBar(Node& list, float y, const CarouselLook& look) {
    Node& bar = AddControl<FlowListUiOVRTouchBar>(list, "TouchBar", y, kTouchBarHeight, look).GetNode();
    theme::AddCard(bar, "Pad", {1, kTouchBarHeight});
    for (int i = -4; i <= 4; ++i) {
        theme::AddShape(bar, "Ridge", shapes::Quad({0.003f, kTouchBarHeight * 0.4f}), theme::Flat(theme::kMutedText),
                        {float(i) * 0.012f, 0, -theme::kLift});
    }
}

void AddScrollbar(Node& list, float y, const CarouselLook& look) {
    auto& scrollbar = AddControl<FlowListUiOVRScrollbar>(list, "Scrollbar", y, 0.04f, look);
    theme::AddBlock(scrollbar.GetNode(), "Track", {1, 0.008f, 0.008f}, theme::Panel(theme::kControl));
    scrollbar._bar = scrollbar.GetNode().AddChild("Knob");
    // FlowListUiScrollbar takes this x scale as the knob's width in the list's units, and divides
    // it by the bar's width when the bar is stretched.
    scrollbar._bar->SetLocalScale({kKnobWidth, 1, 1});
    auto& grip = theme::AddShape(*scrollbar._bar, "Grip", shapes::RoundedBox({kKnobWidth, 0.022f, 0.022f}, 0.01f),
                                 theme::Glossy(theme::kAmber));
    // Undoes the knob's scale, so that the grip keeps its width. On a bar 0.6 wide the knob's
    // scale becomes 0.12 / 0.6 = 0.2, and 0.6 * 0.2 * (1 / 0.12) = 1 leaves the mesh at 0.12.
    grip.GetNode().SetLocalScale({1 / kKnobWidth, 1, 1});
}

FlowListUiScalerHandle& AddHandle(Node& scaler, std::string name, FlowListUiScalerHandleSide side) {
    Node& node = scaler.AddChild(std::move(name));
    AddMesh(node, shapes::Capsule(0.011f, kTouchBarHeight + 0.02f), theme::Glossy(theme::kTeal));
    physics::AddSphereCollider(node, 0.03f).SetTrigger();
    auto& handle = node.Add<FlowListUiScalerHandle>();
    handle.side = side;
    return handle;
}

}  // namespace

void AddCarouselControls(Node& list, const CarouselLook& look) {
    list.Add<FlowListUi>();
    // The view must already be on the node, since its container is set here without a check.
    list.Get<core::FlowListViewAbstract>()->container = list.AddChild("Container");

    // With the default height of 0.24 the touch bar and the scaler lie at -0.12 - 0.065 = -0.185,
    // and the scroll bar one gap lower, at -0.25.
    float y = -look.height / 2 - kRowGap;
    AddTouchBar(list, y, look);
    AddScrollbar(list, y - kRowGap, look);

    Node& node = list.AddChild("Scaler", {0, y, 0});
    auto& scaler = node.Add<FlowListUiOVRScaler>();
    scaler.TriggerTag = look.handTag;
    scaler.outLeftHandle = AddHandle(node, "LeftHandle", FlowListUiScalerHandleSide::Left);
    scaler.outRightHandle = AddHandle(node, "RightHandle", FlowListUiScalerHandleSide::Right);
}

void RegisterCarousel() {
    using scene::RegisterComponent;
    RegisterComponent<FlowListUi>("FlowListUi");
    RegisterComponent<FlowListUiScrollbar>("FlowListUiScrollbar");
    RegisterComponent<FlowListUiTouchBar>("FlowListUiTouchBar");
    RegisterComponent<FlowListUiOVRScrollbar>("FlowListUiOVRScrollbar");
    RegisterComponent<FlowListUiOVRTouchBar>("FlowListUiOVRTouchBar");
    RegisterComponent<FlowListUiOVRScaler>("FlowListUiOVRScaler");
    RegisterComponent<FlowListUiScalerHandle>("FlowListUiScalerHandle");
    scene::RegisterTemplate(kLineTemplate, BuildLine);
}

}  // namespace atrium::widgets
