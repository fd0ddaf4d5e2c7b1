#pragma once

#include "foundation/core/flow_list/FlowListBase.h"

namespace atrium::core {

/// The earlier form of `FlowList`, which is dragged and thrown itself. It takes one step towards its aim only when it
/// is given elements, or a zone is moved.
class FlowListOld : public FlowListBase {
public:
    FlowListOld();

    float gap = 0.1f;
    /// A throw ends on an element.
    bool snap = false;
    FlowListGlide glide;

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

    void ListFields(Fields& fields) override;

private:
    float _enterLeftZone(float& coordinate) const override;
    float _enterRightZone(float& coordinate) const override;
    void _onBoundChanged(const FlowListZone&) override { _ease(); }
    void _onLookChanged(float FlowListZone::* field) override;

    std::vector<Element> _rescaled(const std::vector<Vec3>& scales) const;
    void _start(const std::vector<Element>& elements, bool fixedWidth);
    void _ease() { SetValueNormalized(glide.Step(_value, _aim)); }
    void _aimAt(float aim);

    float _aim = 0;
    float _lastStep = 0;
    int _aimIndex = 0;
    bool _isDragging = false;
    bool _elementsHaveFixedWidth = false;
};

}  // namespace atrium::core
