#pragma once

#include "platform/scene/Component.h"

namespace atrium::editor {

/// A developer's panel that sends each editor signal by hand; F8 shows and hides it.
class SignalDebugDispatcher : public scene::Component {
public:
    Ref<scene::Node> debugCanvas;

    void LipStickHold(bool value);
    void MakeupPencilHold(bool value);
    void HairBottleHold(bool value);
    void NailpolishHold(bool value);
    void BeardRazorToggle(bool value);
    void MotiveToggle(bool value);
    void BlendshapesToggle(bool value);
    void IdentityToggle(bool value);
    /// Without a payload.
    static void SendSignal(const std::string& key);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace atrium::editor
