/*
 * Finds a browser panel by its networked view id, waits for its surface, and lends that surface
 * the mirror's pointer detector while a pointer moves on the mirror. Init starts the coroutine,
 * which ends in Show; as Show is virtual, a derived mirror's own version runs there, with Prefab
 * already set. cloneActive records whose detector the surface has: the first move sets it, and an
 * exit or Hide clears it and hands originalDetector back.
 */
#include "tools/media/mirrors/BaseWebMirror.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/View.h"
#include "tools/media/mirrors/MirrorSources.h"

namespace atrium::media {

void BaseWebMirror::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    _binding = _bind(std::move(mediaNode));
}

Task<> BaseWebMirror::_bind(std::shared_ptr<model::MediaNode> mediaNode) {
    if (!mediaNode || mediaNode->FilePath.empty()) co_return;
    // The text before the first colon is the id: "12:page" gives 12, while "0:page" and "page"
    // bind nothing.
    const std::optional<int> viewId = ParseInt(Split(mediaNode->FilePath, ":").front());
    if (!viewId || *viewId < 1) co_return;
    const Ref<relay::View> view = relay::View::Find(*viewId);
    const Ref<IWebViewPanel> panel =
        view ? view->GetNode().GetInChildren<IWebViewPanel>(scene::Search::All) : Ref<IWebViewPanel>();
    if (!panel) co_return;
    // At most 50 polls of 0.2 s, so a panel has about 10 seconds to make its surface.
    for (int poll = 0; poll < kPolls && !panel->MainSurface(); ++poll) co_await Seconds(kPollSeconds);
    Prefab = panel->MainSurface();
    if (!Prefab) co_return Log::Error("[BaseWebMirror] The browser panel has no page to mirror");
    co_await Prefab->Initialized();
    originalDetector = Prefab->OwnPointerDetector();
    Show();
}

void BaseWebMirror::Show() {
    if (target) target->SetEnabled(true);
    if (inputDetector) inputDetector->SetEnabled(true);
    if (touchInput) touchInput->SetEnabled(true);
    _toggleInput(true);
}

void BaseWebMirror::Hide() {
    _toggleInput(false);
    if (target) target->SetEnabled(false);
    if (inputDetector) inputDetector->SetEnabled(false);
    if (touchInput) touchInput->SetEnabled(false);
}

void BaseWebMirror::_toggleInput(bool on) {
    if (!Prefab) return;
    if (!on) {
        if (originalDetector) Prefab->SetPointerDetector(originalDetector);
        cloneActive = false;
        return;
    }
    if (!inputDetector) inputDetector = GetNode().GetInChildren<browser::PointerDetector>(scene::Search::All);
    if (!inputDetector) return;
    // Removing before adding leaves one subscription however often Show runs.
    inputDetector->OnExited.Remove(this, &BaseWebMirror::_onPointerExited);
    inputDetector->OnMoved.Remove(this, &BaseWebMirror::_onPointerMoved);
    inputDetector->OnExited.Add(this, &BaseWebMirror::_onPointerExited);
    inputDetector->OnMoved.Add(this, &BaseWebMirror::_onPointerMoved);
    // The source keeps its own until a pointer moves on the mirror, or it would be deaf to its own pointers.
    originalDetector = Prefab->OwnPointerDetector();
}

void BaseWebMirror::_onPointerExited(const browser::SurfacePointer&) {
    cloneActive = false;
    if (Prefab) Prefab->SetPointerDetector(originalDetector);
}

void BaseWebMirror::_onPointerMoved(const browser::SurfacePointer&) {
    // The first move swaps the detectors; later ones return here until the pointer leaves or the
    // mirror hides.
    if (cloneActive || !Prefab) return;
    Prefab->SetPointerDetector(inputDetector);
    cloneActive = true;
}

void BaseWebMirror::ListFields(Fields& fields) {
    ATRIUM_FIELDS(inputDetector, touchInput, target);
}

}  // namespace atrium::media
