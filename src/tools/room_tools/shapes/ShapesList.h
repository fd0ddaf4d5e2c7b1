#pragma once

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "platform/physics/Collider.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::room_tools {

class ShapesList;

/// An element of a list: a hand that grabs it gets a copy of its shape.
class ShapeSpawn : public scene::Component, public interaction::ITouchable, public interaction::IGrabbable {
public:
    Ref<ShapesList> list;
    /// Into the list's templates.
    int elementId = 0;
    Ref<scene::Node> preview;
    Ref<physics::Collider> grabBox;

    void SetInteractable(bool interactable);
    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}

private:
    bool _hasHighlight() const;
    void _spawnPrefab(scene::Node& hand);
    void _sendInstantiate(scene::Node& hand);
};

/// A carousel of shapes to take.
class ShapesList : public core::FlowListViewAbstract {
public:
    /// The edge of the cube that each preview fills.
    float blockSize = 0.25f;
    /// The list's one highlight, which is lent to the element that was touched last.
    Ref<scene::Node> highlighter;

    virtual const char* ItemTemplate() const = 0;
    virtual bool IsLimitReached() const = 0;

protected:
    virtual Quat PreviewRotation() const { return {}; }

private:
    void OnStart() override;
    void _initCoverFlowElements() override;
    void _setInteractable(bool interactable) override;
    void _activateElement(scene::Node& element, int index) override;
    void _deactivateElement(scene::Node& element, int index) override;
    void _buildElement(scene::Node& element, int index);
};

class PrimitivesList : public ShapesList {
    const char* ItemTemplate() const override;
    bool IsLimitReached() const override;
};

class IconsList : public ShapesList {
    const char* ItemTemplate() const override;
    bool IsLimitReached() const override;
    Quat PreviewRotation() const override { return Euler(0, 180, 0); }
};

}  // namespace atrium::room_tools
