/*
 * Lets the user dress the mirror avatar by hand and take items off it again, using trigger volumes
 * around the head and chest. Drop and touch zones trace an entering collider up to its good and
 * apply that good's style, either on release or at once. Pull zones work the other way: they count
 * a hand's colliders, listen for its grip while it is inside, and put the worn item into that
 * hand. A separate component on a garment blends its hanging shape by the distance from its rest
 * position. AddTryOnZones builds the volumes and gives each head zone the category it handles.
 */
#include "people/editor/zones/TryOnZones.h"

#include "foundation/core/util/NumberUtil.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/tools/BaseInteractable.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::editor {

using core::MappingUtil;
using core::NumberUtil;
using interaction::ControllerManager;
using toolkit::Side;

namespace {

// Leaves out the square root, which does not change which of two distances is smaller. Compare the
// result with other squared distances, not with lengths.
float DistanceSquared(Vec3 a, Vec3 b) {
    return Dot(a - b, a - b);
}

/// The good that a collider belongs to: its interactable, which carries a good with a variant.
Ref<toolkit::Interactable> GoodOf(const physics::Collider& collider, bool needsBase) {
    // Searches upwards, as a good may have several colliders on child nodes. The result is empty
    // if there is no interactable, no good with a variant above it, or, when needsBase is set, no
    // BaseInteractable on the interactable's own node.
    const Ref<toolkit::Interactable> interactable =
        collider.GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    if (!interactable) return {};
    const Ref<ITryOnGood> good = TryOnGoodOf(interactable->GetNode());
    if (!good) return {};
    if (needsBase && !interactable->GetNode().Get<BaseInteractable>()) return {};
    return interactable;
}

std::shared_ptr<model::StyleObject> VariantOf(const Ref<toolkit::Interactable>& interactable) {
    // An empty interactable gives a null variant, so callers can pass on GoodOf's result and test
    // just once.
    const Ref<ITryOnGood> good = interactable ? TryOnGoodOf(interactable->GetNode()) : nullptr;
    return good ? good->ProductVariant() : nullptr;
}

/// Puts the good on the mirror avatar and tells its manager.
void Wear(scene::Node& goodNode, bool setModelPath) {
    // TryOnGoodOf returns a good only if it has a variant, so variant needs no null test below;
    // the package does get one before its file is read.
    const Ref<ITryOnGood> good = TryOnGoodOf(goodNode);
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!good || !styles) return;
    const std::shared_ptr<model::ModelPackage> package = good->ModelPackage();
    const std::shared_ptr<model::StyleObject> variant = good->ProductVariant();
    // The path is written into the good's shared variant before ApplyStyle receives it. Head drop
    // zones ask for this, the body zone does not.
    if (setModelPath && package) variant->modelPath = package->file;
    styles->ApplyStyle(package, variant);
    // The manager is chosen by the good's kind, not by which one is active, so a store good is
    // reported to a store manager even when the user stands elsewhere.
    if (const Ref<ITryOnManager> manager = FindTryOnManager(good->IsStoreItem())) manager->ApplyProduct(goodNode);
}

}  // namespace

// Full weight at the rest position, falling evenly to none at kReach: half of kReach gives 50.
// Beyond kReach the remapped value turns negative, and the clamp holds it at 0.
float HangingWeight(float distance) {
    return NumberUtil::Clamp(MappingUtil::Remap(distance, 0, ClothBlendshapeDistanceModifier::kReach, 100, 0), 0.f,
                             100.f);
}

// The hands.

void AvatarSnapZoneBase::_parseCollider(physics::Collider& other, bool enter) {
    // One hand can bring several colliders, so each side keeps a set of those inside. If two enter
    // and one leaves, the hand still counts as inside; _onHandEnter runs for the first and
    // _onHandExit for the last.
    const ControllerManager::HandEnum hand = ControllerManager::GetHand(other.GetNode());
    if (hand == ControllerManager::HandEnum::None) return;
    const Side side = hand == ControllerManager::HandEnum::Left ? Side::Left : Side::Right;
    const Ref<toolkit::ControllerButtons> events = toolkit::Rig::OnHand<toolkit::ControllerButtons>(side);
    // Without the hand's buttons the set stays untouched as well, so it does not record a hand
    // whose enter call never ran.
    if (!events) return;
    std::set<Ref<physics::Collider>>& inside = side == Side::Left ? _leftColliders : _rightColliders;
    const Ref<physics::Collider> collider = other;
    if (enter) {
        // A repeated enter of the same collider inserts nothing and therefore cannot trigger a
        // second subscription.
        if (inside.insert(collider).second && inside.size() == 1) _onHandEnter(*events);
    } else if (inside.erase(collider) > 0 && inside.empty()) {
        _onHandExit(*events);
    }
}

// Forgets the hands without calling _onHandExit, so a subclass that subscribed on enter must undo
// that itself when disabled.
void AvatarSnapZoneBase::OnDisable() {
    _leftColliders.clear();
    _rightColliders.clear();
}

// Shared by the pull zones, so that each can see which others the same hand is in. Zones enter and
// leave the sets along with their grip subscriptions, and the two must stay in step.
std::map<Ref<toolkit::ControllerButtons>, std::set<Ref<SnapPullZoneAvatarHead>>>&
SnapPullZoneAvatarHead::_activeZones() {
    return Slot<std::map<Ref<toolkit::ControllerButtons>, std::set<Ref<SnapPullZoneAvatarHead>>>>();
}

void SnapPullZoneAvatarHead::_onHandEnter(toolkit::ControllerButtons& hand) {
    _activeZones()[&hand].insert(this);
    hand.Subscribe(toolkit::ButtonAlias::GripPress, toolkit::Edge::Press,
                   {this, &SnapPullZoneAvatarHead::OnGripClicked});
}

void SnapPullZoneAvatarHead::_onHandExit(toolkit::ControllerButtons& hand) {
    // An emptied set stays in the map; _isClosestZone treats it like a missing one.
    _activeZones()[&hand].erase(this);
    hand.Unsubscribe(toolkit::ButtonAlias::GripPress, toolkit::Edge::Press,
                     {this, &SnapPullZoneAvatarHead::OnGripClicked});
}

void SnapPullZoneAvatarHead::OnDisable() {
    AvatarSnapZoneBase::OnDisable();
    // The base class has just dropped its collider sets without exit calls, so the zone removes
    // itself here from every hand. It unsubscribes where it was really listed and the hand still
    // exists.
    for (auto& [hand, zones] : _activeZones()) {
        if (zones.erase(this) > 0 && hand)
            hand->Unsubscribe(toolkit::ButtonAlias::GripPress, toolkit::Edge::Press,
                              {this, &SnapPullZoneAvatarHead::OnGripClicked});
    }
}

// True if no other zone holding this hand is strictly nearer. With this zone 0.2 away and another
// 0.3, it compares 0.04 with 0.09 and stays the closest. An unknown hand, or one in fewer than two
// zones, needs no comparison; on an exact tie neither zone gives way.
bool SnapPullZoneAvatarHead::_isClosestZone(const Ref<toolkit::ControllerButtons>& hand, Vec3 controller) const {
    if (!hand) return true;
    const auto found = _activeZones().find(hand);
    if (found == _activeZones().end() || found->second.size() < 2) return true;
    const float own = DistanceSquared(GetNode().Position(), controller);
    for (const Ref<SnapPullZoneAvatarHead>& zone : found->second) {
        if (zone && zone.Get() != this && DistanceSquared(zone->GetNode().Position(), controller) < own) return false;
    }
    return true;
}

void SnapPullZoneAvatarHead::OnGripClicked(const toolkit::ButtonChange& change) {
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    // Items can be pulled off only while some manager is active, that is, while the user is in its
    // zone.
    if (!ActiveTryOnManager() || !styles) return;
    const Ref<scene::Node> controller = toolkit::Rig::Hand(change.side);
    if (!controller) return;
    // Every zone the hand is in hears the same press, so the farther ones drop out here. Otherwise
    // one grip could pull off two items.
    if (!_isClosestZone(toolkit::Rig::OnHand<toolkit::ControllerButtons>(change.side), controller->Position())) return;
    switch (styleObjectCategory) {
        case model::StyleObjectCategory::EyeWear: _generateItem(styles->GetCurrentEyewear(), change.side); break;
        case model::StyleObjectCategory::HeadWear: _generateItem(styles->GetCurrentHeadwear(), change.side); break;
        case model::StyleObjectCategory::Haircut: _generateItem(styles->GetCurrentHaircut(), change.side); break;
        default: break;
    }
    // Must follow the switch, which reads the worn style before it is reset. It also runs when
    // nothing was worn and _generateItem returned early.
    styles->StyleButtonResetClicked(styleObjectCategory);
}

void SnapPullZoneAvatarHead::_generateItem(const std::shared_ptr<model::StyleObject>& style, Side side) {
    // Nothing of this category is worn, so there is nothing to hand over.
    if (!style) return;
    const Ref<scene::Node> controller = toolkit::Rig::Hand(side);
    // The good may hang in any room that is in use: the wardrobe's, the store's or one of a room's racks.
    Ref<scene::Node> good;
    // Asks each active manager in turn, since the first active one may not be the one whose room
    // holds this good.
    for (const Ref<ITryOnManager>& manager : scene::FindAll<ITryOnManager>(scene::Search::All)) {
        if (manager->IsActive()) good = manager->GetSpawnedAsset(*style);
        if (good) break;
    }
    // No active manager has a good for this style, so a new one is made from the template. Without
    // a template the pull ends here.
    if (!good) {
        Log::Error("Did not find matching asset: {0} | {1}", EnumName(style->category), style->uid);
        const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
        if (!styles->prefabVirtualGoodBase) return;
        scene::Node& made = scene::Instantiate(styles->prefabVirtualGoodBase);
        if (const Ref<ITryOnGood> fresh = made.GetInChildren<ITryOnGood>(scene::Search::All)) {
            // Init expects a shop product, so a minimal one is wrapped round the style: uid,
            // variant and category, with the rest left at its defaults.
            model::ShopProduct product;
            product.virtualGood = std::make_shared<model::VirtualGood>();
            product.virtualGood->uid = style->uid;
            product.virtualGood->variant = style;
            product.virtualGood->category = std::string(EnumName(style->category));
            fresh->Init(product, controller->Position(), controller->Rotation());
        }
        // Where the good of that manager's room belongs.
        if (const Ref<ITryOnManager> owner = FindTryOnManager(false) ? FindTryOnManager(false) : FindTryOnManager(true))
            made.SetParent(owner.As<scene::Component>()->GetNode().Root(), scene::Keep::World);
        // From here on a new good and one found in a room are treated alike.
        good = made;
    }
    good->SetActive(true);
    // This pose remains if the good has no Interactable or the hand no Grabber; otherwise the pose
    // set below replaces it.
    good->SetWorldPose(controller->WorldPose());
    isLeft = side == Side::Left;
    const Ref<toolkit::Interactable> interactable = good->Get<toolkit::Interactable>();
    if (!interactable) return;
    const Ref<toolkit::Grabber> grabber = toolkit::Rig::OnHand<toolkit::Grabber>(side);
    const Ref<toolkit::Toucher> toucher = toolkit::Rig::OnHand<toolkit::Toucher>(side);
    if (!grabber) return;
    // In the hand as the zone is turned.
    good->SetWorldPose({grabber->GetNode().Position(), GetNode().Rotation()});
    // Set before the grab, because the good may have been left ungrabbable.
    interactable->isGrabbable = true;
    // The toucher is optional, unlike the grabber. When present it drops its current touch and
    // takes the good first, so that touch and grab refer to the same object.
    if (toucher) {
        toucher->ForceStopTouching();
        toucher->ForceTouch(*good);
    }
    grabber->AttemptGrab(*good);
}

// The drop zones.

void SnapDropZoneAvatarHead::OnTriggerEnter(physics::Collider& other) {
    const Ref<toolkit::Interactable> good = GoodOf(other, true);
    const std::shared_ptr<model::StyleObject> variant = VariantOf(good);
    // A null variant covers every way GoodOf can fail. The category test lets the hat and haircut
    // zones overlap without taking each other's goods.
    if (!variant || variant->category != styleObjectCategory) return;
    // Each matching collider is counted, but just the first one subscribes. A good with three
    // colliders is thus worn once on release, not three times.
    if (!_overlappingColliders.insert(Ref<physics::Collider>(other)).second || _overlappingColliders.size() > 1) return;
    _interactableObject = good;
    good->OnReleased.Add(this, &SnapDropZoneAvatarHead::OnInteractableObjectUngrabbed);
}

void SnapDropZoneAvatarHead::OnTriggerExit(physics::Collider& other) {
    // Colliders that were never counted, such as hands or goods of another category, end here.
    if (_overlappingColliders.erase(Ref<physics::Collider>(other)) == 0) return;
    // The good is dropped when its last counted collider has left, so a release outside the zone
    // does nothing.
    if (_overlappingColliders.empty() && _interactableObject) _forget();
}

void SnapDropZoneAvatarHead::OnInteractableObjectUngrabbed(const toolkit::Interaction&) {
    if (_interactableObject) Wear(_interactableObject->GetNode(), true);
    _forget();
    // The colliders may still be inside after the release. With the set empty their later exits
    // are ignored, and the next enter counts as a first one.
    _overlappingColliders.clear();
}

void SnapDropZoneAvatarHead::_forget() {
    if (_interactableObject)
        _interactableObject->OnReleased.Remove(this, &SnapDropZoneAvatarHead::OnInteractableObjectUngrabbed);
    _interactableObject = {};
}

// Removes the release handler too, so a disabled zone does not dress the avatar when the good is
// let go.
void SnapDropZoneAvatarHead::OnDisable() {
    _forget();
    _overlappingColliders.clear();
}

void TouchZoneAvatarHead::OnTriggerEnter(physics::Collider& other) {
    const Ref<toolkit::Interactable> good = GoodOf(other, true);
    const std::shared_ptr<model::StyleObject> variant = VariantOf(good);
    if (!variant || variant->category != styleObjectCategory) return;
    _interactableObject = good;
    // Applied on touch, without waiting for a release, and without telling a manager as Wear does.
    // GoodOf has already found a good on this node, so the result of TryOnGoodOf can be used
    // directly.
    if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance())
        styles->ApplyStyle(TryOnGoodOf(good->GetNode())->ModelPackage(), variant);
    _objectIsInCollider = true;
}

// Clears the flag alone and keeps the last good; the style stays on the avatar after the good
// moves away.
void TouchZoneAvatarHead::OnTriggerExit(physics::Collider& other) {
    if (_objectIsInCollider && _interactableObject && GoodOf(other, true) == _interactableObject)
        _objectIsInCollider = false;
}

void SnapDropZoneAvatarBody::OnTriggerEnter(physics::Collider& other) {
    // Takes a good of any category and does not ask for a BaseInteractable, unlike the head zones.
    const Ref<toolkit::Interactable> good = GoodOf(other, false);
    if (!good) return;
    // The newest good replaces the earlier one, whose handler goes first. This also covers a
    // second collider of the same good, which would otherwise be subscribed twice.
    if (_interactableObject && _objectIsInCollider)
        _interactableObject->OnReleased.Remove(this, &SnapDropZoneAvatarBody::OnInteractableObjectUngrabbed);
    _interactableObject = good;
    _objectIsInCollider = true;
    good->OnReleased.Add(this, &SnapDropZoneAvatarBody::OnInteractableObjectUngrabbed);
}

void SnapDropZoneAvatarBody::OnTriggerExit(physics::Collider& other) {
    // No colliders are counted here: the first one of the tracked good to leave ends the tracking.
    // Those of other goods are ignored.
    if (!_objectIsInCollider || !_interactableObject || GoodOf(other, false) != _interactableObject) return;
    _objectIsInCollider = false;
    _interactableObject->OnReleased.Remove(this, &SnapDropZoneAvatarBody::OnInteractableObjectUngrabbed);
}

void SnapDropZoneAvatarBody::OnInteractableObjectUngrabbed(const toolkit::Interaction&) {
    // The local copy keeps hold of the good while the zone's state is cleared, so the zone is
    // already free for the next good when Wear runs.
    const Ref<toolkit::Interactable> good = _interactableObject;
    _objectIsInCollider = false;
    _interactableObject = {};
    if (!good) return;
    good->OnReleased.Remove(this, &SnapDropZoneAvatarBody::OnInteractableObjectUngrabbed);
    Wear(good->GetNode(), false);
}

// The garment on its rack.

void ClothBlendshapeDistanceModifier::OnCreate() {
    _interactable = Get<toolkit::Interactable>();
    _good = GetNode().GetInParents<ITryOnGood>(scene::Search::All);
    WatchMoves();
}

void ClothBlendshapeDistanceModifier::OnEnable() {
    if (_good) {
        // Being placed records a new rest position, whereas a reset or a finished model only
        // refits the collider. Each handler added here has its counterpart in OnDisable.
        _good->onPositionSet.Add(this, &ClothBlendshapeDistanceModifier::_onPositionUpdated);
        _good->onPositionReset.Add(this, &ClothBlendshapeDistanceModifier::_setBounds);
        _good->onInitialized.Add(this, &ClothBlendshapeDistanceModifier::_setBounds);
    }
    if (_interactable) _interactable->OnReleased.Add(this, &ClothBlendshapeDistanceModifier::_released);
}

void ClothBlendshapeDistanceModifier::OnDisable() {
    if (_good) {
        _good->onPositionSet.Remove(this, &ClothBlendshapeDistanceModifier::_onPositionUpdated);
        _good->onPositionReset.Remove(this, &ClothBlendshapeDistanceModifier::_setBounds);
        _good->onInitialized.Remove(this, &ClothBlendshapeDistanceModifier::_setBounds);
    }
    if (_interactable) _interactable->OnReleased.Remove(this, &ClothBlendshapeDistanceModifier::_released);
}

// Has three outcomes. Without a variant it returns false but stays enabled, so a later event can
// try again; a cloth variant marks the component and returns true; any other category switches the
// component off, unless it was marked as cloth before.
bool ClothBlendshapeDistanceModifier::_checkCloth() {
    const std::shared_ptr<model::StyleObject> variant = _good ? _good->ProductVariant() : nullptr;
    if (!variant) return false;
    // The assignment is intended: it sets the flag and returns true in one step.
    if (variant->category == model::StyleObjectCategory::Cloth) return _isCloth = true;
    if (!_isCloth) SetEnabled(false);
    return false;
}

void ClothBlendshapeDistanceModifier::_onPositionUpdated() {
    const Ref<scene::Node> model = _good ? _good->SpawnedModel() : nullptr;
    if (!model || !_checkCloth()) return;
    // The rest position from which OnUpdate measures, so it must be taken while the good is at its
    // place.
    _startPosition = GetNode().Position();
    // Placed counts as moved: the next frame hangs it at its rest.
    _moved = true;
    // Looked up once and kept. The search starts at the spawned model, while _setBounds falls back
    // to this component's own node if nothing has been found yet.
    if (_skinnedMeshRenderers.empty())
        _skinnedMeshRenderers = model->GetAllInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All);
    if (!_collider) _collider = model->GetInChildren<physics::BoxCollider>(scene::Search::All);
    _setBounds();
}

void ClothBlendshapeDistanceModifier::_setBounds() {
    if (!_checkCloth()) return;
    if (_skinnedMeshRenderers.empty())
        _skinnedMeshRenderers = GetNode().GetAllInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All);
    if (!_collider) _collider = GetNode().GetInChildren<physics::BoxCollider>(scene::Search::All);
    // The collider is fitted to the third renderer, so a model with fewer than three keeps its
    // collider as it is.
    if (_skinnedMeshRenderers.size() < 3 || !_skinnedMeshRenderers[2] || !_collider) return;
    graphics::Mesh baked;
    // Baking gives the mesh as currently deformed, so the box follows the hanging shape and not
    // the undeformed garment.
    _skinnedMeshRenderers[2]->BakeMesh(baked);
    if (baked.positions.empty()) return;
    const Bounds bounds = baked.GetBounds();
    // Extents are half sizes: 0.2 along an axis gives a box 0.4 wide.
    _collider->SetSize(bounds.Extents() * 2.f);
    _collider->SetCenter(bounds.center);
    _positionUpdate = false;
}

void ClothBlendshapeDistanceModifier::OnUpdate() {
    // Does its work only after a move of a confirmed garment, so a resting one costs two tests a
    // frame.
    if (!_isCloth || !_moved) return;
    _moved = false;
    _positionUpdate = true;
    _distance = Distance(_startPosition, GetNode().Position());
    // The unclamped value is kept in the member, and it goes below 0 beyond kReach. The weight
    // sent to the meshes is clamped to 0 to 100, as in HangingWeight.
    _distanceRemaped = MappingUtil::Remap(_distance, 0, kReach, 100, 0);
    const float weight = NumberUtil::Clamp(_distanceRemaped, 0.f, 100.f);
    for (const Ref<graphics::SkinnedMeshRenderer>& mesh : _skinnedMeshRenderers) {
        // kHangingShape is an index, so the mesh must have more shapes than that number. Parts
        // without the shape are skipped.
        if (mesh && mesh->mesh && int(mesh->mesh->blendShapes.size()) > kHangingShape)
            mesh->SetBlendShapeWeight(kHangingShape, weight);
    }
}

}  // namespace atrium::editor

namespace atrium::editor {

namespace {

// Makes a child node with a trigger sphere and a kinematic body, so that it detects overlaps
// without pushing anything or falling. The zone is returned so that the caller can set its
// category at once.
template <class Zone>
Zone& AddZone(scene::Node& parent, std::string name, Vec3 at, float radius) {
    scene::Node& node = parent.AddChild(std::move(name), at);
    physics::AddSphereCollider(node, radius).SetTrigger();
    physics::AddKinematicBody(node);
    return node.Add<Zone>();
}

}  // namespace

void AddTryOnZones(scene::Node& head, scene::Node& chest) {
    using enum model::StyleObjectCategory;
    // Positions are relative to the head. The hat and haircut spheres overlap widely, with centres
    // about 0.08 apart against radii of 0.16 and 0.14, and the category keeps their goods apart.
    AddZone<SnapDropZoneAvatarHead>(head, "HatDropZone", {0, 0.16f, 0}, 0.16f).styleObjectCategory = HeadWear;
    AddZone<SnapDropZoneAvatarHead>(head, "HaircutDropZone", {0, 0.1f, -0.05f}, 0.14f).styleObjectCategory = Haircut;
    AddZone<TouchZoneAvatarHead>(head, "ShadesTouchZone", {0, 0.09f, 0.1f}, 0.05f).styleObjectCategory = EyeWear;
    // The hat and haircut pull spheres also overlap: their centres are about 0.156 apart and the
    // radii add up to 0.18. A hand there is in both, which is the case _isClosestZone settles.
    AddZone<SnapPullZoneAvatarHead>(head, "HatPullZone", {0, 0.2f, 0}, 0.1f).styleObjectCategory = HeadWear;
    AddZone<SnapPullZoneAvatarHead>(head, "HaircutPullZone", {0, 0.08f, -0.1f}, 0.08f).styleObjectCategory = Haircut;
    AddZone<SnapPullZoneAvatarHead>(head, "ShadesPullZone", {0, 0.09f, 0.11f}, 0.05f).styleObjectCategory = EyeWear;
    // A box rather than a sphere, hung from the chest. It is built by hand because AddZone makes
    // spheres, and it gets no category because the body zone accepts every good.
    scene::Node& body = chest.AddChild("BodyDropZone", {0, -0.1f, 0});
    physics::AddBoxCollider(body, {0.5f, 0.6f, 0.35f}).SetTrigger();
    physics::AddKinematicBody(body);
    body.Add<SnapDropZoneAvatarBody>();
}

}  // namespace atrium::editor
