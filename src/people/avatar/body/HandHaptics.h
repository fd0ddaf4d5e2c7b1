#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::avatar {

/// A short pulse for the hand that touches this, unless that hand holds it.
class OculusHandHaptics : public scene::Component, public physics::ITriggerListener {
public:
    using Controller = interaction::XRInput::Controller;

    std::string triggerTag = "VRController";
    float interval = 0.05f;
    /// The touching hand, and the holding one.
    Controller hand = Controller::None, ignoreHand = Controller::None;

    float Interval() const { return interval; }
    void CancelHaptics(Controller hand);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void _grabbed(const toolkit::Interaction& interaction);
    void _ungrabbed(const toolkit::Interaction& interaction);

    Ref<toolkit::Interactable> _io;
};

/// A short pulse whenever the hand it sits on enters or leaves another collider.
class OculusHandHapticsGlobal : public scene::Component, public physics::ITriggerListener {
public:
    using Controller = interaction::XRInput::Controller;
    static constexpr const char* excludeName = "Sphere";

    float interval = 0.05f;
    Controller hand = Controller::RController;
    Task<> HapticsRoutine;

    float Interval() const { return interval; }
    /// One pulse, then a wait of `duration`.
    Task<> Haptics(float frequency, float amplitude, float duration);
    /// Stops the pulse, and gives one more.
    void CancelHaptics();

private:
    void OnStart() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void _pulse();
};

}  // namespace atrium::avatar
