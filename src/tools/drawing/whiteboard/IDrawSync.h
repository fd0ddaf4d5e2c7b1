#pragma once

#include <span>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/Event.h"
#include "tools/drawing/whiteboard/HitDataPoint.h"

namespace atrium::drawing {

/// Who a point block goes to.
enum class DrawTargets { All, AllBuffered, Others, OthersBuffered };

/// The transport of a whiteboard pen's painted points.
class IDrawSync {
public:
    virtual ~IDrawSync() = default;

    /// Raised with each block that arrives.
    Event<std::span<const HitDataPoint>> On_NewPoints_Received;

    /// True when the sender paints locally first, so that a block goes to the others only.
    virtual bool ExecuteLocal() const = 0;
    virtual bool IsOnline() const = 0;
    /// The local user's actor number.
    virtual int GetPlayerId() const = 0;
    virtual void Send_AddNewPoints(std::span<const HitDataPoint> points, DrawTargets targets) = 0;
    virtual void Receive_AddNewPoints(Bytes data) = 0;
};

}  // namespace atrium::drawing
