#pragma once

#include "foundation/core/flow_list/FlowList.h"
#include "platform/scene/Template.h"

namespace atrium::core {

/// The base of every carousel. It stands on the node of its `FlowList`, gives that the elements, and applies each
/// pass to those that are or were visible. An override of a hook calls this one's.
class FlowListViewAbstract : public scene::Component {
public:
    bool doScale = true, doRotate = true;
    /// The parent of the elements that are made from `templates`.
    Ref<scene::Node> container;
    std::vector<scene::Template> templates;
    /// The game time of the last pass, or of a hand's last coming or going.
    double lastInteractionTime = 0;

    /// False while a finger drives the list.
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// A hand takes control. A shared list asks for ownership here.
    virtual void StartControl() {}
    virtual void RefreshList() { _onValueChanged(_flowList->GetValue()); }

    const std::vector<Ref<scene::Node>>& Elements() const { return _elements; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(doScale, doRotate, container, templates); }

protected:
    void OnCreate() override;
    void OnStart() override;

    /// Fills `_elements` and `_sizes`. A view whose content comes later fills them then, and calls the list's `Init`.
    virtual void _initCoverFlowElements();
    /// For the elements from the list's `IndexMin` to its `IndexMax`.
    virtual void _setInteractable(bool interactable) {}
    /// Called for each visible element in every pass, so it must be cheap when nothing changes.
    virtual void _activateElement(scene::Node& element, int index) { element.SetActive(true); }
    virtual void _deactivateElement(scene::Node& element, int index) { element.SetActive(false); }
    virtual void _onInit();
    virtual void _onValueChanged(float value);

    Ref<FlowList> _flowList;
    std::vector<Ref<scene::Node>> _elements;
    std::vector<Vec3> _sizes;
    /// The count and the position of the element loop under way; subclasses run their own loops with them too.
    int Num = 0, Iterator = 0;
    bool _interactable = false;

private:
    bool _isHidden(int index) const;
    void _showOrHide(int index);
};

/// Takes a carousel and its grab handle with it when it is destroyed.
class GrabbableFlowList : public scene::Component {
public:
    Ref<FlowListViewAbstract> flowListView;
    Ref<scene::Node> grab;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(flowListView, grab); }

protected:
    void OnDestroy() override;
};

}  // namespace atrium::core
