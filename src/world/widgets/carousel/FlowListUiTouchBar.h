#pragma once

#include "world/widgets/carousel/FlowListUiScrollAbstract.h"

namespace atrium::widgets {

/// Moves the list along with the finger, throws it on release, and lets it glide to rest.
class FlowListUiTouchBar : public FlowListUiScrollAbstract {
public:
    /// How near its aim a glide ends.
    static constexpr float UpdateTolerance = 0.00005f;

    /// A throw ends on the nearest element.
    bool _snap = true;
    /// In the list's units: the least move that counts, and the last move from which a release is a throw.
    float _touchTolerance = 0.001f, _throwTolerance = 0.025f;
    float _aimMultiplier = 20;
    /// The share of the way to the aim that a frame of a glide covers, and how far a frame pulls back an aim beyond
    /// the ends.
    float _easeMultiplier = 0.075f, _overflowValue = 0.25f;

    bool IsGliding() const { return _updating; }

    void ListFields(Fields& fields) override;

protected:
    void OnDisable() override;

    void _updateValue() override;
    bool _isMove(float distance) const override { return distance > _touchTolerance; }
    void _handleTriggerExit() override;
    void _idle() override;
    Vec3 _gripPoint() const override;

private:
    /// The pointer's last move, in the list's values.
    float _valueOfMove() const;

    /// Where the glide heads, and where it is.
    float _aim = 0, _value = 0;
    /// The last move of the pointer, and then the way left to glide.
    float _distance = 0;
    /// The last move in the list's values.
    float _normalized = 0;
    bool _updating = false;
};

}  // namespace atrium::widgets
