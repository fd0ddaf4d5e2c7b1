#pragma once

#include "foundation/session/MessageFactory.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::widgets {

struct MessageType {
    std::string typeName;
    Color color;
    std::string label;
    /// A name of the theme's icons.
    std::string icon;
};

/// Shows the messages of `session::MessageQueue`, one at a time. Of several boxes, the youngest does.
class StatusBox : public scene::Component {
public:
    static Ref<StatusBox>& Instance() { return Slot<Ref<StatusBox>>(); }
    /// Turns the small part of HTML that the back end uses into rich text.
    static std::string FormatHtml(std::string text);

    /// For a message without a time of its own.
    float autoCloseTime = 30;
    Ref<canvas::Canvas> panel;
    Ref<canvas::Image> backDrop, backDropHeader;
    Ref<canvas::Text> messageIcon, messageHeadLine, messageBody;
    Ref<interaction::Button> closeButton, acceptButton, upButton, downButton;
    /// By a message's `type`.
    std::vector<MessageType> types;

    /// A place in the world, and Euler angles.
    void SetTransform(Vec3 position, Vec3 rotation);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _parseQueue();
    void _setMessage(const model::StatusMessageObject& message);
    void _hide();
    void _scroll(int direction);

    Vec2 _canvasDefaultSize;
    /// Where `SetTransform` placed the box, for a message of its default height that has no place of its own.
    Vec3 _placedPosition;
    Quat _placedRotation;
    float _overflow = 0;
};

/// "StatusBox", facing -z. At a scale of 1 it is 0.6 m wide, and grows downwards.
StatusBox& AddStatusBox(scene::Node& parent, Vec3 position, float scale = 1);

}  // namespace atrium::widgets
