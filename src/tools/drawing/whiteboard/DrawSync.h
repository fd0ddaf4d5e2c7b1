#pragma once

#include "platform/toolkit/paint/Paint.h"
#include "tools/drawing/whiteboard/IDrawSync.h"

namespace atrium::drawing {

class SnapToCanvas;

/// A receiver on a whiteboard pen's tip that keeps the points painted here while the tip touches a board, and every
/// `UpdateRate` seconds sends the oldest `BlockSize` of them to the others. A block that arrives is replayed into
/// every other receiver of this tip, so each client's board gets the same strokes, and nothing is sent on again.
class DrawSync : public scene::Component, public toolkit::IHitPoint {
public:
    static constexpr int kDefaultBlockSize = 20;

    int BlockSize = kDefaultBlockSize;
    float UpdateRate = 0.2f;
    /// The transport on this node; may be absent.
    Ref<IDrawSync> DrawSyncInterface;
    /// The contact detector on this node; may be absent, and then every point counts.
    Ref<SnapToCanvas> snap;
    /// Kept, oldest first, until a send step takes them.
    std::vector<HitDataPoint> hitDataPointsList;
    /// Every receiver of this node and below, this one included.
    std::vector<Ref<toolkit::IHitPoint>> hitPoints;
    std::vector<Ref<toolkit::IHitLine>> hitLines;

    void HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) override;
    void Dispose() {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Dispose(); }

    void _subscribeNetworkEvents();
    void _unsubscribeNetworkEvents();
    void _send();
    void _onNewPointsReceived(std::span<const HitDataPoint> points);
};

}  // namespace atrium::drawing
