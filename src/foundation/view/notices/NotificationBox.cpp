/*
 * Queues short notices and shows them one at a time on a label in front of the user. `Post`
 * dispatches a signal, `_receive` puts its payload in the queue, and the endless `_display` task
 * takes notices from the front. The signal and the task live from `OnEnable` to `OnDisable`; the
 * queue outlasts a disabling and is cleared on destruction.
 */
#include "foundation/view/notices/NotificationBox.h"

#include <algorithm>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/config/BuildVersion.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::view {

using namespace graphics;

void NotificationBox::Post(std::string message, float lifetime) {
    core::Signals::Dispatch(model::NOTIFICATION_MESSAGE, model::NotificationObject{lifetime, std::move(message)});
}

void NotificationBox::OnEnable() {
    core::Signals::Add(model::NOTIFICATION_MESSAGE, {this, &NotificationBox::_receive});
    _processingCo = _display();
}

void NotificationBox::OnDisable() {
    core::Signals::RemoveAllListenersFromTarget(*this);
    // Without this, enabling again would leave two display loops drawing from one queue.
    _processingCo.Cancel();
    if (textField) textField->GetNode().SetActive(false);
}

void NotificationBox::_receive(const std::string&, const std::any& payload) {
    auto* notice = std::any_cast<model::NotificationObject>(&payload);
    // A payload of another type is ignored, and so is a text that is already waiting, whatever its
    // lifetime. The notice on display has left the queue, so its text can be queued again.
    if (!notice || std::ranges::count(_notificationQueue, notice->Message, &model::NotificationObject::Message)) return;
    _notificationQueue.push_back(*notice);
}

Task<> NotificationBox::_display() {
    while (true) {
        textField->text.clear();
        textField->GetNode().SetActive(false);
        co_await Until([this] { return !_notificationQueue.empty(); });
        model::NotificationObject notice = std::move(_notificationQueue.front());
        _notificationQueue.pop_front();
        textField->text = notice.Message;
        textField->GetNode().SetActive(true);
        co_await Seconds(notice.Lifetime);
    }
}

NotificationBox& AddNotificationBox(scene::Node& head) {
    constexpr Vec2 kSize{0.42f, 0.07f};
    scene::Node& node = head.AddChild("NotificationBox", {0, -0.22f, 0.9f});
    TextRenderer& text = theme::AddLabel(node, "Notice", "", {}, {.size = theme::kHeadingSize, .box = kSize - 0.01f});
    theme::AddCard(text.GetNode(), "Card", kSize, {0, 0, 2 * theme::kLift});
    node.SetLayerOfTree(scene::layer::kOverlay);
    // The label is handed over in the initialiser, since `OnEnable` starts `_display`, which uses
    // `textField` without testing it.
    return node.Add<NotificationBox>([&](NotificationBox& box) { box.textField = text; });
}

void BuildVersionItem::OnEnable() {
    if (!TextLabel) TextLabel = Require<TextRenderer>();
    const auto& build = model::BuildVersion::Instance();
    buildText = "Version:" + build.AppVersion + " Build:" + build.BuildNumber;
    TextLabel->text = buildText;
}

}  // namespace atrium::view
