/*
 * Turns the passes of a flow list into what scene nodes show. At start the view makes and measures
 * its elements, subscribes to the list and hands them over; from then on the list's events drive
 * the placing. Each pass copies positions, and if wanted rotations and scales, to the visible
 * elements, and switches off those that left the view. `_elements` and `_sizes` run parallel and
 * share their indexes with the list.
 */
#include "foundation/core/flow_list/FlowListViewAbstract.h"

#include <algorithm>

#include "platform/graphics/Renderer.h"

namespace atrium::core {

namespace {
/// Zones that start closer together than this have closed over the list, as a book does.
constexpr float kCollapsedWidth = 0.1f;
}  // namespace

void FlowListViewAbstract::OnCreate() {
    _flowList = Require<FlowList>();
    _elements.clear();
    _sizes.clear();
}

void FlowListViewAbstract::OnStart() {
    _initCoverFlowElements();
    // Both subscriptions must stand before `Init`, which lays the list out and raises its events
    // before it returns; added later, they would miss the first placement.
    _flowList->OnInit().Add(this, &FlowListViewAbstract::_onInit);
    _flowList->OnValueChanged().Add(this, &FlowListViewAbstract::_onValueChanged);
    _flowList->Init(_elements, _sizes);
}

void FlowListViewAbstract::SetInteractable(bool interactable) {
    _interactable = interactable;
    _setInteractable(interactable);
}

void FlowListViewAbstract::_initCoverFlowElements() {
    Num = int(templates.size());
    for (const scene::Template& source : templates) {
        scene::Node& element = scene::Instantiate(source, {container});
        auto renderer = element.GetInChildren<graphics::MeshRenderer>();
        // A skipped template leaves no gap: if the second of three has no renderer, the third
        // becomes element 1, so indexes need not match `templates`.
        if (!renderer) continue;
        // Measured in the container's space, so that it does not matter how the list stands in the room.
        Mat4 toContainer = container ? glm::inverse(container->WorldMatrix()) : Mat4(1);
        _elements.push_back(element);
        _sizes.push_back(renderer->LocalBounds().Transformed(toContainer * renderer->GetNode().WorldMatrix()).size);
    }
}

void FlowListViewAbstract::_onInit() {
    _interactable = true;
    // A hook that runs a loop of its own moves `Num` and `Iterator`, so the loop keeps its own count.
    const int count = Num = std::min(_flowList->Count(), int(_elements.size()));
    for (int i = 0; i < count; ++i) {
        Iterator = i;
        if (!_elements[size_t(i)]) continue;
        _elements[size_t(i)]->SetLocalPosition(_flowList->Positions()[size_t(i)]);
        _showOrHide(i);
    }
}

void FlowListViewAbstract::_onValueChanged(float value) {
    const IFlowList& list = *_flowList;
    // The range also spans the elements visible before this pass, so that those which left get
    // switched off: going from 2..5 to 3..6 visits 2 to 6, and hides 2.
    const int end = Num = list.IndexRangeMax() + 1;
    for (int i = list.IndexRangeMin(); i < end; ++i) {
        Iterator = i;
        if (i >= int(_elements.size()) || i >= list.Count()) return;
        scene::Node* element = _elements[size_t(i)].Get();
        if (!element) continue;
        if (!_isHidden(i)) {
            element->SetLocalPosition(list.Positions()[size_t(i)]);
            if (doRotate) element->SetLocalRotation(Euler(list.Rotations()[size_t(i)]));
            if (doScale) element->SetLocalScale(list.Scales()[size_t(i)]);
        }
        _showOrHide(i);
    }
    _lastInteractionTime = Time::Now();
}

bool FlowListViewAbstract::_isHidden(int index) const {
    // Zones that start at -0.04 and 0.04 add up to 0.08, below the limit, so every element is
    // hidden whatever its index.
    return index < _flowList->IndexMin() || index > _flowList->IndexMax() ||
           std::abs(_flowList->OutLeft()) + std::abs(_flowList->OutRight()) < kCollapsedWidth;
}

// The element must not be null; both callers check that first.
void FlowListViewAbstract::_showOrHide(int index) {
    scene::Node& element = *_elements[index];
    if (!_isHidden(index)) {
        _activateElement(element, index);
    } else if (element.IsActiveSelf()) {
        _deactivateElement(element, index);
    }
}

void FlowListViewAbstract::Dispose() {
    // The list is already null here when `Dispose` was called before the destruction of the view.
    if (_flowList) {
        _flowList->OnInit().RemoveAll(this);
        _flowList->OnValueChanged().RemoveAll(this);
    }
    _flowList = nullptr;
    templates.clear();
    _elements.clear();
    _sizes.clear();
}

void GrabbableFlowListAbstract::Dispose() {
    if (_flowListView) _flowListView->GetNode().Destroy();
    if (_grab) _grab->Destroy();
}

}  // namespace atrium::core
