/*
 * Shows one shared media list at whichever spawner asked last, and makes that list, its close
 * button and its grab handle. The parts live in one app-wide slot, and the list's CurrentSpawner
 * says who owns it at the moment. Showing takes ownership, places and sizes the list and then
 * starts a load; hiding empties the list and switches it off but keeps it for the next spawner. A
 * spawner that loses the list is not told: it finds out in its next update and stops following.
 */
#include "tools/media/list/CoverflowSpawner.h"

#include "foundation/core/flow_list/FlowList.h"
#include "platform/scene/ParentConstraint.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaListEvents.h"
#include "tools/media/list/MediaListLoader.h"
#include "tools/media/list/Touch.h"
#include "tools/media/pictures/ITempMediaDisplay.h"
#include "world/widgets/carousel/FlowListUiScrollbar.h"
#include "world/widgets/carousel/FlowListUiTouchBar.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::media {

using scene::Node;
using Type = CoverflowSpawnerType;

namespace {

constexpr float kHideAfterSeconds = 2;
/// Where the list hangs below its handle, for a list of unit scale.
constexpr Vec3 kHandleOffset{0, 0.208f, 0.008f};

/// The one list of the app, and what every spawner needs of it.
struct Shared {
    // This node and the list, loader and carousel on it are set together or not at all, so code
    // that finds the list may use the loader unchecked. The two bars and the close button are
    // optional.
    Ref<Node> mediaList;
    Ref<MediaList> list;
    Ref<MediaListLoader> loader;
    Ref<Node> touchBar, scrollbar;
    Ref<core::FlowList> flowList;
    Ref<FlowListUiOVRCloseButton> closeButton;
    // Belongs to the current showing only: each ShowMediaList removes the old handle, and a
    // grabbable spawner with a handle template then makes a new one.
    Ref<Node> grabHandle;
};

Shared& TheList() {
    return Slot<Shared>();
}

/// Whichever spawner shows the list hides it.
void HideShownList() {
    // Goes through the owning spawner so that its own reference to the list is dropped as well.
    if (const Ref<MediaList> list = TheList().list; list && list->CurrentSpawner) list->CurrentSpawner->HideMediaList();
}

}  // namespace

void FlowListUiOVRCloseButton::OnStart() {
    FlowList = GetNode().GetInParents<core::FlowList>(scene::Search::All);
    if (!FlowList) return;
    FlowList->OnOutRightChanged().Add(this, &FlowListUiOVRCloseButton::_onOutRightChanged);
    // The event tells only of later changes, so the present edge is applied once by hand.
    _onOutRightChanged(FlowList->OutRight());
}

void FlowListUiOVRCloseButton::_onOutRightChanged(float outRight) {
    OutRightX = outRight;
    Vec3 position = GetNode().LocalPosition();
    position.x = OutRightX;
    GetNode().SetLocalPosition(position);
}

// Listeners set up with the scene run first, then those added in code, among them the one that
// hides the list.
void FlowListUiOVRCloseButton::OnTriggerEnter(physics::Collider& other) {
    if (!IsTouchedBy(other, triggerTag)) return;
    onClick();
    onClickCallback();
}

void FlowListUiOVRCloseButton::OnDestroy() {
    if (FlowList) FlowList->OnOutRightChanged().RemoveAll(this);
}

Ref<MediaList> CoverflowSpawner::SharedList() {
    return TheList().list;
}

void CoverflowSpawner::OnStart() {
    if (!anchor) anchor = GetNode();
    // Marks the spawner as started, even if making the list fails below; Dispose goes by it.
    _isDestroyable = true;
    Shared& shared = TheList();
    if (!shared.mediaList && mediaListPrefab) {
        Node& list = scene::Instantiate(mediaListPrefab);
        // Assigning a whole new value also empties the members not named here, so no close button
        // or handle of an earlier list is carried over.
        shared = {.mediaList = list,
                  .list = list.Get<MediaList>(),
                  .loader = list.Get<MediaListLoader>(),
                  .flowList = list.Get<core::FlowList>()};
        if (const auto bar = list.GetInChildren<widgets::FlowListUiTouchBar>(scene::Search::All))
            shared.touchBar = bar->GetNode();
        if (const auto bar = list.GetInChildren<widgets::FlowListUiScrollbar>(scene::Search::All))
            shared.scrollbar = bar->GetNode();
        if (!shared.list || !shared.loader || !shared.flowList) {
            Log::Error("The media list's template lacks its list, its loader or its carousel");
            list.Destroy();
            // With the slot empty again, the next spawner to start makes its own attempt.
            shared = {};
            return;
        }
        // It sets itself up while it is shown, and goes out of sight unless a spawner has shown it meanwhile.
        shared.list->CallAfter("_hide", kHideAfterSeconds, {&*shared.list, [list = shared.list] {
                                                                if (!list->CurrentSpawner)
                                                                    list->GetNode().SetActive(false);
                                                            }});
    }
    if (!shared.closeButton && closeButtonPrefab && shared.mediaList) {
        Node& button = scene::Instantiate(closeButtonPrefab, {.parent = shared.mediaList});
        button.SetLocalPosition({});
        shared.closeButton = button.Get<FlowListUiOVRCloseButton>();
        // The button is shared like the list, so its handler looks up the owner at the time of the
        // click instead of naming the spawner that made the button.
        if (shared.closeButton) shared.closeButton->onClickCallback.Add(&*shared.closeButton, HideShownList);
    }
    if (shared.flowList) shared.flowList->OnValueChanged().Add(this, &CoverflowSpawner::FlowListChanged);
    // Climbs from the spawner to the root and searches below each node on the way, so the menu may
    // also sit beside the spawner. The nearest ancestor with an active menu below it decides.
    for (Ref<Node> node = GetNode(); node; node = node->Parent()) {
        if ((_menuView = node->GetInChildren<widgets::MenuView>(scene::Search::Active))) break;
    }
    if (_menuView) _menuView->OnCloseCallback.Add(this, &CoverflowSpawner::HideListIfAttached);
    // Another spawner may have made the list already, so this one can have been asked to show it
    // before it started; its updates must then go on.
    if (!_mediaListTransform) WantUpdates(false);
}

Node& CoverflowSpawner::_activeAnchor() const {
    if (!remoteOnlyAnchor) return anchor ? *anchor : GetNode();
    const bool isFree = anchor && anchor != &GetNode() && !anchor->Parent();
    return isFree ? *anchor : GetNode();
}

Pose CoverflowSpawner::_listPose() const {
    const Node& at = _activeAnchor();
    return {at.Position() + at.Forward() * forwardOffset + at.Up() * upOffset + at.Right() * rightOffset,
            at.Rotation()};
}

// Takes the list over from any other spawner without hiding it first. An empty display detaches
// the one the previous spawner had attached. Types 4 to 96 pass the check and end in the default
// case of _load, which loads all screenshots.
void CoverflowSpawner::ShowMediaList(int type, Ref<ITempMediaDisplay> display, const std::string& path) {
    Shared& shared = TheList();
    if (type > Type::GenericStorageImagesAndVideos || type < 0 || !shared.mediaList || !shared.list) return;
    WantUpdates(true);
    Node& list = *shared.mediaList;
    list.SetActive(true);
    shared.list->CurrentSpawner = this;
    shared.list->AttachTempMediaDisplay(display);
    _mediaListTransform = list;

    list.SetWorldPose(_listPose());
    list.SetLocalScale(listScale);
    // The band reaches equally far to both sides of the middle: a width of 1 puts its right edge
    // at 0.5.
    if (shared.flowList) shared.flowList->SetOutRight(listWidth / 2);
    if (shared.touchBar) shared.touchBar->SetActive(withTouchBar);
    if (shared.scrollbar) shared.scrollbar->SetActive(withScrollBar);

    // Done even if this spawner is not grabbable, or the list would stay tied to the previous
    // spawner's handle.
    _removeGrabHandle(list);
    if (grabbable && grabHandle) {
        Node& handle = scene::Instantiate(grabHandle, {.pose = _listPose()});
        shared.grabHandle = handle;
        auto& constraint = list.GetOrAdd<scene::ParentConstraint>();
        constraint.SetEnabled(true);
        constraint.source = handle;
        constraint.weight = 1;
        // The offset grows with the list: a scale of 2 gives 0.416 up and 0.016 forward.
        constraint.offset = {kHandleOffset * Vec3(0, listScale.y, listScale.z), {}};
    }
    // Comes last because MediaList::SetMedia reads the current spawner and the carousel's right
    // edge when the tiles arrive.
    _load(type, path);
}

void CoverflowSpawner::_load(int type, const std::string& path) {
    MediaListLoader& loader = *TheList().loader;
    switch (type) {
        case Type::AllScreenShots: return loader.LoadAllScreenshots();
        case Type::UserScreenshots: return loader.LoadUserScreenshots();
        case Type::AllStorageVideos: return loader.LoadAllVideos();
        case Type::UserStorageVideos: return loader.LoadUserVideos();
        case Type::GenericStorageImages: return loader.Load(path, MediaListLoaderFileTypes::Images);
        case Type::GenericStorageVideos: return loader.Load(path, MediaListLoaderFileTypes::Videos);
        case Type::GenericStorageImagesAndVideos: return loader.Load(path, MediaListLoaderFileTypes::ImagesAndVideos);
        default: return loader.LoadAllScreenshots();
    }
}

void CoverflowSpawner::ShowList(int type, Ref<ITempMediaDisplay> display) {
    // The generic types are refused, as they need a path and this call has none.
    if (type >= Type::AllScreenShots && type <= Type::UserStorageVideos) ShowMediaList(type, display);
}

void CoverflowSpawner::OnUpdate() {
    // Either the list was hidden or another spawner has taken it. Updates stay off until
    // ShowMediaList turns them on again.
    if (!_mediaListTransform || !IsMediaListAttached()) {
        _mediaListTransform = {};
        return WantUpdates(false);
    }
    // The list follows a tool that moves, unless it hangs on its handle.
    if (!grabbable) _mediaListTransform->SetWorldPose(_listPose());
}

// Hides the list whoever shows it; HideListIfAttached is the form that spares another spawner's
// list. Calling it on a hidden list does nothing.
void CoverflowSpawner::HideMediaList() {
    Shared& shared = TheList();
    if (!shared.mediaList || !shared.mediaList->IsActiveSelf()) return;
    _removeGrabHandle(shared.mediaList);
    if (shared.list) {
        shared.list->CurrentSpawner = {};
        shared.list->AttachTempMediaDisplay({});
        shared.list->Clear();
    }
    shared.mediaList->SetActive(false);
    _mediaListTransform = {};
}

void CoverflowSpawner::HideListIfAttached() {
    // When a menu closes, its spawner must not hide a list that has since moved elsewhere.
    if (IsMediaListAttached()) HideMediaList();
}

bool CoverflowSpawner::IsMediaListAttached() const {
    const Ref<MediaList> list = TheList().list;
    return list && list->CurrentSpawner == this;
}

void CoverflowSpawner::AttachTempMediaDisplay(Ref<ITempMediaDisplay> display) {
    if (const Ref<MediaList> list = TheList().list) list->AttachTempMediaDisplay(display);
}

void CoverflowSpawner::UpdateInteractionTimeOnMenu() {
    if (_menuView) _menuView->UpdateLastInteractionTime();
}

void CoverflowSpawner::_removeGrabHandle(Ref<Node> listTransform) {
    Shared& shared = TheList();
    if (!shared.grabHandle) return;
    if (listTransform) {
        // The constraint lets go of the handle before the handle is destroyed. It stays on the
        // list, disabled, and the next grabbable showing uses it again.
        if (const auto constraint = listTransform->Get<scene::ParentConstraint>()) {
            constraint->SetEnabled(false);
            constraint->source = {};
        }
    }
    shared.grabHandle->SetActive(false);
    shared.grabHandle->Destroy();
    shared.grabHandle = {};
}

void CoverflowSpawner::Dispose() {
    Shared& shared = TheList();
    // A spawner that has started gives up only its own showing; the list stays for the others.
    if (_isDestroyable) return HideListIfAttached();
    // One that never started leaves nothing behind, unless another spawner shows the list now.
    if (shared.list && shared.list->CurrentSpawner) return;
    if (shared.closeButton) shared.closeButton->GetNode().Destroy();
    if (shared.mediaList) shared.mediaList->Destroy();
    shared = {};
}

void CoverflowSpawner::ListFields(Fields& fields) {
    ATRIUM_FIELDS(anchor, remoteOnlyAnchor, forwardOffset, upOffset, rightOffset, mediaListPrefab, closeButtonPrefab,
                  grabHandle, listScale, listWidth, withTouchBar, withScrollBar, grabbable);
}

}  // namespace atrium::media
