/*
 * Opens and closes a pair of covers around a list, either by tweens or in one step. A button press
 * moves nothing by itself: it sends the wanted state through the sync, and Open or Close does the
 * moving when called. Both go through _onTween, which brackets the movement with a begin step and
 * a complete step. These switch the buttons, the controls and the elements' container, and raise
 * the events that others follow. _isOpen changes at the complete step, and while it is set
 * OnUpdate compares the time of last use with the auto-close delay.
 */
#include "tools/content/list/CoverFlowBook.h"

#include "foundation/core/flow_list/FlowList.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Time.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/scene/Tween.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "world/interaction/buttons/Button.h"
#include "world/widgets/carousel/FlowListUiTouchBar.h"

namespace atrium::content {

namespace {

/// Where the elements are drawn in to while it is closed; and their zones' widths while it opens.
constexpr float kClosedOut = -0.04f, kOpenOutDistance = 0.1f, kInitOutDistance = -0.01f;
/// Beyond every element: the whole row lies in the left zone.
constexpr float kHiddenValue = -100;

// The address serves as both the node's path and its full path. The stamp goes in as the
// modification time, so a cover with a new stamp differs from an older copy under the same path.
std::shared_ptr<model::MediaNode> Cover(const std::string& path, int stamp) {
    auto node = std::make_shared<model::ImageNode>(path, model::FileLocation::Remote);
    node->FullFilePath = path;
    node->LastModified = stamp;
    return node;
}

void Show(const Ref<scene::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

// Puts the parts into the closed look before Init is called. openButton keeps its state here,
// since _completeClose is what shows it.
void CoverFlowBook::OnCreate() {
    _findParts();
    Show(slider, false);
    Show(scaler, false);
    if (uppoerCloseButton) uppoerCloseButton->GetNode().SetActive(false);
    Show(pages, false);
}

// Runs from OnCreate and again from Init. Only references that are still empty are looked up, so a
// parent that could not be found the first time gets a second chance. The touch bar is searched
// below the flow list, so the flow list has to be found first.
void CoverFlowBook::_findParts() {
    if (!_coverFlowList) _coverFlowList = GetNode().GetInParents<CoverFlowList>(scene::Search::All);
    if (!_flowList) _flowList = GetNode().GetInParents<core::FlowList>(scene::Search::All);
    if (!_coverFlowSync) _coverFlowSync = GetNode().GetInParents<CoverFlowSync>(scene::Search::All);
    if (!_touchBar && _flowList)
        _touchBar = _flowList->GetNode().GetInChildren<widgets::FlowListUiTouchBar>(scene::Search::All);
}

void CoverFlowBook::Init(bool isOpen, const std::string& title, const std::string& description,
                         const std::string& imageCoverFront, const std::string& imageCoverBack, const std::string& type,
                         const std::string& source, int timeStamp) {
    // For a client that does not own the list this only records the state; the covers are left
    // where they are.
    _isOpen = isOpen;
    _findParts();
    if (_flowList) _flowList->SetOutLeftDistance(kInitOutDistance);
    // Init may run more than once, and a second binding would send the state twice for one press.
    if (!_buttonsBound) {
        _buttonsBound = true;
        const auto send = [this](bool open) {
            return [this, open] {
                // Without a sync a press does nothing.
                if (_coverFlowSync) _coverFlowSync->SendOpenState(open);
            };
        };
        if (openButton) openButton->OnClick.Add(this, send(true));
        if (closeButton) closeButton->OnClick.Add(this, send(false));
        if (uppoerCloseButton) uppoerCloseButton->onClickCallback.Add(this, send(false));
    }
    // The owner applies the state without animation. This runs the full begin and complete steps,
    // so the matching events are raised during Init too.
    if (_coverFlowSync && _coverFlowSync->IsOwner()) {
        if (isOpen) {
            Open(true, 0);
        } else {
            Close(true);
        }
    }

    if (textBlock) {
        textBlock->text = "<line-height=40>" + title + "<line-height=25><size=60%><br><br>" + description;
        // One text is enough to show the block; it is switched off only when title and description
        // are both empty.
        textBlock->SetEnabled(!title.empty() || !description.empty());
    }
    std::string kind = type;
    // "scenes" becomes "Scenes". The cast matters because toupper is undefined for negative
    // values, which a plain char can hold for bytes outside ASCII.
    if (!kind.empty()) kind[0] = char(std::toupper(static_cast<unsigned char>(kind[0])));
    if (typeBlock)
        typeBlock->text = "<size=50%>" + (source.empty() ? std::string() : CoverFlowSpawnerBase::SourceLabel(source)) +
                          "</size>\n" + kind;
    // Both displays then keep what they had, even if a back cover was given.
    if (imageCoverFront.empty()) return;
    if (displayFront) displayFront->Init(Cover(imageCoverFront, timeStamp));
    // A missing back cover repeats the front one.
    if (displayBack) displayBack->Init(Cover(imageCoverBack.empty() ? imageCoverFront : imageCoverBack, timeStamp));
}

void CoverFlowBook::Open(bool instant, float scrollPosition) {
    _onTween(true, instant, scrollPosition);
}

// The touch bar goes off before the movement starts, so that the list cannot be scrolled while it
// closes; _completeOpen turns it on again. The position passed on is not read when closing.
void CoverFlowBook::Close(bool instant) {
    if (_touchBar) _touchBar->SetEnabled(false);
    _onTween(false, instant, 0);
}

// With the default durations of 0.6 and 0.4 the lag is 0.2 seconds. Opening, the covers turn from
// 0 to 0.4 and the elements spread from 0.2 to 0.8. Closing, the elements are drawn in from 0 to
// 0.6 and the covers turn from 0.2 to 0.6, so both end together.
void CoverFlowBook::_onTween(bool open, bool instant, float scrollPosition) {
    const float move = instant ? 0 : _moveDuration, turn = instant ? 0 : _rotateDuration;
    // Opening, the covers turn first and the elements spread after; closing, the elements are drawn in first.
    const float lag = instant ? 0 : _moveDuration - _rotateDuration;
    const float outTo = open ? -_openValue : kClosedOut;
    // With _openValue at 0.45 the back cover goes to 0.55 and the front one to -0.55, each 0.1
    // beyond the elements' edge. Closed, both share the same X.
    const float backX = open ? _openValue + 0.1f : _closeValue, frontX = open ? -0.1f - _openValue : _closeValue;
    const Quat backTurn = open ? Euler(_openBackRotation) : Quat(),
               frontTurn = open ? Euler(_openFrontRotation) : Quat();
    const auto begin = [this, open] { open ? _beginOpen() : _beginClose(); };
    const auto complete = [this, open, scrollPosition] { open ? _completeOpen(scrollPosition) : _completeClose(); };
    // Replaces only X, so the small offsets in Y and Z that the covers were placed with survive.
    const auto atX = [](const Ref<scene::Node>& page, float x) {
        const Vec3 at = page->LocalPosition();
        return Vec3{x, at.y, at.z};
    };

    // The same steps as the animated way, in the same order: begin, final values, complete.
    // Listeners therefore see the same events.
    if (instant) {
        begin();
        if (_flowList) _flowList->SetOutLeft(outTo);
        for (const auto& [page, x, turned] :
             {std::tuple(pageBack, backX, backTurn), std::tuple(pageFront, frontX, frontTurn)}) {
            if (!page) continue;
            // A cover tween still running from an earlier call would otherwise overwrite the final
            // pose in the next frames.
            scene::KillTweens(*page);
            page->SetLocalPosition(atX(page, x));
            page->SetLocalRotation(turned);
        }
        complete();
        return;
    }

    if (_flowList) {
        // The lambdas hold their own reference and test it, because the list may go away while the
        // tween runs.
        const Ref<core::FlowList> flow = _flowList;
        scene::Tween(
            flow, "OutLeft", [flow] { return flow ? flow->OutLeft() : 0.f; },
            [flow](float value) {
                if (flow) flow->SetOutLeft(value);
            },
            outTo, move)
            .SetEase(scene::Ease::OutQuad)
            .SetDelay(open ? lag : 0)
            // The tween is the list's: what it calls of the book lapses with the book.
            .OnStart({this, begin})
            .OnEnd({this, complete});
    } else {
        // The list's tween carries the begin and complete steps. With no list there is nothing to
        // hang them on, so both run now, while the covers still animate below.
        begin();
        complete();
    }
    for (const auto& [page, x, turned] :
         {std::tuple(pageBack, backX, backTurn), std::tuple(pageFront, frontX, frontTurn)}) {
        if (!page) continue;
        scene::TweenLocalPosition(*page, atX(page, x), move).SetEase(scene::Ease::OutQuad);
        scene::TweenLocalRotation(*page, turned, turn).SetEase(scene::Ease::OutQuad).SetDelay(open ? 0 : lag);
    }
}

void CoverFlowBook::_showButtons(bool open, bool close, bool upperClose) {
    if (openButton) openButton->GetNode().SetActive(open);
    if (closeButton) closeButton->GetNode().SetActive(close);
    if (uppoerCloseButton) uppoerCloseButton->GetNode().SetActive(upperClose);
}

// All three buttons are hidden for the length of the movement, so no press can ask for the
// opposite state halfway. The parts are shown first and the row is pushed out of sight, so that no
// element appears before the covers make room.
void CoverFlowBook::_beginOpen() {
    MarkUsed();
    _showButtons(false, false, false);
    Show(slider, true);
    Show(scaler, true);
    Show(pages, true);
    if (_flowList) {
        _flowList->SetValue(kHiddenValue);
        _flowList->SetOutRightDistance(kOpenOutDistance);
        _flowList->SetOutLeftDistance(-kOpenOutDistance);
    }
    OnBeginOpen();
}

// Only now does the row jump from the hidden value to the wanted scroll position. Setting _isOpen
// and marking the use together starts the auto-close time at the end of the opening, not at the
// press.
void CoverFlowBook::_completeOpen(float scrollPosition) {
    _showButtons(false, true, true);
    if (_flowList) {
        _flowList->SetOutRightDistance(kOpenOutDistance);
        _flowList->SetOutLeftDistance(-kOpenOutDistance);
        _flowList->SetValue(scrollPosition);
    }
    if (_touchBar) _touchBar->SetEnabled(true);
    _isOpen = true;
    OnOpen();
    MarkUsed();
}

// The controls go at once, but the container stays, because the elements must be seen while they
// are drawn in.
void CoverFlowBook::_beginClose() {
    _showButtons(false, false, false);
    Show(slider, false);
    Show(scaler, false);
    OnBeginClose();
}

// The counterpart of _beginClose: the container can go now that the row is drawn in. Until this
// point IsOpen still answers true, so during a closing it is no sign that the book stands open.
void CoverFlowBook::_completeClose() {
    _showButtons(true, false, false);
    if (_flowList) _flowList->SetValue(kHiddenValue);
    Show(pages, false);
    _isOpen = false;
    OnClosed();
}

void CoverFlowBook::ListFields(Fields& fields) {
    ATRIUM_FIELDS(pageBack, pageFront, displayFront, displayBack, textBlock, typeBlock, slider, scaler, pages,
                  autoCloseDelay, openButton, closeButton, uppoerCloseButton);
}

void CoverFlowBook::MarkUsed() {
    _lastUse = Time::Now();
}

// Only the room's master asks for the closing, so that the clients do not all send it. With the
// default delay and a last use at 100 seconds, the request goes out in the first frame after 160.
// Ownership is requested before the state is sent, as the master need not be the list's owner.
void CoverFlowBook::OnUpdate() {
    if (!_isOpen || Time::Now() <= _lastUse + autoCloseDelay || !relay::Client::Current().IsMaster() || !_coverFlowSync)
        return;
    MarkUsed();  // one request, not one each frame until the state comes back
    _coverFlowSync->RequestOwnerShip();
    _coverFlowSync->SendOpenState(false);
}

}  // namespace atrium::content
