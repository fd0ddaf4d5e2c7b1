/*
 * Attaches an object to a parent and detaches it again, keeping the scene tree, the parent fields
 * and the transform sync in step. `AddParent` and `RemoveParent` build an order, which `_execute`
 * applies here, sends through the transport, or both. Orders from other clients and from saved
 * spawns come to the same `ParseParenting`, which drops those meant for other objects, waits where
 * the parent may still be missing, and ends in `_attach` or `_detach`. Orders are received only
 * while the object is enabled and has a view.
 */
#include "world/room/parenting/VRParentContainer.h"

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/room/Connection.h"
#include "world/room/parenting/ParentSearch.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/ITransformSync.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::room {

using scene::Node;

namespace {

constexpr double kRestorePollSeconds = 0.5, kReadyPollSeconds = 0.05;

/// The parent may be among the tools that are still to come.
bool IsRestoringAlone() {
    // All three must hold: once a second player is present or loading has ended, waiting orders go
    // on.
    return relay::Client::Current().IsMaster() && Connection::ActivePlayerCount() == 1 &&
           session::RestoreState::Current().isLoading;
}

/// The local scale with which a node would keep its size under another.
Vec3 ScaleUnder(Node& parent, const Node& node) {
    // A throwaway node takes on the world pose and size, and its local scale is read once it hangs
    // under the parent. A node of world scale 1 under an unrotated parent of scale 2 gives 0.5.
    Node& probe = Node::Create("Probe");
    probe.SetWorldPose(node.WorldPose());
    probe.SetLocalScale(node.LossyScale());
    probe.SetParent(parent);
    const Vec3 scale = probe.LocalScale();
    // Destroyed at once, so that it does not stay behind among the parent's children.
    probe.DestroyNow();
    return scale;
}

}  // namespace

bool VRParentContainer::ContainsRelevantToolName(std::string_view fullPath, std::string_view searchTerm) {
    return ContainsIgnoringCase(fullPath, searchTerm);
}

int VRParentContainer::ChildId() const {
    // A tool without an id yet answers 0 and does not fall back to its view, whose id would name
    // it differently from the tool's later one.
    if (Ref<ToolInstance> tool = Get<ToolInstance>()) return tool->HasId() ? tool->toolInstanceId : 0;
    if (Ref<relay::View> view = Get<relay::View>()) return view->Id();
    return myChildId;
}

void VRParentContainer::OnCreate() {
    _findTransport();
}

void VRParentContainer::OnStart() {
    _itemToDisable = Get<IDisableOnResize>();
    _canBeDisabled = bool(_itemToDisable);
    _myPhotonView = Get<relay::View>();
    _myToolInstance = Get<ToolInstance>();
    if (_myPhotonView) {
        _myPhotonTransformView = GetNode().GetInChildren<PhotonTransformView>(scene::Search::All);
        if (!_myPhotonTransformView) {
            // Nothing else here eases a networked object's moves, so it will jump from pose to pose.
            Log::Warning(
                "There is currently no Photon Transform View attached to the object with ViewId {}, although there "
                "is a photon View present...",
                ChildId());
            _mySmoothSync = GetNode().GetInChildren<ITransformSync>(scene::Search::All);
            if (!_mySmoothSync) {
                Log::Warning(
                    "There is currently no Photon Rigidbody View attached to the object with ViewId {}, although "
                    "there is a photon View present...",
                    ChildId());
            }
        }
    }
    // Repeats the search made in `OnCreate`, for a view or transport added since; it changes
    // nothing if one was found.
    _findTransport();
    _subscribe();
    if (_canBeDisabled) {
        // Its size changes only when it or something above it moves, or when it comes or goes under a parent.
        WatchMoves();
        _checkSizeSoon();
    }
    // Comes last, because `AttachAsSaved` polls this flag before it applies its order.
    initialized = true;
}

void VRParentContainer::SetNetworkInterface(Ref<IVRParentSync> transport) {
    // Must happen before the swap, while the old transport is still at hand to take the handlers
    // off.
    _unsubscribe();
    _vrParentSyncInterface = std::move(transport);
    if (IsActiveAndEnabled()) _subscribe();
}

void VRParentContainer::_findTransport() {
    if (!_vrParentSyncInterface) _vrParentSyncInterface = Get<IVRParentSync>();
    // An object with neither a transport nor a view stays without one, and `_execute` then applies
    // its orders on this client only.
    if (!_vrParentSyncInterface && Get<relay::View>()) _vrParentSyncInterface = GetNode().Add<VRParentSyncPhoton>();
}

void VRParentContainer::_subscribe() {
    // The flag keeps the handlers from being added twice, which would apply each received order
    // twice.
    if (_networkSubscribed || !_vrParentSyncInterface || !Get<relay::View>()) return;
    _networkSubscribed = true;
    _vrParentSyncInterface->OnParentReceived.Add(this, &VRParentContainer::ParseParenting);
    _vrParentSyncInterface->OnPlayerJoined.Add(this, &VRParentContainer::OnPlayerJoined);
}

void VRParentContainer::_unsubscribe() {
    if (!std::exchange(_networkSubscribed, false) || !_vrParentSyncInterface) return;
    _vrParentSyncInterface->OnParentReceived.RemoveAll(this);
    _vrParentSyncInterface->OnPlayerJoined.RemoveAll(this);
}

void VRParentContainer::_checkSizeSoon() noexcept {
    // However many moves a frame brings, one check is scheduled; the flag stays set until that
    // check runs.
    if (!_canBeDisabled || std::exchange(_sizeCheckIsDue, true)) return;
    CallAfter("CheckSize", 0, {this, &VRParentContainer::_checkSize});
}

void VRParentContainer::_checkSize() {
    // Cleared before the early return, or later moves could not schedule another check.
    _sizeCheckIsDue = false;
    if (!hasParent || !_itemToDisable) return;
    // Only the x axis is compared: with the threshold of 0.01, a world scale of 0.005 disables the
    // parts and 0.01 enables them.
    GetNode().LossyScale().x < _scalingThreshold ? _itemToDisable->Disable() : _itemToDisable->Enable();
}

void VRParentContainer::AddParent(Ref<Node> parentToBe) {
    if (!parentToBe) return Log::Error("Received null parent");
    if (parentToBe->tag == "VRController" || parentToBe->tag == "HMD_Trigger") return;
    const ParentChoice parent = ChooseParent(*parentToBe);
    if (!parent.node) return;

    // The pose is measured against the parent before anything moves. Receivers place the child by
    // these local values, so it does not matter where it stood on their side.
    const Node& node = GetNode();
    _execute({.childId = ChildId(),
              .parentId = parent.id,
              .parentPath = "/" + parent.node->Path(),
              .isParent = true,
              .localPosition = parent.node->PointToLocal(node.Position()),
              .localRotation = ToEuler(Inverse(parent.node->Rotation()) * node.Rotation()),
              .localScale = ScaleUnder(*parent.node, node),
              .childType = myChildType,
              .parentType = parent.type});
}

void VRParentContainer::RemoveParent() {
    // The world scale is read while the object still hangs, so that `_detach` can give it the same
    // size at the scene's root.
    if (hasParent) _execute({.childId = ChildId(), .localScale = GetNode().LossyScale(), .childType = myChildType});
}

ParentOrder VRParentContainer::CurrentOrder() const {
    const Node& node = GetNode();
    return {.childId = ChildId(),
            .parentId = parentViewId,
            .parentPath = parentName,
            .isParent = hasParent,
            .localPosition = node.LocalPosition(),
            .localRotation = ToEuler(node.LocalRotation()),
            .localScale = node.LocalScale(),
            .childType = myChildType,
            .parentType = parentType};
}

void VRParentContainer::OnPlayerJoined(int actor) {
    // Only the master answers, so a newcomer does not get the same order from each client.
    if (!hasParent || !_vrParentSyncInterface || !relay::Client::Current().IsMaster()) return;
    Log::Info("-----------Sending Parentinfo from {} with id {} to {} with id {}", int(myChildType), ChildId(),
              parentName, parentViewId);
    _vrParentSyncInterface->Send_FullParentUpdate(CurrentOrder(), actor);
}

void VRParentContainer::_execute(const ParentOrder& order) {
    const bool isOnline = _vrParentSyncInterface && _vrParentSyncInterface->IsOnline();
    // Offline, the order is applied here and not sent. Online with `ExecuteLocal`, it is applied
    // here and sent to the others. Online without it, it is sent to all, and this client applies
    // it when its own copy arrives.
    const bool isLocalFirst = !isOnline || _vrParentSyncInterface->ExecuteLocal();
    if (isLocalFirst) ParseParenting(order);
    if (isOnline) _vrParentSyncInterface->Send_Parent(order, isLocalFirst ? Targets::Others : Targets::All);
}

Task<> VRParentContainer::AttachAsSaved(model::ParentInfo parent, model::VRParentObjectType childType) {
    while (!initialized) co_await Seconds(kReadyPollSeconds);
    parentViewId = parent.parentId;
    parentName = parent.parentName;
    // Has to be set before the order is parsed, since `ParseParenting` rejects an order whose
    // child type differs from this field.
    myChildType = childType;
    parentType = model::VRParentObjectType::Default;
    co_await ParseParenting({.childId = ChildId(),
                             .parentId = parent.parentId,
                             .parentPath = parent.parentName,
                             .isParent = true,
                             .localPosition = parent.localPosition,
                             .localRotation = parent.localEulerRotation,
                             .localScale = parent.localScale,
                             .childType = childType,
                             .parentType = model::VRParentObjectType::Default});
}

Task<> VRParentContainer::ParseParenting(ParentOrder order) {
    if (order.childId != ChildId() || order.childType != myChildType) co_return;
    // Taken before any wait. If attach order 1 is waiting when detach order 2 arrives, 2 is
    // applied at once, and 1 then finds the count at 2 and gives up.
    const int thisOrder = ++_latestOrder;
    if (!order.isParent) co_return _detach(order.localScale);

    while (IsRestoringAlone()) co_await Seconds(kRestorePollSeconds);
    const Ref<Node> parent = FindParent(order);
    co_await EndOfFrame();
    // If no parent is found the order is dropped and the object stays as it was.
    if (!parent || thisOrder != _latestOrder) co_return;
    // Hanging a node below its own descendant would close a loop in the tree.
    if (parent->IsWithin(GetNode())) {
        co_return Log::Error("Tried to parent object {} under itself, aborting.", GetNode().name);
    }
    _attach(*parent, order);
    if (App::Current().Options().isDebugBuild) {
        Log::Info("Parenting {} {} to PhotonView with viewID {}",
                  myChildType == model::VRParentObjectType::Line ? "Line" : "PhotonView", order.childId,
                  order.parentId);
    }
}

void VRParentContainer::_attach(Node& parent, const ParentOrder& order) {
    Node& node = GetNode();
    parentViewId = order.parentId;
    parentName = order.parentPath;
    parentType = order.parentType;
    hasParent = true;
    // While it hangs, the object's place follows from its parent on each client; `_detach` turns
    // the sync on again.
    if (auto sync = node.GetInChildren<ITransformSync>(scene::Search::All)) sync->SetSyncEnabled(false);

    // Must precede the pose and scale, which are relative to the new parent.
    node.SetParent(parent);
    node.SetLocalPose({order.localPosition, Euler(order.localRotation)});
    node.SetLocalScale(order.localScale);
    _checkSizeSoon();
    // Raised once the fields and the pose are set, so handlers see the finished state.
    OnParented(parent);

    Ref<ICanvasItem> page = parent.Get<ICanvasItem>();
    // A child put on a hidden page is hidden here only once spawning has finished.
    if (page && !page->IsVisible() && session::RestoreState::Current().isSpawningFinished) {
        rendering::HideObjectsHelper::Instance().HideObject(node);
    }
}

void VRParentContainer::_detach(Vec3 scale) {
    Node& node = GetNode();
    // Read before the node moves, because the handlers of `OnUnparented` are given it at the end.
    const Ref<Node> formerParent = node.Parent();
    parentName.clear();
    parentViewId = kNoParent;
    parentType = model::VRParentObjectType::Default;
    hasParent = false;

    node.SetParent(baseParent);
    if (!baseParent) {
        // A hand that holds it would otherwise put it back under its old parent.
        if (auto held = Get<toolkit::Interactable>()) held->OverrideRestState({.isKinematic = true});
        // The order's scale is a world scale, so it is used only at the root. One close to
        // `Vec3()` counts as not given, and the node keeps its present scale.
        if (!Near(scale, Vec3())) node.SetLocalScale(scale);
    }
    // Resumes only after the node has its new parent and scale, so that the sync does not start
    // from the attached state.
    if (auto sync = node.GetInChildren<ITransformSync>(scene::Search::All)) {
        sync->SetSyncEnabled(true);
        sync->UpdateState();
    }
    OnUnparented(formerParent);
}

}  // namespace atrium::room
