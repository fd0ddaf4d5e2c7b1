#pragma once

#include "foundation/core/flow_list/FlowListBase.h"

namespace atrium::core {

/// The earlier form of `FlowList`, which is dragged and thrown itself. It takes one step towards its aim only when it
/// is given elements, or a zone is moved.
class FlowListOld : public FlowListBase {
public:
    static constexpr float MinDistance = 0.000005f;

    FlowListOld();

    /// From 0 to 10, between neighbours in either direction.
    float _gap = 0.1f;
    /// A throw ends on an element.
    bool _snap = false;
    /// The share of the way to the aim that a step covers, from 0.025 to 0.25, and how far a step pulls back an aim
    /// beyond the ends, from 0.01 to 2.
    float _easeMultiplier = 0.075f, _overflowValue = 0.25f;

    /// For listeners of the earlier list; nothing raises it.
    FlowListEvent OnComplete;
    /// The aim, and the index that it points at.
    FlowListAimEvent OnAimChanged;
    /// The new first and last visible index, and then the old ones.
    FlowListIndexesEvent OnIndexesChanged;

    void Init(const std::vector<Ref<scene::Node>>& elements, const std::vector<Vec3>& sizes);
    /// These two keep the sizes and rotations of the elements that it has, and throw when it has too few.
    void Init(const std::vector<Vec3>& scales);
    void Init(Vec3 scale, int count);

    void StartDrag() { _isDragging = true; }
    /// Moves the list while it is dragged; otherwise aims it.
    void SetPosition(float value);
    void StopDrag();
    void SetValueNormalized(float value);
    void SetIndex(int index);

    float Aim() const { return _aim; }
    int AimIndex() const { return _aimIndex; }
    /// Easing was asked for since the list was last dragged.
    bool IsUpdating() const { return _isUpdating; }

    /// Releases nothing: the list holds nothing of others.
    void Dispose() {}

    void ListFields(Fields& fields) override;

private:
    float _enterLeftZone(float& coordinate) const override;
    float _enterRightZone(float& coordinate) const override;
    void _zoneChanged(bool) override { _ease(); }
    void _lookChanged(bool isPush) override;

    void _rescale(const std::vector<Vec3>& scales, bool fixedWidth);
    void _start(const std::vector<Vec3>& sizes, const std::vector<Vec3>& scales, const std::vector<Vec3>& rotations,
                bool fixedWidth);
    void _ease();
    void _aimAt(float aim);

    float _lastValue = 0;
    /// The last step of a drag, and its sign.
    float _distance = 0;
    int _scrollDirection = 1;
    float _aim = 0;
    int _aimIndex = 0;
    /// From the value to the aim.
    float _aimDistance = 0, _aimDistanceAbs = 0;
    bool _isDragging = false, _isUpdating = false;
    bool _elementsHaveFixedWidth = false;
};

}  // namespace atrium::core
