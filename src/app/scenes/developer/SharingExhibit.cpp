/*
 * Builds a stand of objects whose state is shared through relay views: a carriable board, note and
 * die, a spinner that can be shown or hidden, and a slider knob. AddShared gives a block its view
 * and collider, and MakeCarriable adds the grab handling that asks for ownership. The panel's
 * buttons call straight into the components on those objects. The slider closes its own loop: the
 * using hand sets a value, which is shown locally and sent, while received values arrive through
 * the same display method.
 */
#include "app/scenes/developer/SharingExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "app/shell/development/OwnershipColorChanger.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Player.h"
#include "platform/relay/RelayEvents.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/BasicJoin.h"
#include "world/room/location/AssetToggleState.h"
#include "world/room/location/PhotonViewGroupSetter.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/room/views/PhotonRigidbodyView.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::scenes {

using namespace graphics;
using namespace room;
using scene::Node;

namespace {

// The ids run on from 901, one for each view built here; two views must not share one.
enum SceneViewId { kToggleView = 901, kSliderView, kBoardView, kNoteView, kDieView };

constexpr Vec3 kTable{1.1f, 0.8f, 0.6f};
constexpr float kSliderLength = 0.6f;

/// A knob that is dragged along x, by whoever holds it.
class SharedSlider : public scene::Component {
    void OnStart() override {
        // Values from the network move the knob through the same method as the local hand, so both
        // give the same position.
        Require<ISyncFloat>()->OnValueReceived.Add(this, &SharedSlider::_show);
        // Using the knob asks for its ownership first, since OnUpdate then sends values for as
        // long as the hand holds on.
        Require<toolkit::Interactable>()->OnUsed.Add(this, [this] { Require<ISyncFloat>()->RequestOwnership(); });
    }
    void OnUpdate() override {
        const Ref<Node> hand = Require<toolkit::Interactable>()->UsingHand();
        if (!hand) return;
        // The hand's place is read in the track's frame, whose middle is value 0.5. With a length
        // of 0.6, x = 0.15 gives 0.75, and a hand beyond the end at x = 0.5 is held at 1.
        const float value = Clamp01(GetNode().Parent()->PointToLocal(hand->Position()).x / kSliderLength + 0.5f);
        _show(value);
        Require<ISyncFloat>()->Send_Value(value);
    }
    // The inverse of the mapping in OnUpdate: 0.75 goes back to x = 0.15. The fixed y and z keep
    // the knob on its track however the hand moves.
    void _show(float value) { GetNode().SetLocalPosition({(value - 0.5f) * kSliderLength, 0, -0.015f}); }
};

Node& AddShared(Node& parent, std::string name, SceneViewId id, Vec3 size, Color color, Vec3 position) {
    Node& node = theme::AddBlock(parent, std::move(name), size, theme::Matte(color), position).GetNode();
    auto& view = node.Add<relay::View>();
    view.sceneId = id;
    // TakeOver matches how the objects are used: whoever grabs or uses one requests it from its
    // present owner.
    view.ownership = relay::Ownership::TakeOver;
    physics::AddBoxCollider(node, size);
    return node;
}

// Expects a node that already has its view, as AddShared leaves it, because the requester asks for
// ownership of that view on each grab.
Node& MakeCarriable(Node& node) {
    node.Add<toolkit::Interactable>().OnGrabbed.Add(&node.Add<OwnershipRequester>(),
                                                    &OwnershipRequester::RequestOwnership);
    return node;
}

void AddToggledSpinner(Node& panel, Node& table) {
    // The view and the toggle sit on this parent, and only the spinner below it is listed for
    // toggling, so they are not part of what gets hidden.
    Node& node = table.AddChild("Toggled", {0.4f, 0.13f, 0.12f});
    node.Add<relay::View>().sceneId = kToggleView;
    Node& spinner = theme::AddBlock(node, "Spinner", {0.1f, 0.24f, 0.1f}, theme::Glossy(theme::kTeal)).GetNode();
    auto& animator = spinner.Add<scene::Animator>();
    // A full turn in four seconds, 90 degrees a second. The end angle equals the start angle, so
    // the loop has no visible jump.
    const scene::AnimationClip::Track turn{"", scene::AnimationClip::Track::Channel::EulerY,
                                           Curve::Linear(0, 0, 4, 360)};
    animator.clips = {{.name = "Spin", .length = 4, .loops = true, .tracks = {turn}}};
    animator.layers = {{.states = {{"Spin", "Spin"}}}};

    auto& toggle = node.Add<AssetToggleState>();
    toggle.toggleObjects = {spinner};
    toggle.animations = {animator};
    toggle.visible = true;
    AddExhibitButton(panel, "Show", "eye", {0.22f, 0.08f}).OnTouched.Add(&toggle, &AssetToggleState::Show);
    AddExhibitButton(panel, "Hide", "eye-off", {0.22f, -0.02f}).OnTouched.Add(&toggle, &AssetToggleState::Hide);
}

void AddBoardAndNote(Node& panel, Node& table) {
    Node& board = MakeCarriable(
        AddShared(table, "Board", kBoardView, {0.36f, 0.28f, 0.02f}, theme::kCharcoal, {-0.25f, 0.14f, 0.12f}));
    physics::AddKinematicBody(board);
    AddTransformView(board);
    board.Add<Parentable>();

    // The board's front face lies at z = 0.11 and the note's back at 0.105, so the note starts
    // just in front of the board without touching it.
    Node& note =
        MakeCarriable(AddShared(table, "Note", kNoteView, {0.09f, 0.09f, 0.01f}, theme::kAmber, {-0.3f, 0.17f, 0.1f}));
    physics::AddKinematicBody(note);
    AddTransformView(note);
    auto& container = note.Add<VRParentContainer>();
    // The table is the parent that the note belongs to while it is not attached to the board.
    container.baseParent = table;
    AddExhibitButton(panel, "Attach", "link", {-0.22f, 0.08f})
        .OnTouched.Add(&container, [&container, to = Ref(&board)] { container.AddParent(to); });
    AddExhibitButton(panel, "Detach", "link-off", {-0.22f, -0.02f})
        .OnTouched.Add(&container, &VRParentContainer::RemoveParent);
}

void AddDie(Node& panel, Node& table) {
    // Half the die's edge of 0.09 is 0.045, so it starts resting on the table top, which is y = 0
    // here.
    Node& die = MakeCarriable(AddShared(table, "Die", kDieView, Vec3(0.09f), theme::kClay, {0.12f, 0.045f, -0.1f}));
    die.Add<physics::Body>();
    die.Add<PhotonRigidbodyView>();
    // Green in the hand of its owner, red for everyone else, once it has changed hands.
    auto& tint = die.Add<shell::OwnershipColorChanger>();
    relay::RelayEvents::Current().OnOwnershipTransferred.Add(&tint, [&tint](relay::View& view, Ref<relay::Player> to) {
        // The event reports transfers of every view, so those of other objects are dropped here.
        if (&view.GetNode() != &tint.GetNode()) return;
        // A transfer without a new player takes the client colour too, as the null check comes
        // first.
        to && to->IsLocal() ? tint.SetOwnershipColor() : tint.SetClientColor();
    });
    auto& groups = die.Add<PhotonViewGroupSetter>();
    AddExhibitButton(panel, "Everyone", "account-multiple", {0, 0.08f})
        .OnTouched.Add(&groups, &PhotonViewGroupSetter::SetSyncAll);
    AddExhibitButton(panel, "Only me", "account", {0, -0.02f})
        .OnTouched.Add(&groups, &PhotonViewGroupSetter::SetSyncIndividual);
}

void AddSlider(Node& panel) {
    Node& track =
        theme::AddBlock(panel, "Slider", {kSliderLength, 0.012f, 0.01f}, theme::Panel(theme::kControl), {0, -0.15f, 0})
            .GetNode();
    // The knob starts at the left end, which is value 0 in SharedSlider's mapping.
    Node& knob =
        AddShared(track, "Knob", kSliderView, {0.04f, 0.06f, 0.03f}, theme::kAmber, {-kSliderLength / 2, 0, -0.015f});
    auto& handle = knob.Add<toolkit::Interactable>();
    // The knob is used, not grabbed: SharedSlider places it along the track from the hand's
    // position, and being carried would compete with that.
    handle.isGrabbable = false;
    handle.isUsable = true;
    knob.Add<SyncFloat>();
    // The view that AddShared added must exist by now; it is told to observe the component that
    // carries the float.
    knob.Get<relay::View>()->Observe(knob.Add<PhotonSyncFloatObservable>());
    knob.Add<SharedSlider>();
}

}  // namespace

void BuildSharingExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "For everyone in the room", {0.8f, 0.48f}, -0.65f);
    // The collider's centre is raised by half the height, 0.4, so that the box stands on the floor
    // with its top at 0.8, where the shared objects are placed.
    physics::AddBoxCollider(theme::AddTable(stand, {0.5f, 0, 0}, 0, kTable), kTable, {0, kTable.y / 2, 0});
    Node& table = stand.AddChild("Shared", {0.5f, kTable.y, 0});
    AddBoardAndNote(panel, table);
    AddDie(panel, table);
    AddToggledSpinner(panel, table);
    AddSlider(panel);

    // Opened by itself, the scene has no room: this button finds one.
    auto& join = stand.Add<interaction::BasicJoin>();
    join.SetEnabled(false);
    AddExhibitButton(panel, "Join", "login", {0.27f, 0.185f}, theme::kTeal).OnTouched.Add({&join, [&join] {
                                                                                               join.SetEnabled(true);
                                                                                           }});
}

}  // namespace atrium::scenes
