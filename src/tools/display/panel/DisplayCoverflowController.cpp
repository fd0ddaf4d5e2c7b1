/*
 * Turns a panel button's choice of list into a call on the shared spawner, and a picked item into
 * media on the screen. The controller passes itself to the spawner as the display, so picks come
 * back through `ShowMediaNode`, which hands them to the facade. `_isOpen` and
 * `_currentCoverflowType` together remember what was last shown, and toggling relies on both.
 */
#include "tools/display/panel/DisplayCoverflowController.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Log.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/media/list/CoverflowSpawner.h"

namespace atrium::display {

using media::CoverflowSpawnerType;

namespace {

// What the spawner needs to fill a list; `path` stays empty except for the stored images.
struct ListKind {
    int type = 0;
    std::string path;
};

ListKind ListKindOf(CoverflowType type) {
    switch (type) {
        case CoverflowType::AllScreenshots: return {CoverflowSpawnerType::AllScreenShots};
        case CoverflowType::UserScreenshots: return {CoverflowSpawnerType::UserScreenshots};
        case CoverflowType::AllImages: return {CoverflowSpawnerType::GenericStorageImages, "images"};
        case CoverflowType::AllVideos: return {CoverflowSpawnerType::AllStorageVideos};
        case CoverflowType::UserVideos: return {CoverflowSpawnerType::UserStorageVideos};
        default: break;
    }
    Log::Error("[DisplayCoverflowController] Unknown coverflow type: {}", EnumName(type));
    return {};
}

}  // namespace

void DisplayCoverflowController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayFacade, coverflowSpawner, autoPlayOnSelect);
}

void DisplayCoverflowController::OnCreate() {
    if (!coverflowSpawner) coverflowSpawner = GetNode().GetInChildren<media::CoverflowSpawner>(scene::Search::All);
}

void DisplayCoverflowController::OnDestroy() {
    if (_isOpen) HideCoverflow();
}

void DisplayCoverflowController::ToggleCoverflow(CoverflowType type) {
    if (!coverflowSpawner) {
        Log::Error("[DisplayCoverflowController] CoverflowSpawner not assigned");
        return;
    }
    // The kind outlives a close, so it counts only while open. Images, then videos, swaps the list
    // without hiding it; videos again hides it.
    if (_isOpen && _currentCoverflowType == type) {
        HideCoverflow();
    } else {
        ShowCoverflow(type);
    }
}

void DisplayCoverflowController::ShowCoverflow(CoverflowType type) {
    if (!coverflowSpawner) {
        Log::Error("[DisplayCoverflowController] CoverflowSpawner not assigned");
        return;
    }
    const ListKind kind = ListKindOf(type);
    coverflowSpawner->ShowMediaList(kind.type, Ref<media::ITempMediaDisplay>(this), kind.path);
    _currentCoverflowType = type;
    _isOpen = true;
}

void DisplayCoverflowController::HideCoverflow() {
    if (!coverflowSpawner) return;
    coverflowSpawner->HideMediaList();
    _isOpen = false;
}

media::ITempMediaDisplay& DisplayCoverflowController::ShowMediaNode(std::shared_ptr<model::MediaNode> node,
                                                                    Action<Vec3>, bool playInstant, bool) {
    // With `autoPlayOnSelect` set, `playInstant` makes no difference. A null node leaves the
    // screen as it is, and a pick does not close the list.
    if (node && displayFacade) displayFacade->LoadMedia(std::move(node), playInstant || autoPlayOnSelect);
    return *this;
}

}  // namespace atrium::display
