#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "world/interaction/grab/GrabbableObject.h"

namespace atrium::content {

/// A shelf's toggle: a touch brings a book of every group of its type before it.
class CoverFlowSpawnerToggle : public scene::Component, public interaction::ITouchable {
public:
    model::MediaType type = model::MediaType::Symbol;
    /// The catalogue's source flags; -1 for all.
    int source = -1;
    float horizontalOffset = 0, verticalOffset = -0.3f, forwardOffset = -0.1f;
    Vec3 rotationOffset{};
    bool isGrabbable = true, isVertical = false;
    Ref<scene::Node> highlight;

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;

    void ListFields(Fields& fields) override;

private:
    bool _isSpawning = false;
};

}  // namespace atrium::content
