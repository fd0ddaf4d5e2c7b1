#pragma once

#include "platform/toolkit/paint/Paint.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::drawing {

/// Makes the holding controller pulse every `interval` seconds while the pen's touch ray, from `pointA` to `pointB`,
/// meets a surface; the press depth goes to `strength`.
class PenHaptics : public toolkit::ConnectablePoints {
public:
    using Controller = interaction::XRInput::Controller;

    Ref<scene::Node> pointA, pointB;
    float interval = 0.05f;
    scene::LayerMask layers = ~scene::MaskOf(scene::layer::kIgnoreRaycast);
    float current = 0;
    /// The least and the most of `strength`.
    Vec2 HapticStrength{0, 1};
    /// Not used.
    float Frequency = 100;
    bool isDrawing = false;
    Controller hand = Controller::None;

    Ref<scene::Node> PointA() const { return pointA; }
    Ref<scene::Node> PointB() const { return pointB; }
    float Interval() const { return interval; }
    float Strength() const { return strength; }
    scene::LayerMask Layers() const { return layers; }
    /// One touch test now.
    void ManuallyHitNow() { _touchTest(); }
    /// How many pulses have started; for tests and the debug panel.
    int Pulses() const { return _pulses; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    void _touchTest();
    Task<> _pulse(Controller controller, float seconds);
    void _grabbed(const toolkit::Interaction& interaction);
    void _released(const toolkit::Interaction& interaction) { hand = Controller::None; }

    float strength = 0;
    Ref<toolkit::Interactable> io;
    Task<> HapticsRoutine;
    int _pulses = 0;
};

}  // namespace atrium::drawing
