#pragma once

#include <string>
#include <vector>

#include "platform/base/Fields.h"
#include "platform/xr/TrackingState.h"

namespace atrium::xr {

/// How far a finger is bent, from 0 (straight) to 1 (as in a fist).
float CurlOf(const HandState& hand, Finger finger);
/// The pinch strengths that follow from the joints, for devices that report none.
void MeasurePinches(HandState& hand);
/// A hand of average size.
HandState PosedHand(Side side, const Pose& palm, const std::array<float, kFingerCount>& curls);

/// A shape of the hand and, if asked for, the way its palm faces.
struct Gesture {
    enum class Measure { Curl, Pinch };
    enum class Facing { Anywhere, Up, Down, Head, AwayFromHead };

    struct Condition {
        Finger finger = Finger::Index;
        Measure measure = Measure::Curl;
        float min = 0, max = 1;
        ATRIUM_RECORD(finger, measure, min, max)
    };

    std::string name;
    std::vector<Condition> conditions;
    Facing palm = Facing::Anywhere;
    float palmTolerance = 60;
    ATRIUM_RECORD(name, conditions, palm, palmTolerance)

    /// Never for a hand that is not tracked.
    bool Matches(const HandState& hand, const Pose& head) const;

    static Gesture Pinch(Finger finger);
    static Gesture Fist();
    static Gesture Point();
};

}  // namespace atrium::xr
