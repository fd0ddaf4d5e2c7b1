#pragma once

#include <deque>

#include "foundation/view/analytics/QueueItem.h"
#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::view {

class AnalyticsWrapperBase;

/// Queues hits, and hands them to every destination at a gentle pace while the network is reachable.
class AnalyticsController : public scene::Component {
public:
    std::vector<std::shared_ptr<AnalyticsWrapperBase>> analyticsWrappers;
    float ProcessDelay = 0.1f;

    void SendEvent(std::string category, std::string action, std::string label, std::optional<int> value = {},
                   Dimension dimension = {});
    void SendPageView(std::string page, std::string title, Dimension dimension = {}, bool newVisit = false);
    void SendScreenView(std::string screenName);
    void QueueEvent(QueueItem item);
    void StartTracking();
    void SetUserAgent(const std::string& agent);

private:
    void _process();
    void _sendFirst(std::deque<QueueItem>& queue);
    void _ping();

    std::deque<QueueItem> _eventQueueItems, _offlineEventQueueItems;
};

}  // namespace atrium::view
