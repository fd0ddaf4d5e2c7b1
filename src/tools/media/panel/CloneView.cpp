/*
 * Mirrors a source surface's page onto `target`, and lends the source this screen's pointer
 * detector while a pointer is here. Showing waits in a coroutine until the source is ready, then
 * follows the page's frames; hiding cancels that wait, unsubscribes and clears the target. `Init`
 * and enabling both run the same two steps, so subscriptions are removed before they are added and
 * do not double.
 */
#include "tools/media/panel/CloneView.h"

#include "platform/browser/PointerDetector.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "tools/media/mirrors/Copy.h"

namespace atrium::media {

void CloneView::Init(Ref<browser::WebSurface> surface) {
    Prefab = std::move(surface);
    Show();
    _toggleInput(true);
}

void CloneView::Show() {
    _showing = _show();
}

Task<> CloneView::_show() {
    if (!Prefab) co_return;
    co_await Prefab->Initialized();
    // The source or the target may have gone during the wait, so both are looked at again.
    if (!target || !Prefab) co_return;
    target->GetNode().SetActive(true);
    browser::IWebPage& page = *Prefab->Page();
    page.OnFrame.RemoveAll(this);
    page.OnFrame.Add(this, &CloneView::_showTexture);
    // Draws once at once, without waiting for the next frame event.
    _showTexture();
}

void CloneView::_showTexture() {
    browser::IWebPage* page = Prefab ? Prefab->Page() : nullptr;
    if (target && page) target->SetNewTexture(page->Picture(), true, true);
}

void CloneView::Hide() {
    _showing.Cancel();
    if (browser::IWebPage* page = Prefab ? Prefab->Page() : nullptr) page->OnFrame.RemoveAll(this);
    if (!target) return;
    target->Clear();
    target->GetNode().SetActive(false);
}

void CloneView::OnEnable() {
    Show();
    _toggleInput(true);
}

void CloneView::OnDisable() {
    Hide();
    _toggleInput(false);
}

void CloneView::OnDestroy() {
    _toggleInput(false);
}

void CloneView::_toggleInput(bool on) {
    if (!Prefab) return;
    if (!on) {
        // Nothing is handed back if set-up never got as far as remembering a detector.
        if (_originalDetector) Prefab->SetPointerDetector(_originalDetector);
        cloneActive = false;
        return;
    }
    if (!_inputDetector) _inputDetector = GetNode().GetInChildren<browser::PointerDetector>(scene::Search::All);
    if (!_inputDetector) return;
    _inputDetector->OnExited.RemoveAll(this);
    _inputDetector->OnMoved.RemoveAll(this);
    _inputDetector->OnEntered.RemoveAll(this);
    _inputDetector->OnExited.Add(this, &CloneView::_onExited);
    _inputDetector->OnMoved.Add(this, &CloneView::_onMoved);
    // Whichever event comes first makes the switch; `cloneActive` lets later moves return early.
    _inputDetector->OnEntered.Add(this, &CloneView::_onMoved);
    _originalDetector = Prefab->OwnPointerDetector();
}

void CloneView::_onMoved(const browser::SurfacePointer&) {
    if (cloneActive || !Prefab) return;
    Prefab->SetPointerDetector(_inputDetector);
    cloneActive = true;
}

void CloneView::_onExited(const browser::SurfacePointer&) {
    cloneActive = false;
    if (Prefab) Prefab->SetPointerDetector(_originalDetector);
}

void CloneView::ListFields(Fields& fields) {
    ATRIUM_FIELDS(cloneActive, target, Prefab);
}

}  // namespace atrium::media
