#pragma once

#include "foundation/core/flow_list/FlowList.h"
#include "platform/scene/Template.h"

namespace atrium::core {

/// What the scroll controls of a carousel reach its view through.
class IFlowListViewAbstract {
public:
    virtual ~IFlowListViewAbstract() = default;
    /// False while a finger drives the list.
    virtual bool IsInteractable() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    /// The game time of the last pass, or of a hand's last coming or going.
    virtual double LastInteractionTime() const = 0;
    virtual void SetLastInteractionTime(double time) = 0;
    /// A hand takes control. A shared list asks for ownership here.
    virtual void StartControl() = 0;
};

/// The base of every carousel. It stands on the node of its `FlowList`, gives that the elements, and applies each
/// pass to those that are or were visible. An override of a hook calls this one's.
class FlowListViewAbstract : public scene::Component, public IFlowListViewAbstract {
public:
    bool doScale = true, doRotate = true;
    /// The parent of the elements that are made from `templates`.
    Ref<scene::Node> container;
    std::vector<scene::Template> templates;

    bool IsInteractable() const override { return _interactable; }
    void SetInteractable(bool interactable) override;
    double LastInteractionTime() const override { return _lastInteractionTime; }
    void SetLastInteractionTime(double time) override { _lastInteractionTime = time; }
    void StartControl() override {}
    virtual void RefreshList() { _onValueChanged(_flowList->GetValue()); }
    /// Lets go of the list, and of the elements without destroying them.
    virtual void Dispose();

    const std::vector<Ref<scene::Node>>& Elements() const { return _elements; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(doScale, doRotate, container, templates); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override { Dispose(); }

    /// Fills `_elements` and `_sizes`. A view whose content comes later fills them then, and calls the list's `Init`.
    virtual void _initCoverFlowElements();
    /// For the elements from the list's `IndexMin` to its `IndexMax`.
    virtual void _setInteractable(bool interactable) {}
    /// Called for each visible element in every pass, so it must be cheap when nothing changes.
    virtual void _activateElement(scene::Node& element, int index) { element.SetActive(true); }
    virtual void _deactivateElement(scene::Node& element, int index) { element.SetActive(false); }
    virtual void _onInit();
    virtual void _onValueChanged(float value);

    Ref<IFlowList> _flowList;
    std::vector<Ref<scene::Node>> _elements;
    std::vector<Vec3> _sizes;
    /// The count and the position of the element loop under way; subclasses run their own loops with them too.
    int Num = 0, Iterator = 0;
    bool _interactable = false;
    double _lastInteractionTime = 0;

private:
    bool _isHidden(int index) const;
    void _showOrHide(int index);
};

/// Takes a carousel and its grab handle with it when it is destroyed.
class GrabbableFlowListAbstract : public scene::Component {
public:
    Ref<FlowListViewAbstract> _flowListView;
    Ref<scene::Node> _grab;

    /// Destroys the carousel's node and the handle.
    virtual void Dispose();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_flowListView, _grab); }

protected:
    void OnDestroy() override { Dispose(); }
};

class GrabbableFlowList : public GrabbableFlowListAbstract {};

}  // namespace atrium::core
