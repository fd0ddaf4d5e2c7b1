#pragma once

#include "world/interaction/rig/ControllerManager.h"

namespace atrium::toolkit {
class Grabber;
class Toucher;
}  // namespace atrium::toolkit

namespace atrium::interaction {

/// Tells which hand touched, untouched, grabbed or let go of what.
class IControllerDataProvider {
public:
    using Callback = Action<ControllerManager::HandEnum, Ref<scene::Node>>;

    virtual ~IControllerDataProvider() = default;
    virtual Callback& OnTouchCallback() = 0;
    virtual Callback& OnUntouchCallback() = 0;
    virtual Callback& OnGrabCallback() = 0;
    virtual Callback& OnUngrabCallback() = 0;
};

/// Listens to the grab and touch components of the rig's two controllers, as they are when it is made. Untouches and
/// ungrabs carry no object.
class VRTK_ControllerDataProvider : public Object, public IControllerDataProvider {
public:
    VRTK_ControllerDataProvider();
    ~VRTK_ControllerDataProvider() override { Dispose(); }

    Callback& OnTouchCallback() override { return _onTouch; }
    Callback& OnUntouchCallback() override { return _onUntouch; }
    Callback& OnGrabCallback() override { return _onGrab; }
    Callback& OnUngrabCallback() override { return _onUngrab; }
    virtual void Dispose();

private:
    ControllerManager::HandEnum _handOf(const toolkit::Interaction& interaction) const;
    void _report(Callback& callback, const toolkit::Interaction& interaction, bool withTarget);

    Callback _onTouch, _onUntouch, _onGrab, _onUngrab;
    Ref<toolkit::Grabber> _grabberLeft, _grabberRight;
    Ref<toolkit::Toucher> _touchLeft, _touchRight;
};

}  // namespace atrium::interaction
