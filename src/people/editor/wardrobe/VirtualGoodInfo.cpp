/*
 * Keeps a label over a product in step with the user's inventory and turns a fingertip's touch
 * into an add or a removal. A touch goes through _toggleSelected to _toggle; the confirmation
 * calls UpdateInfo, which reads the inventory again and redraws through UpdateUiState. The rack
 * label also follows its good: a grab turns it off, a release or a return home brings it back, and
 * each redraw places it anew. The cover-flow label only needs a product uid from the list element
 * near it.
 */
#include "people/editor/wardrobe/VirtualGoodInfo.h"

#include "foundation/view/camera/CameraManager.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "people/editor/wardrobe/VirtualGoodPreview.h"
#include "platform/base/Json.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/BasicRig.h"

namespace atrium::editor {

using avatar_api::Inventory;

namespace {

constexpr double kPlaceDelaySeconds = 0.05;
constexpr float kAboveModel = 0.05f;
constexpr double kCallSeconds = 10;

// Nodes that a scene left unset are passed over. Members named Show hide this function inside the
// label classes, which therefore call it by its full name.
void Show(const Ref<scene::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void VirtualGoodInfoBase::ClearInfo() {
    _state = StateEnum::Buy;
}

void VirtualGoodInfoBase::UpdateInfo() {
    // The state is read from the inventory and not flipped from the last one, so the label also
    // comes right when something else changed the inventory.
    _contains = Inventory::Contains(_productUid);
    _state = _contains ? StateEnum::InInventory : StateEnum::Buy;
    UpdateUiState();
}

void VirtualGoodInfoBase::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag != toolkit::kFingertipTag) return;
    // A finger of the controller and the avatar's own finger come in together: one touch, however many fingers.
    std::erase_if(_touching, [](const Ref<physics::Collider>& each) { return !each || !each->IsEnabled(); });
    // Only a finger that finds the trigger empty toggles. Thumb in, index in, thumb out, index out
    // is one toggle; the next needs all fingers to have left.
    const bool first = _touching.empty();
    _touching.push_back(other);
    if (first) _toggleSelected();
}

void VirtualGoodInfoBase::OnTriggerExit(physics::Collider& other) {
    std::erase_if(_touching, [&](const Ref<physics::Collider>& each) { return !each || each.Get() == &other; });
}

void VirtualGoodInfoBase::_toggleSelected() {
    // One call at a time: a second touch would repeat the first on the state from before it.
    if (_productUid.empty() || _busy) return;
    // Asked at the moment of the touch, since the inventory may have changed after the label was
    // last drawn.
    _contains = Inventory::Contains(_productUid);
    Run(_toggle(_productUid, _contains));
}

// The uid is taken by value because _productUid can change while the call is waiting.
Task<> VirtualGoodInfoBase::_toggle(std::string uid, bool remove) {
    _busy = true;
    try {
        if (remove) {
            // The removal reports only a success; a refusal ends with nothing, so the wait gives up in time.
            const auto confirmed = std::make_shared<bool>(false);
            // The flag is shared with the callback because that can outlive the wait: an answer
            // after 12 s, when the 10 s are over, still writes to a live bool.
            Inventory::RemoveItem(uid, [confirmed] { *confirmed = true; });
            const double deadline = Time::Now() + kCallSeconds;
            co_await Until([confirmed, deadline] { return *confirmed || Time::Now() > deadline; });
            if (*confirmed) _confirmed();
        } else {
            co_await Inventory::AddItem(uid, {this, &VirtualGoodInfoBase::_confirmed});
        }
    } catch (const std::exception& error) {
        Log::Error("The inventory could not be changed: {}", error.what());
    }
    // Reached after a failure too, as the catch above ends the error here; otherwise the label
    // would ignore later touches.
    _busy = false;
}

void VirtualGoodInfoBase::_confirmed() {
    UpdateInfo();
}

void VirtualGoodInfo::OnCreate() {
    if (!_trigger) _trigger = Get<physics::Collider>();
    if (!_io) _io = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    ClearInfo();
    ClearInfo();
}

void VirtualGoodInfo::ClearInfo() {
    UpdateUiState();
    _infoPanelSb.clear();
    if (infoPanelText) infoPanelText->text = "";
}

void VirtualGoodInfo::OnEnable() {
    _attach();
    _placing = _place();
}

void VirtualGoodInfo::OnDisable() {
    _detach();
}

void VirtualGoodInfo::OnDestroy() {
    _detach();
    _virtualGoodBase = {};
}

void VirtualGoodInfo::Dispose() {
    _detach();
}

void VirtualGoodInfo::_attach() {
    if (_io) {
        // Runs again with each UpdateInfo that has a product, so the handlers are removed before
        // they are added.
        _io->OnGrabbed.Remove(this, &VirtualGoodInfo::_onGrabbed);
        _io->OnReleased.Remove(this, &VirtualGoodInfo::_onUngrabbed);
        _io->OnGrabbed.Add(this, &VirtualGoodInfo::_onGrabbed);
        _io->OnReleased.Add(this, &VirtualGoodInfo::_onUngrabbed);
    }
    if (_virtualGoodBase) return;
    _virtualGoodBase = GetNode().GetInParents<VirtualGoodBase>(scene::Search::All);
    if (!_virtualGoodBase) return;
    _virtualGoodBase->onInitialized.Add(this, &VirtualGoodInfo::UpdateInfo);
    _virtualGoodBase->onPositionReset.Add(this, &VirtualGoodInfo::_onPositionReset);
    // UpdateInfo calls _attach in turn; that inner call ends at the check above because the good
    // is already set.
    UpdateInfo();
    _composePanel();
}

void VirtualGoodInfo::_composePanel() {
    const std::shared_ptr<model::ShopProduct>& product = _virtualGoodBase->shopProduct;
    if (!product) return;
    // A product without a vendor or a good still gets its panel, with those parts left blank.
    const std::string vendor = product->vendor ? product->vendor->name : "";
    const std::string good = product->virtualGood ? ToJson(*product->virtualGood) : "";
    _infoPanelSb =
        fmt::format("<size=150%><b>{}</b></size>\n<size=120%>{}</size>\n<size=50%>by {}</size>\n<size=75%>{}</size>\n",
                    product->name, product->description, vendor, good);
    if (infoPanelText) infoPanelText->text = _infoPanelSb;
}

void VirtualGoodInfo::_detach() {
    if (_virtualGoodBase) {
        _virtualGoodBase->onInitialized.Remove(this, &VirtualGoodInfo::UpdateInfo);
        _virtualGoodBase->onPositionReset.Remove(this, &VirtualGoodInfo::_onPositionReset);
    }
    if (_io) {
        _io->OnGrabbed.Remove(this, &VirtualGoodInfo::_onGrabbed);
        _io->OnReleased.Remove(this, &VirtualGoodInfo::_onUngrabbed);
    }
}

void VirtualGoodInfo::UpdateInfo() {
    // Until its good has a product, the label has nothing to say; the good's initialised notice comes back here.
    if (!_virtualGoodBase || !_virtualGoodBase->shopProduct) return;
    // Must be set before the base class runs, which looks this uid up in the inventory.
    _productUid = _virtualGoodBase->shopProduct->uid;
    _attach();
    // A good is labelled as it is made, before its product arrives: the panel is written when the product is known.
    if (_infoPanelSb.empty()) _composePanel();
    VirtualGoodInfoBase::UpdateInfo();
}

void VirtualGoodInfo::Show() {
    ::atrium::editor::Show(infoPanel, true);
}

void VirtualGoodInfo::Hide() {
    ::atrium::editor::Show(infoPanel, false);
}

void VirtualGoodInfo::_onGrabbed(const toolkit::Interaction&) {
    _state = StateEnum::Off;
    // From here until the good is back at its place the label is placed without delay and turns to
    // the camera.
    _isUsed = true;
    UpdateUiState();
}

void VirtualGoodInfo::_onUngrabbed(const toolkit::Interaction&) {
    // _isUsed stays set: a good let go away from its rack keeps a label that faces the user.
    UpdateInfo();
}

void VirtualGoodInfo::_onPositionReset() {
    // Cleared before the update, whose redraw places the label and must already take the rack's
    // orientation.
    _isUsed = false;
    UpdateInfo();
}

void VirtualGoodInfo::UpdateUiState() {
    _placing = _place();
    const bool off = _state == StateEnum::Off;
    ::atrium::editor::Show(addLabel, _state == StateEnum::Buy);
    ::atrium::editor::Show(blockLabel, _state == StateEnum::Blocked);
    ::atrium::editor::Show(inLabel, _state == StateEnum::InInventory);
    if (lineRenderer) lineRenderer->SetEnabled(!off);
    // Off and Blocked take no touch: the trigger goes off with them, and _toggleSelected is not
    // reached.
    const bool touchable = _state == StateEnum::Buy || _state == StateEnum::InInventory;
    if (_trigger) _trigger->SetEnabled(touchable);
    // A trigger that is off sees no finger leave.
    if (!touchable) _touching.clear();
}

Task<> VirtualGoodInfo::_place() {
    // On the rack the label waits 0.05 s before it is placed; once the good has been picked up it
    // is placed at once.
    if (!_isUsed) co_await Seconds(kPlaceDelaySeconds);
    _placeNow();
}

void VirtualGoodInfo::_placeNow() {
    if (!_virtualGoodPreview) _virtualGoodPreview = GetNode().GetInParents<VirtualGoodPreview>(scene::Search::All);
    // Without a loaded model there is nothing to measure, and the label stays where it is until a
    // later redraw.
    if (!_virtualGoodBase || !_virtualGoodPreview || !_virtualGoodPreview->SpawnedAsset()) return;
    // The search covers the whole model while placing is repeated often, so its result is kept;
    // the loop below skips colliders that have gone since.
    if (!_collidersGathered) {
        _colliders = _virtualGoodPreview->SpawnedAsset()->GetAllInChildren<physics::Collider>(scene::Search::All);
        _collidersGathered = true;
    }
    // Starts as a point at the good itself, so a model without colliders still gets its label,
    // 0.05 m above that point.
    Bounds box{_virtualGoodBase->GetNode().Position(), {}};
    for (const Ref<physics::Collider>& collider : _colliders) {
        if (collider) box.Include(collider->WorldBounds());
    }
    scene::Node& label = GetNode();
    // Half the height leads from the centre to the top: a box centred at 1.0 m and 0.4 m tall puts
    // the label at 1.0 + 0.2 + 0.05 = 1.25 m.
    label.SetPosition({box.center.x, box.center.y + box.size.y * 0.5f + kAboveModel, box.center.z});
    if (_isUsed) {
        label.SetRotation(Quat(1, 0, 0, 0));
        if (const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera()) {
            const Vec3 eye = camera->GetNode().Position();
            // The target takes the label's own height, so the label turns about the vertical axis
            // only and stays upright however high the camera is.
            label.LookAt({eye.x, label.Position().y, eye.z}, kUp);
        }
    } else {
        // Only the good's turn about the vertical is taken over; a tilted good does not tilt its
        // label.
        label.SetRotation(Euler(0, ToEuler(_virtualGoodBase->GetNode().Rotation()).y, 0));
    }
    if (lineRenderer) lineRenderer->points = {label.Position(), box.center};
}

void VirtualGoodInfoCoverflow::OnCreate() {
    _state = StateEnum::Buy;
}

void VirtualGoodInfoCoverflow::OnEnable() {
    _findProduct();
}

void VirtualGoodInfoCoverflow::OnStart() {
    _findProduct();
}

// Called on enabling and again on start, because the element may not know its product the first
// time. An empty uid changes nothing and leaves the next call to try again; once one is found,
// further calls return at once.
void VirtualGoodInfoCoverflow::_findProduct() {
    if (!_productUid.empty()) return;
    if (!_element) _element = GetNode().GetInParents<IProductElement>(scene::Search::All);
    // The element may also sit beside the label, so the search goes on below the label's parent.
    if (!_element && GetNode().Parent())
        _element = GetNode().Parent()->GetInChildren<IProductElement>(scene::Search::All);
    if (!_element) return;
    _productUid = _element->ProductUid();
    if (!_productUid.empty()) UpdateInfo();
}

void VirtualGoodInfoCoverflow::UpdateUiState() {
    ::atrium::editor::Show(addLabel, _state == StateEnum::Buy);
    ::atrium::editor::Show(blockLabel, _state == StateEnum::Blocked);
    ::atrium::editor::Show(inLabel, _state == StateEnum::InInventory);
}

}  // namespace atrium::editor
