#pragma once

#include <any>
#include <deque>

#include "foundation/model/notices/NotificationObject.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::view {

/// Shows the notices that are dispatched as `model::NOTIFICATION_MESSAGE`, one after another.
class NotificationBox : public scene::Component {
public:
    /// Its node is hidden between notices.
    Ref<graphics::TextRenderer> textField;

    static void Post(std::string message, float lifetime);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _notificationQueue.clear(); }
    void _receive(const std::string& key, const std::any& payload);
    Task<> _display();

    std::deque<model::NotificationObject> _notificationQueue;
    Task<> _processingCo;
};

/// A notification box low in the view of `head`.
NotificationBox& AddNotificationBox(scene::Node& head);

/// Writes the build's version on a label: by default the one on its node.
class BuildVersionItem : public scene::Component {
public:
    Ref<graphics::TextRenderer> TextLabel;
    /// The last text it set.
    std::string buildText;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(TextLabel); }

private:
    void OnEnable() override;
};

}  // namespace atrium::view
