#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Tells, late in the frame, when its node starts to move, moves on and has come to rest. The flags say which aspects
/// are watched; they are taken when it is enabled.
class TransformChangeHandler : public scene::Component {
public:
    bool transformEvents = false, positionEvents = false, rotationEvents = false, scaleEvents = false;

    /// Any change of the world matrix, however small.
    Event<> OnTransformUpdateStarted, OnTransformUpdating, OnTransformUpdateEnded;
    Event<> OnTranslationStarted, OnTranslationUpdating, OnTranslationEnded;
    Event<> OnRotationStarted, OnRotationUpdating, OnRotationEnded;
    Event<> OnScaleStarted, OnScaleUpdating, OnScaleEnded;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(transformEvents, positionEvents, rotationEvents, scaleEvents);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace atrium::core
