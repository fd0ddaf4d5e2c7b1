#pragma once

#include "platform/toolkit/rig/ControllerButtons.h"
#include "platform/xr/Key.h"

namespace atrium::interaction {

/// Raises its jobs at the start, on a key, on a controller's button, or by chance.
class OnButton : public scene::Component {
public:
    enum class Controller { Right, Left, Both };

    Event<> jobList;
    bool triggerOnce = false, hasTriggered = false;

    bool invokeOnStart = false, refiresOnEnable = false;
    float delayForSeconds = 0;

    bool invokeByButton = false;
    xr::Key invokeButton = xr::Key::Space;

    bool invokeByVRTKButton = false;
    /// Once for each press, rather than in every frame of it.
    bool onClickOnly = true;
    toolkit::ButtonAlias invokeVRTKButton = toolkit::ButtonAlias::TriggerPress;
    Controller controller = Controller::Right;

    bool randomInvoke = false;
    /// The fixed and the random part of the time between two chances.
    float waitTimeInSeconds = 0, randomEverySeconds = 3;
    float randomChance = 0.5f;

    /// A press of the controller's button has fired and is not yet let go.
    bool isInvoking = false;
    /// When chance next has its say.
    double nextInvokeAt = 0;
    /// Found after the start, once each controller is in the scene.
    Ref<toolkit::ControllerButtons> ceRight, ceLeft;

    void InvokeNow();
    void InvokeWithDelay(float delay) { CallAfter("InvokeNow", delay, {this, &OnButton::InvokeNow}); }
    /// Of every one started in the active scene.
    static void CancelAllDelayedInvokes();
    /// Those started in the scene that `sceneIs` names, once for each start.
    static std::vector<Ref<OnButton>>& allOnEvents();
    static std::string& sceneIs();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { CancelCalls(); }
    void _startHandling();
    Task<> _findController(xr::Side side);
    bool _isPressed(const Ref<toolkit::ControllerButtons>& events) const;

    xr::PerSide<Task<>> _finding;
};

}  // namespace atrium::interaction
