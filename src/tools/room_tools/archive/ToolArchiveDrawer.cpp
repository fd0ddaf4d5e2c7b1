/*
 * Slides an archive drawer open and shut for everyone in a relay room and gives its spawners their
 * kind of media. A touch doesn't slide the drawer itself: it sends OpenDrawer or CloseDrawer
 * through the view, and both end in _move, which keeps the state flags, the assets and the
 * callbacks in step. Closes are buffered by the room and opens are not, so a client that isn't the
 * master asks for the state after it starts. Spawn data, when there is any, is applied during
 * creation, before the first close.
 */
#include "tools/room_tools/archive/ToolArchiveDrawer.h"

#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/relay/View.h"
#include "platform/scene/Tween.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::room_tools {

using relay::Client;
using relay::Target;
using scene::Node;

namespace {

constexpr float kPressDepth = -0.005f, kPressSeconds = 0.5f;
constexpr int kSymbol = 4, kModel = 5;

}  // namespace

void ToolArchiveDrawer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(MoveLimit, MoveTime, triggerTag, drawerTransform, drawerPressTransform, drawerAssets, labels);
}

void ToolArchiveDrawer::OnCreate() {
    _view = Get<relay::View>();
    if (_view) {
        // These names are the strings that the calls further down send, so a name has to change in
        // both places.
        _view->Bind("OpenDrawer", this, &ToolArchiveDrawer::OpenDrawer);
        _view->Bind("CloseDrawer", this, &ToolArchiveDrawer::CloseDrawer);
        _view->Bind("_rpc_archiveQueryState", this, &ToolArchiveDrawer::_rpc_archiveQueryState);
        // Applied before the close below, because SetConfig activates the spawner nodes and the
        // close then switches the drawer's assets off again.
        if (!_view->SpawnData().empty()) ParseInstantiationData(_view->SpawnData());
    }
    // Every client starts closed, with its spawners hidden, until the room's buffer or the master says otherwise.
    CloseDrawer(true);
    if (const Ref<physics::Collider> first = GetNode().GetInChildren<physics::Collider>(scene::Search::All))
        _colliderObject = first->GetNode();
}

void ToolArchiveDrawer::OnStart() {
    // Drawers that were given a kind of media have their spawners.
    const auto spawners = _spawners();
    // A type of 0 means that SetConfig gave none, for example because the session has no archive;
    // the labels then stay hidden.
    const bool hasSpawner =
        std::ranges::any_of(spawners, [](const Ref<IArchiveSpawner>& spawner) { return spawner->GetMediaType() != 0; });
    for (const Ref<graphics::TextRenderer>& label : labels)
        if (label) label->SetEnabled(hasSpawner);
    if (!Client::Current().IsMaster()) Run(_queryState());
}

Task<> ToolArchiveDrawer::_queryState() {
    // The question goes to the master, so this waits until there is one who is active, and looks
    // at the view only after that wait.
    co_await Until([] {
        const Ref<relay::Room> room = Client::Current().CurrentRoom();
        const Ref<relay::Player> master = room ? room->Master() : Ref<relay::Player>();
        return master && !master->IsInactive();
    });
    if (!_view || !_view->IsNetworked()) co_return;
    _view->Call(Target::Master, "_rpc_archiveQueryState", Client::Current().Me().ActorNumber());
}

void ToolArchiveDrawer::_rpc_archiveQueryState(int actor, const relay::MessageInfo& info) {
    // Only for the one who asks; an opening drawer counts as open.
    if (!Client::Current().IsMaster() || actor != info.senderActor) return;
    // Sent to the asker alone and as an instant move, so its drawer jumps to the open position
    // while the others' are left as they are.
    if (_isOpen || IsOpening()) _view->Call(relay::Actor{actor}, "OpenDrawer", true);
}

std::vector<Ref<IArchiveSpawner>> ToolArchiveDrawer::_spawners() const {
    return GetNode().GetAllInChildren<IArchiveSpawner>(scene::Search::All);
}

// Touches.

void ToolArchiveDrawer::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag != triggerTag) return;
    const bool isLeft = interaction::ControllerManager::IsLeftHand(other.GetNode());
    hand = isLeft ? interaction::XRInput::Controller::LController : interaction::XRInput::Controller::RController;
    _isTouching = true;
    // A touch closes an open drawer at once, while a closed one only has its front pressed in, on
    // this client, and opens when the hand leaves. During a move neither branch runs and the hand
    // just feels the vibration.
    if (!_isMoving && _isOpen && _view) {
        // Earlier buffered calls go first, so that closes don't pile up for those who join later.
        _view->RemoveBufferedCalls();
        _view->Call(Target::AllBufferedViaServer, "CloseDrawer", false);
    } else if (!_isMoving && !_isOpen) {
        _pressFront(kPressDepth);
    }
    if (const auto& controllers = interaction::ControllerManager::Instance()) controllers->Vibrate(hand);
}

void ToolArchiveDrawer::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag != triggerTag) return;
    _isTouching = false;
    // The hand whose touch closes the drawer doesn't reopen it by leaving during the slide:
    // _isMoving is set by then, and before the close arrives _isOpen is still true.
    if (!_isMoving && !_isOpen && _view) {
        _view->RemoveBufferedCalls();
        // Not buffered: whoever joins later learns of the open drawer through
        // _rpc_archiveQueryState.
        _view->Call(Target::AllViaServer, "OpenDrawer", false);
        if (const auto& analytics = view::Analytics::Instance()) analytics->ReportArchiveDrawer();
    }
    hand = interaction::XRInput::Controller::None;
}

Node& ToolArchiveDrawer::GetParentObject() {
    return _colliderObject ? *_colliderObject : GetNode();
}

// Moving.

void ToolArchiveDrawer::_pressFront(float z) {
    if (!drawerPressTransform) return;
    const Vec3 at = drawerPressTransform->LocalPosition();
    scene::TweenLocalPosition(*drawerPressTransform, {at.x, at.y, z}, kPressSeconds).SetEase(scene::Ease::OutSine);
}

void ToolArchiveDrawer::_showAssets(bool shown) {
    for (const Ref<Node>& asset : drawerAssets)
        if (asset) asset->SetActive(shown);
}

void ToolArchiveDrawer::OpenDrawer(bool instant) {
    _move(MoveLimit, instant, drawerOpenDriveCurve, true);
}

void ToolArchiveDrawer::CloseDrawer(bool instant) {
    _move(0, instant, drawerCloseDriveCurve, false);
}

// Moves the drawer along its local z to `to` and keeps x and y. _isOpen changes only on
// completion, so that together with _isMoving it tells opening from closing. Without a
// drawerTransform, the flags, assets and callbacks still go through both steps at once.
void ToolArchiveDrawer::_move(float to, bool instant, const Curve& curve, bool opening) {
    // Numbers this move, so that an older one can't finish over it: if a close starts as run 3
    // while run 2 is still opening, the end of run 2 finds 3 in _move_run and returns.
    const int run = ++_move_run;
    const auto start = [this, opening] {
        _isMoving = true;
        _drawerState = DrawerState::Moving;
        if (opening) {
            _pressFront(0);
            _showAssets(true);
            if (onOpenCallback) onOpenCallback();
        } else if (onCloseCallback) {
            onCloseCallback();
        }
    };
    const auto complete = [this, run, opening] {
        if (run != _move_run) return;
        _isMoving = false;
        _isOpen = opening;
        _drawerState = opening ? DrawerState::Open : DrawerState::Closed;
        if (opening) {
            if (onOpenCompleteCallback) onOpenCompleteCallback();
            return;
        }
        // The assets stay visible while the drawer slides shut and go only here, whereas opening
        // shows them at the start.
        _pressFront(0);
        _showAssets(false);
        if (onCloseCompleteCallback) onCloseCompleteCallback();
    };
    if (!drawerTransform) {
        start();
        return complete();
    }
    const Vec3 at = drawerTransform->LocalPosition();
    if (instant) {
        start();
        drawerTransform->SetLocalPosition({at.x, at.y, to});
        return complete();
    }
    start();
    scene::TweenLocalPosition(*drawerTransform, {at.x, at.y, to}, MoveTime).SetEase(curve).OnEnd({this, [complete] {
                                                                                                      complete();
                                                                                                  }});
}

// Configuration.

void ToolArchiveDrawer::SetConfig(const Value::Array& config) {
    if (config.empty()) return;
    // Handled before the type is checked, so an anchor takes effect even when the type is not a
    // number or not a known one.
    if (config.size() > 1 && config[1].Is(Value::Kind::Vector3)) {
        if (const Ref<rendering::OptimizePerformance> optimizer = Get<rendering::OptimizePerformance>()) {
            Node& anchor = GetNode().AddChild("anchor");
            anchor.SetPosition(config[1].AsVector3());
            optimizer->probeAnchor = anchor;
            optimizer->UpdateMeshes();
        }
    }
    if (!config[0].IsNumber()) return;
    // The cast cuts off fractions, so 4.7 counts as 4.
    const int type = int(config[0].ToDouble());
    if (type != kSymbol && type != kModel) return;
    const auto& session = session::SessionManager::Current().SessionConfig;
    if (session && !session->Archive) return;
    for (const Ref<IArchiveSpawner>& spawner : _spawners()) {
        spawner->SetMediaType(type);
        if (const auto component = spawner.As<scene::Component>()) component->GetNode().SetActive(true);
    }
    // Only the second label gets the text; with fewer than two labels none is set.
    if (labels.size() >= 2 && labels[1]) labels[1]->text = type == kSymbol ? "Symbols" : "Models";
}

// The stand-in spawner.

void ArchiveListSpawner::OnCreate() {
    _spawner = GetNode().Get<media::CoverflowSpawner>();
    // Added only if the node doesn't already have one.
    if (!_spawner) _spawner = media::AddCoverflowSpawner(GetNode());
    _spawner->upOffset = 0.3f;
}

// Works as a toggle: a press hides the list if it is attached, else opens it.
void ArchiveListSpawner::Press() {
    if (!_spawner) return;
    if (_spawner->IsMediaListAttached()) return _spawner->HideMediaList();
    _spawner->ShowMediaList(media::CoverflowSpawnerType::GenericStorageImages, {}, "images");
}

bool ArchiveListSpawner::IsListShown() const {
    return _spawner && _spawner->IsMediaListAttached();
}

void ArchiveListSpawner::OnDisable() {
    // A drawer that closes takes its list along.
    if (_spawner && _spawner->IsMediaListAttached()) _spawner->HideMediaList();
}

}  // namespace atrium::room_tools
