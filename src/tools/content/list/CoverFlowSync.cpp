/*
 * Keeps a list's scroll position and its book's open state alike for everyone in a room. The
 * view's owner sends its scrolling to the others, who store it in SyncedPosition and move their
 * own list. Whoever opens or closes the book first asks for ownership, and the new state then goes
 * to all. While a received or stored position is applied, _isApplying marks the change as not the
 * user's, so it isn't sent out again.
 */
#include "tools/content/list/CoverFlowSync.h"

#include <algorithm>

#include "foundation/core/flow_list/FlowList.h"
#include "platform/relay/Client.h"
#include "platform/relay/Player.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowList.h"
#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::content {

namespace {

constexpr float kCatchUpSeconds = 0.1f;

}  // namespace

bool CoverFlowSync::IsOwner() const {
    // False without a view, so a list outside a room has no owner by this test.
    const Ref<relay::View> view = GetView();
    return view && view->OwnerActor() == relay::Client::Current().Me().ActorNumber();
}

void CoverFlowSync::RequestOwnerShip() {
    const Ref<relay::View> view = GetView();
    if (view && !IsOwner()) view->RequestOwnership();
}

void CoverFlowSync::OnCreate() {
    _flowList = Get<core::FlowList>();
    if (_flowList) _flowList->OnValueChanged().Add(this, &CoverFlowSync::_onScrollValueChangedOwner);
    _coverFlowBook = GetNode().GetInChildren<CoverFlowBook>(scene::Search::All);
    const Ref<relay::View> view = GetView();
    if (!view) return;
    view->Bind("_updateSlaveScrollValue", this, &CoverFlowSync::_updateSlaveScrollValue);
    view->Bind("_receiveOpenState", this, &CoverFlowSync::_receiveOpenState);
    const Value::Array& data = view->SpawnData();
    // Spawn data of one entry or none carries no settings, and the list keeps its own.
    if (data.size() <= 1) return;
    relay::Client& client = relay::Client::Current();
    // The first entry, when it is a number, names the actor that shall own the list. Only the
    // master hands it over, so it happens once.
    if (client.IsMaster() && data[0].IsNumber()) view->TransferOwnership(int(data[0].ToDouble()));
    if (const Ref<CoverFlowList> list = Get<CoverFlowList>()) list->SetConfig(data);
}

void CoverFlowSync::SendOpenState(bool open) {
    RequestOwnerShip();
    // A closed book opens at the start; one that is already open, or is closing, keeps the shared
    // position.
    const float position = open && _coverFlowBook && !_coverFlowBook->IsOpen() ? 0 : SyncedPosition;
    const Ref<relay::View> view = GetView();
    // Outside a room the change is applied directly, by the same method that the room's call would
    // reach.
    if (!relay::Client::Current().InRoom() || !view) return _receiveOpenState(open, false, position);
    view->Call(relay::Target::All, "_receiveOpenState", open, false, position);
}

void CoverFlowSync::_receiveOpenState(bool open, bool instant, float position) {
    if (!_coverFlowBook) return;
    // Has to come before the clamp, which would let NaN through.
    if (!std::isfinite(position)) position = 0;
    if (open) {
        // Opening can move the list and so raise its value callback; the flag keeps that from
        // going out as scrolling.
        _isApplying = true;
        _coverFlowBook->Open(instant, std::clamp(position, 0.f, 1.f));
        _isApplying = false;
    } else {
        _coverFlowBook->Close(instant);
    }
}

void CoverFlowSync::_onScrollValueChangedOwner(float value) {
    // Comes before the checks, so positions that arrive from others also count as use of the book.
    if (_coverFlowBook) _coverFlowBook->MarkUsed();
    if (_isApplying) return;
    const relay::Client& client = relay::Client::Current();
    const Ref<relay::View> view = GetView();
    if (!client.InRoom() || !view) {
        SyncedPosition = std::clamp(value, 0.f, 1.f);
        return;
    }
    // Without ownership the list may move here, but neither the others nor SyncedPosition follow.
    if (!IsOwner()) return;
    // Sent as it is; the receivers check and clamp it themselves. A value of 1.2 ends as 1 on both
    // sides.
    view->Call(relay::Target::Others, "_updateSlaveScrollValue", value);
    SyncedPosition = std::clamp(value, 0.f, 1.f);
}

void CoverFlowSync::_updateSlaveScrollValue(float value) {
    // The owner sets the place; what the one before it sent on its way here is older.
    if (!std::isfinite(value) || IsOwner()) return;
    SyncedPosition = std::clamp(value, 0.f, 1.f);
    if (!_flowList) return;
    _isApplying = true;
    _flowList->SetValue(SyncedPosition);
    _isApplying = false;
}

void CoverFlowSync::OnOwnershipRequest(relay::Player& requester) {
    const Ref<relay::View> view = GetView();
    // The owner answers the request; when the view has none, any client that gets it may.
    if (!view || (!IsOwner() && view->HasOwner())) return;
    view->TransferOwnership(requester);
    view->Call(relay::Actor{requester.ActorNumber()}, "_updateSlaveScrollValue", SyncedPosition);
}

void CoverFlowSync::OnOwnershipTransfered(Ref<relay::Player> previousOwner) {
    const Ref<widgets::FlowListUi> controls = Get<widgets::FlowListUi>();
    if (IsOwner() && _flowList && controls && controls->HasActiveScroll()) {
        // The hand that asked is still scrolling: where it has the list is the list's place now, for everyone.
        _onScrollValueChangedOwner(_flowList->GetValue());
    } else if (IsOwner() && _flowList) {
        // A new owner that isn't scrolling takes over the last shared place, without sending it
        // again.
        _isApplying = true;
        _flowList->SetValue(SyncedPosition);
        _isApplying = false;
    }
    onOwnerChanged(IsOwner());
}

void CoverFlowSync::OnOwnershipTransferFailed(relay::Player& sender) {
    const Ref<relay::View> view = GetView();
    Log::Info("OnOwnershipTransferFailed {}  owner:{}", view ? view->Id() : 0, view ? view->OwnerActor() : 0);
}

void CoverFlowSync::OnPlayerEnteredRoom(relay::Player& player) {
    Run(_catchUp(player.ActorNumber()));
}

Task<> CoverFlowSync::_catchUp(int actor) {
    co_await Seconds(kCatchUpSeconds);
    const Ref<relay::View> view = GetView();
    // Each client runs this for a newcomer, but only the owner answers. It is asked after the
    // wait, as ownership may have changed meanwhile.
    if (!view || !IsOwner()) co_return;
    // Sent as instant, so the newcomer finds the book as it is instead of watching it open.
    if (_coverFlowBook)
        view->Call(relay::Actor{actor}, "_receiveOpenState", _coverFlowBook->IsOpen(), true, SyncedPosition);
    // Also sent on its own, since a list without a book gets no open state to carry the position.
    view->Call(relay::Actor{actor}, "_updateSlaveScrollValue", SyncedPosition);
}

}  // namespace atrium::content
