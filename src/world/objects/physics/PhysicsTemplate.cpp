#include "world/objects/physics/PhysicsTemplate.h"

#include "foundation/core/transform/TransformChangeHandler.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/collision/PreCollisionCheck.h"
#include "world/objects/components/MenuReach.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/sync/PhysicSync.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::objects {

namespace {

constexpr float kBallRadius = 0.11f;

}  // namespace

void BuiltInModel::OnStart() {
    if (const Ref<PhysicObject> object = Get<PhysicObject>(); object && model) {
        object->SetObjectAsRoot(*model);
        object->CheckNameForPhysicPreset();
    }
    // A user rescales it with a second hand: what stands on it, or what it stands on, hears before and after.
    if (const Ref<toolkit::TwoHandScale> scale = Get<toolkit::TwoHandScale>()) {
        scale->OnScaleStarted.Add(this, [this] { _scaleChanging(); });
        scale->OnScaleEnded.Add(this, [this] { _scaleChanged(); });
    }
    _isInstantiated = true;
    _instantiated();
}

PhysicObject& AddPhysicsBody(scene::Node& node) {
    auto& view = node.Add<relay::View>();
    // The owner decides who gets it next.
    view.ownership = relay::Ownership::Request;
    node.Add<physics::Body>().SetKinematic(true);
    node.Add<SmoothSync>();
    node.Add<PhysicSync>();
    auto& thing = node.Add<toolkit::Interactable>();
    thing.hold = node.Add<toolkit::JointHold>();
    node.Add<toolkit::VelocityMeter>().SetEnabled(false);
    return node.Add<PhysicObject>();
}

void BuildPhysicsObject(scene::Node& root) {
    auto& scale = root.Add<toolkit::TwoHandScale>();
    scale.lowerLimit = 0.25f;
    root.Add<core::TransformChangeHandler>().scaleEvents = true;
    root.Add<interaction::SnapOnSpawn>();
    root.Add<PreCollisionCheck>();
    // The menu stays upright above the object however it rolls or lies, and turns to whoever looks at it: its
    // pivot at the object's origin turns about the world's vertical alone.
    scene::Node& pivot = root.AddChild("MenuPivot");
    auto& facing = pivot.Add<view::LookAtCamera>();
    facing.X = facing.Z = false;
    // A still object's button stays where it is while the head sways; it turns once the user has walked on.
    facing.minTurn = 3;
    // Menus face -z.
    facing.Flip = true;
    // Small and low, its toggles side by side: a table of things wears a row of them, not a tower.
    widgets::MenuView& menu = widgets::AddMenu(pivot, "Menu", {0, 0.24f, 0}, 0.06f, 2);
    // The toggle is always in sight: its owner's is bright, the others' greyed out.
    menu.showItemsOnStart = true;
    widgets::MenuButtonToggle& toggle =
        widgets::AddMenuToggle(menu, "Physics", {.icon = "rocket", .caption = "Physics"});
    PhysicObject& object = AddPhysicsBody(root);
    object.physicsButton = toggle.Get<interaction::Button>();
    auto& thing = *root.Get<toolkit::Interactable>();
    thing.secondGrip = scale;
    // The menu neither pushes nor weighs, and a finger on it does not take the object.
    for (const Ref<physics::Collider>& collider : pivot.GetAllInChildren<physics::Collider>(scene::Search::All)) {
        collider->SetTrigger();
        thing.ignoredColliders.push_back(collider);
    }
    root.Add<MenuReach>();
}

scene::Node& AddBuiltInModel(scene::Node& root, std::string name) {
    scene::Node& model = root.AddChild(std::move(name));
    root.Add<BuiltInModel>().model = model;
    // The model comes first among the children, before the menu: whoever looks for the object's look or its
    // colliders finds the model's.
    model.SetSiblingIndex(0);
    return model;
}

void BuildPhysicsBall(scene::Node& root) {
    BuildPhysicsObject(root);
    scene::Node& model = AddBuiltInModel(root, "Ball_PHYS01");
    namespace theme = graphics::theme;
    theme::AddShape(model, "Look", graphics::shapes::Sphere(kBallRadius), theme::Glossy(theme::kAmber));
    physics::AddSphereCollider(model, kBallRadius);
}

}  // namespace atrium::objects
