/*
 * Queues the hits painted on a pen tip and hands them to the transport in blocks from a repeating
 * call, while arriving blocks go straight to the tip's other receivers without touching the queue.
 * HandleHitPoint fills the queue and _send drains it from the front, so points leave in the order
 * they were painted. The event subscription and the repeating call live only between OnEnable and
 * OnDisable.
 */
#include "tools/drawing/whiteboard/DrawSync.h"

#include "tools/drawing/whiteboard/SnapToCanvas.h"

namespace atrium::drawing {

void DrawSync::OnCreate() {
    if (!DrawSyncInterface) DrawSyncInterface = Get<IDrawSync>();
    if (!snap) snap = Get<SnapToCanvas>();
    toolkit::FindHitReceivers(GetNode(), hitPoints, hitLines);
}

void DrawSync::OnEnable() {
    _subscribeNetworkEvents();
    CallEvery("send", 0, UpdateRate, {this, &DrawSync::_send});
}

void DrawSync::OnDisable() {
    _unsubscribeNetworkEvents();
    CancelCalls("send");
}

void DrawSync::_subscribeNetworkEvents() {
    if (DrawSyncInterface) DrawSyncInterface->On_NewPoints_Received.Add(this, &DrawSync::_onNewPointsReceived);
}

void DrawSync::_unsubscribeNetworkEvents() {
    if (DrawSyncInterface) DrawSyncInterface->On_NewPoints_Received.Remove(this, &DrawSync::_onNewPointsReceived);
}

void DrawSync::HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) {
    if (snap && !snap->isActive) return;
    hitDataPointsList.push_back({preview, priority, seed, pressure, position, rotation});
}

void DrawSync::_send() {
    if (hitDataPointsList.empty()) return;
    // With 45 points waiting and a BlockSize of 20, three steps take 20, 20 and 5.
    const size_t count = std::min(hitDataPointsList.size(), size_t(std::max(BlockSize, 1)));
    if (DrawSyncInterface) {
        if (DrawSyncInterface->IsOnline()) {
            DrawSyncInterface->Send_AddNewPoints(
                std::span(hitDataPointsList).first(count),
                DrawSyncInterface->ExecuteLocal() ? DrawTargets::Others : DrawTargets::All);
        } else {
            Log::Info("Not connected. Executing offline");
        }
    }
    // Must follow the send, whose span points into this list. It also runs when nothing was sent,
    // so points painted offline are dropped instead of piling up.
    hitDataPointsList.erase(hitDataPointsList.begin(), hitDataPointsList.begin() + ptrdiff_t(count));
}

void DrawSync::_onNewPointsReceived(std::span<const HitDataPoint> points) {
    for (const Ref<toolkit::IHitPoint>& receiver : hitPoints) {
        // Replaying into this receiver would queue the points again and echo them back to the
        // others.
        if (!receiver || receiver.Get() == this) continue;
        for (const HitDataPoint& point : points)
            receiver->HandleHitPoint(point.Preview, point.Priority, point.Pressure, point.Seed, point.Position,
                                     point.Rotation);
    }
}

void DrawSync::ListFields(Fields& fields) {
    ATRIUM_FIELDS(BlockSize, UpdateRate, DrawSyncInterface, snap);
}

}  // namespace atrium::drawing
