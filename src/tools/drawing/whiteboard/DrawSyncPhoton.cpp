/*
 * Carries point blocks between clients as a remote call on the node's view. Sending packs the
 * points into compressed bytes and addresses the call; receiving unpacks them under a size limit
 * and raises On_NewPoints_Received, which DrawSync listens to.
 */
#include "tools/drawing/whiteboard/DrawSyncPhoton.h"

#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/drawing/whiteboard/DrawSync.h"

namespace atrium::drawing {

namespace {

// All has no case of its own and takes the default, so the sender's copy also comes by way of the
// server.
relay::Address AddressOf(DrawTargets targets) {
    switch (targets) {
        case DrawTargets::AllBuffered: return relay::Target::AllBufferedViaServer;
        case DrawTargets::Others: return relay::Target::Others;
        case DrawTargets::OthersBuffered: return relay::Target::OthersBuffered;
        default: return relay::Target::AllViaServer;
    }
}

}  // namespace

void DrawSyncPhoton::OnCreate() {
    // The name bound here must match the one passed to Call in Send_AddNewPoints.
    if (const Ref<relay::View> view = GetView())
        view->Bind("Receive_AddNewPoints", this, &DrawSyncPhoton::Receive_AddNewPoints);
}

bool DrawSyncPhoton::IsOnline() const {
    return relay::Client::Current().IsConnected();
}

int DrawSyncPhoton::GetPlayerId() const {
    return relay::Client::Current().Me().ActorNumber();
}

void DrawSyncPhoton::Send_AddNewPoints(std::span<const HitDataPoint> points, DrawTargets targets) {
    const Ref<relay::View> view = GetView();
    // A block that can't go out now is dropped silently and not retried, since DrawSync removes
    // its points either way.
    if (!IsOnline() || !relay::Client::Current().InRoom() || !view || view->Id() == 0) return;
    view->Call(AddressOf(targets), "Receive_AddNewPoints", pointblock::ToArray(points, true));
}

void DrawSyncPhoton::Receive_AddNewPoints(Bytes data) {
    const Ref<DrawSync> pen = Get<DrawSync>();
    // The limit comes from the receiving pen, so its BlockSize must not be smaller than the
    // sender's.
    const size_t most = pen ? size_t(std::max(pen->BlockSize, 0)) : DrawSync::kDefaultBlockSize;
    std::optional<std::vector<HitDataPoint>> points = pointblock::FromArray(data, true, most);
    if (!points) {
        Log::Warning("[DrawSyncPhoton] A point block that is damaged or too large was dropped ({} bytes)", data.size());
        return;
    }
    // The span views a local vector, so it is valid only until this method returns.
    On_NewPoints_Received(std::span<const HitDataPoint>(*points));
}

void DrawSyncPhoton::ListFields(Fields& fields) {
    ATRIUM_FIELDS(LocalFirst, TakeOwnership);
}

}  // namespace atrium::drawing
