#pragma once

#include "platform/toolkit/point/Beam.h"

namespace atrium::toolkit {

class StraightBeam : public Beam {
public:
    float maxLength = 100;
    float width = 0.004f;
    float cursorScale = 0.1f;

    void ListFields(Fields& fields) override;

protected:
    void Trace() override;
};

/// The arc for teleporting: straight ahead up to a joint, and from there down to the floor.
class ArcBeam : public Beam {
public:
    float maxForward = 10;
    float maxDown = 100;
    /// The arc gets shorter again when the hand's upward slope, in percent of straight up, is above this.
    float heightLimit = 60;
    /// How far above the joint the curve is pulled.
    float curveOffset = 0.5f;
    /// The steepest surface that counts as floor, in degrees.
    float maxSlope = 50;
    float width = 0.015f;

    static Vec3 Bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

    void ListFields(Fields& fields) override;

protected:
    /// The next three, in turn.
    void Trace() override;
    /// Gives the joint.
    virtual Vec3 CastForward();
    /// Gives the landing spot, and sets the destination.
    virtual Vec3 CastDown(Vec3 joint);
    /// Draws the curve and places the cursor.
    virtual void Finish(Vec3 joint, Vec3 landing);
    virtual void DrawCurve(Vec3 joint, Vec3 landing);
    bool ValidDestination() override;

    /// The straight part's ray and length, after the height limit.
    std::pair<Ray, float> Aim();

private:
    /// The last forward below the height limit.
    Vec3 _levelForward = kForward;
};

}  // namespace atrium::toolkit
