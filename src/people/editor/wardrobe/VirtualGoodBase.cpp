/*
 * Lays a good out at its start pose, has the preview load its model and lets the user carry it
 * about. Init settles the variant and package, takes the start pose and only then tells its
 * listeners and attaches the grab handlers. A grab stops a pending or running return; letting go
 * starts the 60 s timer whose end flies the good home in 3 s. The start pose is shared by all of
 * these steps, so it must be taken again after each deliberate move of the good.
 */
#include "people/editor/wardrobe/VirtualGoodBase.h"

#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/wardrobe/VirtualGoodPreview.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::editor {

using avatar_api::VirtualGoods;

namespace {
constexpr std::string_view kAutoReset = "AutoReset";
}

Ref<scene::Node> VirtualGoodBase::SpawnedModel() const {
    return _preview ? _preview->SpawnedAsset() : Ref<scene::Node>();
}

void VirtualGoodBase::Init(const model::ShopProduct& product, Vec3 position, Quat rotation) {
    // The pose comes in world space, but the task below takes one local to the parent; a good
    // without a parent keeps it as it is.
    const Ref<scene::Node> parent = GetNode().Parent();
    const Vec3 local = parent ? parent->PointToLocal(position) : position;
    const Quat turn = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
    _made = Init(std::make_shared<model::ShopProduct>(product), local, turn, AlignEnum::Center);
}

bool VirtualGoodBase::IsGrabbed() const {
    return _interactable && _interactable->IsGrabbed();
}

Task<> VirtualGoodBase::Init(std::shared_ptr<model::ShopProduct> productData, Vec3 spawnPosition, Quat spawnRotation,
                             AlignEnum alignment) {
    if (!productData) co_return;
    shopProduct = productData;
    if (!_interactable) _interactable = Get<toolkit::Interactable>();
    if (!_preview) _preview = Get<VirtualGoodPreview>();
    GetNode().SetLocalPose({spawnPosition, spawnRotation});
    // Taken before the load so that a reset during it already has a place to go, and once more
    // when the preview is done.
    _takeStartPose();
    _alignment = alignment;
    virtualGood = productData->virtualGood;
    if (!virtualGood) co_return;
    if (!virtualGood->package || virtualGood->package->uid.empty())
        virtualGood->package = VirtualGoods::ParseProductPackage(*virtualGood);
    if (!virtualGood->variant || virtualGood->variant->uid.empty())
        virtualGood->variant = VirtualGoods::ParseProductVariant(*virtualGood);
    _productVariant = VirtualGoods::GetFinalProductVariant(*virtualGood);
    _modelPackage = virtualGood->package;
    // With neither a variant nor a package there is nothing to show: listeners get no initialised
    // notice and no grab handlers are attached.
    if (!_productVariant && !_modelPackage) co_return;
    if (_preview) {
        co_await _preview->Init(_modelPackage, _productVariant, spawnPosition, spawnRotation, alignment);
        _preview->SetAlignment(alignment);
    }
    _takeStartPose();
    onPositionSet();
    onInitialized();
    if (_interactable) {
        // Init may run again on the same good; removing first keeps it at one handler for each
        // event.
        _interactable->OnGrabbed.Remove(this, &VirtualGoodBase::_onGrabbed);
        _interactable->OnReleased.Remove(this, &VirtualGoodBase::_onUngrabbed);
        _interactable->OnGrabbed.Add(this, &VirtualGoodBase::_onGrabbed);
        _interactable->OnReleased.Add(this, &VirtualGoodBase::_onUngrabbed);
    }
}

void VirtualGoodBase::_takeStartPose() {
    // Kept in world space, so it does not follow a parent that moves afterwards.
    _startPosition = GetNode().Position();
    _startRotation = GetNode().Rotation();
}

void VirtualGoodBase::SetTransform(Vec3 localPosition, Quat localRotation, AlignEnum alignment) {
    _alignment = alignment;
    GetNode().SetLocalPose({localPosition, localRotation});
    _takeStartPose();
    onPositionSet();
}

void VirtualGoodBase::ResetTransform(bool instant) {
    scene::Node& node = GetNode();
    if (instant) {
        // A flight still running would pull the good away from the pose set next.
        scene::KillTweens(node);
        node.SetWorldPose({_startPosition, _startRotation});
        onPositionReset();
        return;
    }
    // Both flights last equally long, so the end of this one stands for the whole return.
    scene::TweenPosition(node, _startPosition, kReturnSeconds).OnEnd({this, [this] { onPositionReset(); }});
    scene::TweenRotation(node, _startRotation, kReturnSeconds);
}

void VirtualGoodBase::_scheduleAutoReset() {
    // Each release starts the 60 s anew instead of adding a second timer.
    _cancelAutoReset();
    CallAfter(kAutoReset, kAutoResetSeconds, [this] { ResetTransform(false); });
}

void VirtualGoodBase::_cancelAutoReset() {
    CancelCalls(kAutoReset);
}

void VirtualGoodBase::Show() {
    GetNode().SetActive(true);
    // Hide dropped the timer, so a good that comes back away from its place needs a new one: 0.6 m
    // off starts it, 0.4 m off is left alone.
    if (glm::distance(GetNode().Position(), _startPosition) > kAwayMetres && _interactable && !IsGrabbed())
        _scheduleAutoReset();
}

void VirtualGoodBase::Hide() {
    _cancelAutoReset();
    GetNode().SetActive(false);
}

void VirtualGoodBase::_onGrabbed(const toolkit::Interaction&) {
    _cancelAutoReset();
    // The timer may have run out already, and a flight under way would drag the good out of the
    // hand.
    scene::KillTweens(GetNode());
    // Avatars look at a good while somebody holds it.
    if (!Get<avatar::GazeTarget>()) GetNode().Add<avatar::GazeTarget>();
}

void VirtualGoodBase::_onUngrabbed(const toolkit::Interaction&) {
    _scheduleAutoReset();
    if (const Ref<avatar::GazeTarget> gaze = Get<avatar::GazeTarget>()) gaze->DestroyNow();
}

void VirtualGoodBase::Dispose() {
    virtualGood = nullptr;
    _productVariant = nullptr;
    _modelPackage = nullptr;
}

void VirtualGoodBase::OnDestroy() {
    _cancelAutoReset();
    if (_interactable) {
        _interactable->OnGrabbed.Remove(this, &VirtualGoodBase::_onGrabbed);
        _interactable->OnReleased.Remove(this, &VirtualGoodBase::_onUngrabbed);
    }
}

void VirtualGoodBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(_startPosition, _startRotation);
}

}  // namespace atrium::editor
