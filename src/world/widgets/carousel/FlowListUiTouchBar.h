#pragma once

#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

/// Moves the list along with the finger, throws it on release, and lets it glide to rest.
class FlowListUiTouchBar : public FlowListUiScrollAbstract {
public:
    /// A throw ends on the nearest element.
    bool snap = true;
    /// In the list's units: the least move that counts, and the last move from which a release is a throw.
    float touchTolerance = 0.001f, throwTolerance = 0.025f;
    float aimMultiplier = 20;
    /// The share of the way to the aim that a frame of a glide covers, and how far a frame pulls back an aim beyond
    /// the ends.
    float _easeMultiplier = 0.075f, _overflowValue = 0.25f;
    /// How near its aim a glide ends.
    static constexpr float UpdateTolerance = 0.00005f;

    bool IsGliding() const { return _isGliding; }

    void ListFields(Fields& fields) override;

protected:
    void OnDisable() override;

    void _updateValue() override;
    bool _isMove(float distance) const override { return distance > touchTolerance; }
    void _handleTriggerExit() override;
    void _idle() override;
    Vec3 _gripPoint() const override;

private:
    float _valueOfMove() const;

    float _aim = 0, _value = 0;
    bool _isGliding = false;
};

}  // namespace atrium::widgets
