#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

// The kinds of event that the lists raise.
using FlowListEvent = Event<>;
using FlowListValueEvent = Event<float>;
/// The aim and the index it is nearest to.
using FlowListAimEvent = Event<float, int>;
/// The visible range, and the one before it.
using FlowListIndexesEvent = Event<int, int, int, int>;

/// `X` runs towards +x, and `Y` towards -y.
enum class FlowListDirection { X, Y };

/// The ranges and defaults of a list's settings.
struct FlowListDefaults {
    static constexpr float GapMin = 0, GapMax = 10, GapDefault = 0.1f;
    static constexpr float OutDefault = 1, OutDistanceDefault = 0.5f, OutMultiplierDefault = 0;
    static constexpr float OutRotationDefault = 90, ZMultiplierDefault = 0.01f;
    /// Half an element's size, on either side of its place.
    static constexpr float ScaleMultiplier = 0.5f;
    static constexpr float EqualFloatTolerance = 0.00001f;
};

/// The stretch at one end of a list in which elements shrink, turn away and vanish.
struct FlowListZone {
    float start = FlowListDefaults::OutDefault;
    /// Its signed width: negative for the left (or lower) zone.
    float distance = FlowListDefaults::OutDistanceDefault;
    /// An extra push outwards.
    float multiplier = FlowListDefaults::OutMultiplierDefault;
    /// The degrees that an element has turned, and the depth it has gained, at the far end.
    float rotation = FlowListDefaults::OutRotationDefault;
    float depth = FlowListDefaults::ZMultiplierDefault;
    ATRIUM_RECORD(start, distance, multiplier, rotation, depth)

    float FarEnd() const { return start + distance; }
};

/// What the flow list and its older form share: the zones, and the pass that lays a row of elements out for a scroll
/// value. It moves no node itself.
class FlowListBase : public scene::Component {
public:
    FlowListDirection direction = FlowListDirection::X;
    /// For builders. A running list is changed through the setters, which lay it out again.
    FlowListZone left{-FlowListDefaults::OutDefault, -FlowListDefaults::OutDistanceDefault}, right;
    /// Whether a setter also sets the other side: start and width mirrored, the rest alike.
    bool linkOut = true, linkOutDistance = true, linkOutMultiplier = true, linkOutRotation = true,
         linkZMultiplier = true;

    FlowListEvent OnInit;
    /// After every layout pass.
    FlowListValueEvent OnValueChanged;

    float OutLeft() const { return left.start; }
    float OutRight() const { return right.start; }
    float OutLeftDistance() const { return left.distance; }
    float OutRightDistance() const { return right.distance; }
    float OutLeftMultiplier() const { return left.multiplier; }
    float OutRightMultiplier() const { return right.multiplier; }
    float OutRotationLeft() const { return left.rotation; }
    float OutRotationRight() const { return right.rotation; }
    float ZMultiplierLeft() const { return left.depth; }
    float ZMultiplierRight() const { return right.depth; }
    void SetOutLeft(float value) { _setBound(left, &FlowListZone::start, value, linkOut); }
    void SetOutRight(float value) { _setBound(right, &FlowListZone::start, value, linkOut); }
    void SetOutLeftDistance(float value) { _setBound(left, &FlowListZone::distance, value, linkOutDistance); }
    void SetOutRightDistance(float value) { _setBound(right, &FlowListZone::distance, value, linkOutDistance); }
    void SetOutLeftMultiplier(float value) { _setLook(left, &FlowListZone::multiplier, value, linkOutMultiplier); }
    void SetOutRightMultiplier(float value) { _setLook(right, &FlowListZone::multiplier, value, linkOutMultiplier); }
    void SetOutRotationLeft(float value) { _setLook(left, &FlowListZone::rotation, value, linkOutRotation); }
    void SetOutRotationRight(float value) { _setLook(right, &FlowListZone::rotation, value, linkOutRotation); }
    void SetZMultiplierLeft(float value) { _setLook(left, &FlowListZone::depth, value, linkZMultiplier); }
    void SetZMultiplierRight(float value) { _setLook(right, &FlowListZone::depth, value, linkZMultiplier); }

    /// 0 puts the first element at the origin, and 1 the last.
    float GetValue() const { return _value; }
    int Count() const { return int(_elements.size()); }
    /// Where the last element rests along the axis.
    float PositionMax() const { return _positionMax; }
    /// The value at which an element stands at the origin; 0 before the first, and 1 after the last.
    float GetNormalizedValueForIndex(int index) const;

    // The visible elements after the last pass, those before it, and the range around both.
    int IndexMin() const { return _visible.min; }
    int IndexMax() const { return _visible.max; }
    int LastIndexMin() const { return _lastVisible.min; }
    int LastIndexMax() const { return _lastVisible.max; }
    int IndexRangeMin() const { return std::min(_visible.min, _lastVisible.min); }
    int IndexRangeMax() const { return std::max(_visible.max, _lastVisible.max); }

    // The result of the last pass, as local values. Rotations are Euler angles.
    const std::vector<Vec3>& Positions() const { return _positions; }
    const std::vector<Vec3>& Scales() const { return _scales; }
    const std::vector<Vec3>& Rotations() const { return _rotations; }

    void ListFields(Fields& fields) override;

protected:
    struct Element {
        float coordinate;
        Vec3 size, scale, rotation;
    };
    struct Range {
        int min = 0, max = 0;
        bool operator==(const Range&) const = default;
    };

    // Each pushes a coordinate that lies in its zone, and says how far in it is, from 0 to 1.
    virtual float _enterLeftZone(float& coordinate) const = 0;
    virtual float _enterRightZone(float& coordinate) const = 0;
    virtual void _onBoundChanged(const FlowListZone& zone) = 0;
    virtual void _onLookChanged(float FlowListZone::* field) = 0;

    /// The element rests `gap` and this share of its own and its neighbour's size beyond that neighbour.
    void _append(Vec3 size, Vec3 scale, Vec3 rotation, float sizeShare, float gap);
    void _clearElements();
    /// Stores the value. False, and no event, when there are no elements.
    bool _layOut(float value);
    /// At equal distances, the later one.
    int _nearestIndex(float value) const;

    std::vector<Element> _elements;
    Range _visible, _lastVisible;
    float _value = 0;

private:
    void _setBound(FlowListZone& zone, float FlowListZone::* field, float value, bool linked);
    void _setLook(FlowListZone& zone, float FlowListZone::* field, float value, bool linked);
    void _place(int index);

    std::vector<Vec3> _positions, _scales, _rotations;
    float _positionMax = 0;
};

/// How a thrown list comes to rest.
struct FlowListGlide {
    /// The share of the remaining way that one step covers.
    float easeMultiplier = 0.075f;
    /// How far one step pulls back an aim that lies beyond the ends.
    float overflowValue = 0.25f;
    ATRIUM_RECORD(easeMultiplier, overflowValue)

    /// The next value.
    float Step(float value, float& aim) const {
        aim = MoveTowards(aim, Clamp01(aim), overflowValue);
        return value - (value - aim) * easeMultiplier;
    }
};

}  // namespace atrium::core
