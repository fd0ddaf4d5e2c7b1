#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Node.h"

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

/// What the views and the scroll controls of a carousel reach its layout through. The operations that change the
/// list return it, so that they chain.
class IFlowList {
public:
    using Elements = std::vector<Ref<scene::Node>>;
    using Sizes = std::vector<Vec3>;

    virtual ~IFlowList() = default;

    /// Takes the elements, whose present scales and rotations become their resting ones, and lays them out.
    virtual IFlowList& Init(const Elements& elements, const Sizes& sizes) = 0;

    // The visible elements after the last pass, those before it, and the range around both.
    virtual int IndexMin() const = 0;
    virtual int IndexMax() const = 0;
    virtual int LastIndexMin() const = 0;
    virtual int LastIndexMax() const = 0;
    virtual int IndexRangeMin() const = 0;
    virtual int IndexRangeMax() const = 0;
    virtual int Count() const = 0;
    /// Where the last element rests along the axis.
    virtual float PositionMax() const = 0;

    /// 0 puts the first element at the origin, and 1 the last. Setting it lays the list out.
    virtual float GetValue() const = 0;
    virtual void SetValue(float value) = 0;
    /// Setting it tells the next `Init`.
    virtual FlowListDirection Direction() const = 0;
    virtual void SetDirection(FlowListDirection direction) = 0;

    // The zones at either end: where each starts, its signed width, its push outwards, the turn and the depth at its
    // far end; and whether setting one side sets the other (the start and the width mirrored, the rest alike).
    virtual float OutLeft() const = 0;
    virtual void SetOutLeft(float value) = 0;
    virtual float OutRight() const = 0;
    virtual void SetOutRight(float value) = 0;
    virtual bool LinkOut() const = 0;
    virtual void SetLinkOut(bool linked) = 0;
    virtual float OutLeftDistance() const = 0;
    virtual void SetOutLeftDistance(float value) = 0;
    virtual float OutRightDistance() const = 0;
    virtual void SetOutRightDistance(float value) = 0;
    virtual bool LinkOutDistance() const = 0;
    virtual void SetLinkOutDistance(bool linked) = 0;
    virtual float OutLeftMultiplier() const = 0;
    virtual void SetOutLeftMultiplier(float value) = 0;
    virtual float OutRightMultiplier() const = 0;
    virtual void SetOutRightMultiplier(float value) = 0;
    virtual bool LinkOutMultiplier() const = 0;
    virtual void SetLinkOutMultiplier(bool linked) = 0;
    virtual float OutRotationLeft() const = 0;
    virtual void SetOutRotationLeft(float value) = 0;
    virtual float OutRotationRight() const = 0;
    virtual void SetOutRotationRight(float value) = 0;
    virtual bool LinkOutRotation() const = 0;
    virtual void SetLinkOutRotation(bool linked) = 0;
    virtual float ZMultiplierLeft() const = 0;
    virtual void SetZMultiplierLeft(float value) = 0;
    virtual float ZMultiplierRight() const = 0;
    virtual void SetZMultiplierRight(float value) = 0;
    virtual bool LinkZMultiplier() const = 0;
    virtual void SetLinkZMultiplier(bool linked) = 0;

    // The result of the last pass, as local values. Rotations are Euler angles.
    virtual const std::vector<Vec3>& Positions() const = 0;
    virtual const std::vector<Vec3>& Scales() const = 0;
    virtual const std::vector<Vec3>& Rotations() const = 0;

    /// Shows an element at the origin; the index is clamped to the list.
    virtual IFlowList& SetIndex(int index) = 0;
    /// Empties the list, and sets the value and the ranges to 0.
    virtual IFlowList& Clear() = 0;
    /// After `Init`. It shows with the next pass.
    virtual IFlowList& Add(const scene::Node& element, Vec3 size) = 0;
    // Reserved: these change nothing.
    virtual IFlowList& Add(const Elements& elements, const Sizes& sizes) = 0;
    virtual IFlowList& Insert(const scene::Node& element, Vec3 size, int index) = 0;
    virtual IFlowList& Insert(const Elements& elements, const Sizes& sizes, int index) = 0;
    virtual IFlowList& RemoveAt(int index) = 0;
    virtual IFlowList& RemoveRange(int index, int count) = 0;

    /// The value at which an element stands at the origin; 0 before the first, and 1 after the last.
    virtual float GetNormalizedValueForIndex(int index) const = 0;
    /// The value of the element nearest to a value; 0 and 1 beyond the ends.
    virtual float GetSnapValue(float value) const = 0;

    /// At the end of `Init`, after its pass.
    virtual FlowListEvent& OnInit() = 0;
    /// After every layout pass, with its value.
    virtual FlowListValueEvent& OnValueChanged() = 0;
    /// With the zone's start, after the pass that a change of its start or width caused.
    virtual FlowListValueEvent& OnOutLeftChanged() = 0;
    virtual FlowListValueEvent& OnOutRightChanged() = 0;
};

}  // namespace atrium::core
