#pragma once

#include "foundation/core/flow_list/IFlowList.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// The ranges and defaults of a list's settings.
struct FlowListDefaults {
    static constexpr float GapMin = 0, GapMax = 10, GapDefault = 0.1f;
    static constexpr float OutDefault = 1, OutDistanceDefault = 0.5f, OutMultiplierDefault = 0;
    static constexpr float OutRotationDefault = 90, ZMultiplierDefault = 0.01f;
    /// Half an element's size, on either side of its place.
    static constexpr float ScaleMultiplier = 0.5f;
    static constexpr float EqualFloatTolerance = 0.00001f;
};

/// One step of a glide towards an aim: an aim beyond 0 and 1 is pulled back by `overflowValue` towards the end it
/// passed, and the value covers `easeMultiplier` of the way that is left. Returns the next value.
float EaseTowards(float value, float& aim, float easeMultiplier, float overflowValue);

/// What the flow list and its older form share: the zones, and the pass that lays a row of elements out for a scroll
/// value. It moves no node itself.
class FlowListBase : public scene::Component {
public:
    int IndexMin() const { return _indexMin; }
    int IndexMax() const { return _indexMax; }
    int LastIndexMin() const { return _lastIndexMin; }
    int LastIndexMax() const { return _lastIndexMax; }
    /// The union of the visible ranges before and after the latest pass that set it.
    int IndexRangeMin() const { return _indexRangeMin; }
    int IndexRangeMax() const { return _indexRangeMax; }
    int Count() const { return int(_orgPositions.size()); }
    float PositionMax() const { return _positionMax; }
    float GetValue() const { return _value; }
    FlowListDirection Direction() const { return _direction; }
    void SetDirection(FlowListDirection direction) { _direction = direction; }

    float OutLeft() const { return _outLeft; }
    void SetOutLeft(float value);
    float OutRight() const { return _outRight; }
    void SetOutRight(float value);
    bool LinkOut() const { return _linkOut; }
    void SetLinkOut(bool linked) { _linkOut = linked; }
    float OutLeftDistance() const { return _outLeftDistance; }
    void SetOutLeftDistance(float value);
    float OutRightDistance() const { return _outRightDistance; }
    void SetOutRightDistance(float value);
    bool LinkOutDistance() const { return _linkOutDistance; }
    void SetLinkOutDistance(bool linked) { _linkOutDistance = linked; }
    float OutLeftMultiplier() const { return _outLeftMultiplier; }
    void SetOutLeftMultiplier(float value) {
        _setLook(_outLeftMultiplier, _outRightMultiplier, value, _linkOutMultiplier, true);
    }
    float OutRightMultiplier() const { return _outRightMultiplier; }
    void SetOutRightMultiplier(float value) {
        _setLook(_outRightMultiplier, _outLeftMultiplier, value, _linkOutMultiplier, true);
    }
    bool LinkOutMultiplier() const { return _linkOutMultiplier; }
    void SetLinkOutMultiplier(bool linked) { _linkOutMultiplier = linked; }
    float OutRotationLeft() const { return _outRotationLeft; }
    void SetOutRotationLeft(float value) {
        _setLook(_outRotationLeft, _outRotationRight, value, _linkOutRotation, false);
    }
    float OutRotationRight() const { return _outRotationRight; }
    void SetOutRotationRight(float value) {
        _setLook(_outRotationRight, _outRotationLeft, value, _linkOutRotation, false);
    }
    bool LinkOutRotation() const { return _linkOutRotation; }
    void SetLinkOutRotation(bool linked) { _linkOutRotation = linked; }
    float ZMultiplierLeft() const { return _zMultiplierLeft; }
    void SetZMultiplierLeft(float value) {
        _setLook(_zMultiplierLeft, _zMultiplierRight, value, _linkZMultiplier, false);
    }
    float ZMultiplierRight() const { return _zMultiplierRight; }
    void SetZMultiplierRight(float value) {
        _setLook(_zMultiplierRight, _zMultiplierLeft, value, _linkZMultiplier, false);
    }
    bool LinkZMultiplier() const { return _linkZMultiplier; }
    void SetLinkZMultiplier(bool linked) { _linkZMultiplier = linked; }

    const std::vector<Vec3>& Positions() const { return _positions; }
    const std::vector<Vec3>& Scales() const { return _scales; }
    const std::vector<Vec3>& Rotations() const { return _rotations; }

    float GetNormalizedValueForIndex(int index) const;

    FlowListEvent& OnInit() { return _onInit; }
    FlowListValueEvent& OnValueChanged() { return _onValueChanged; }

    void ListFields(Fields& fields) override;

protected:
    FlowListBase() { _updateOutLeft(), _updateOutRight(); }

    // Each pushes a coordinate that lies in its zone, and says how far in it is, from 0 to 1.
    virtual float _enterLeftZone(float& coordinate) const = 0;
    virtual float _enterRightZone(float& coordinate) const = 0;
    /// After a start or a width of a zone changed.
    virtual void _zoneChanged(bool isLeft) = 0;
    /// After a push, a turn or a depth changed.
    virtual void _lookChanged(bool isPush) = 0;

    /// The far ends and the widths of the zones, from their settings.
    void _updateOutLeft();
    void _updateOutRight();
    /// The element rests `gap` and this share of its own and its neighbour's size beyond that neighbour.
    void _append(Vec3 size, Vec3 scale, Vec3 rotation, float sizeShare, float gap);
    /// Each element's resting place along the axis over `PositionMax`.
    void _normalize();
    void _clearElements();
    /// Stores the value. False, and no event, when there are no elements.
    bool _layOut(float value);
    /// At equal distances, the later one.
    int _nearestIndex(float value) const;

    // The settings.
    FlowListDirection _direction = FlowListDirection::X;
    float _value = 0;
    float _outLeft = -FlowListDefaults::OutDefault, _outRight = FlowListDefaults::OutDefault;
    bool _linkOut = true;
    /// Signed: the left (or lower) zone reaches towards lower coordinates.
    float _outLeftDistance = -FlowListDefaults::OutDistanceDefault;
    float _outRightDistance = FlowListDefaults::OutDistanceDefault;
    bool _linkOutDistance = true;
    /// An extra push outwards.
    float _outLeftMultiplier = FlowListDefaults::OutMultiplierDefault;
    float _outRightMultiplier = FlowListDefaults::OutMultiplierDefault;
    bool _linkOutMultiplier = true;
    /// The degrees that an element has turned, and the depth it has gained, at a zone's far end.
    float _outRotationLeft = FlowListDefaults::OutRotationDefault;
    float _outRotationRight = FlowListDefaults::OutRotationDefault;
    bool _linkOutRotation = true;
    float _zMultiplierLeft = FlowListDefaults::ZMultiplierDefault;
    float _zMultiplierRight = FlowListDefaults::ZMultiplierDefault;
    bool _linkZMultiplier = true;

    // The far ends of the zones, and their signed widths as the pass takes them.
    float _outPosLeftB = 0, _outPosRightB = 0;
    float _outLeftDist = 0, _outRightDist = 0;

    // One entry for each element, in order: its size, its resting scale, rotation and place, and the value at which
    // it stands at the origin.
    std::vector<Vec3> _sizes, _orgScales, _orgRotations, _orgPositions;
    std::vector<float> _orgPositionsNormalized;
    float _positionMax = 0;
    int _indexMin = 0, _indexMax = 0, _lastIndexMin = 0, _lastIndexMax = 0;
    int _indexRangeMin = 0, _indexRangeMax = 0;
    /// The earlier list takes a new union range only from a pass that changed the visible range.
    bool _rangeOnlyOnChange = false;

    FlowListEvent _onInit;
    FlowListValueEvent _onValueChanged;

private:
    void _setLook(float& field, float& other, float value, bool linked, bool isPush);
    void _place(int index);

    std::vector<Vec3> _positions, _scales, _rotations;
};

}  // namespace atrium::core
