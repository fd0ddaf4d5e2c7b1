#include "foundation/view/analytics/AnalyticsController.h"

#include "foundation/view/analytics/Destinations.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Time.h"
#include "platform/net/Network.h"

namespace atrium::view {

namespace {

constexpr float kPingSeconds = 20;

bool IsReachable() {
    auto* network = FindPort<net::INetwork>();
    return network && network->IsReachable();
}

}  // namespace

void AnalyticsController::SendEvent(std::string category, std::string action, std::string label,
                                    std::optional<int> value, Dimension dimension) {
    QueueEvent({EventQueueItem{std::move(category), std::move(action), std::move(label), value}, std::move(dimension)});
}

void AnalyticsController::SendPageView(std::string page, std::string title, Dimension dimension, bool newVisit) {
    QueueEvent({PageQueueItem{std::move(page), std::move(title), newVisit}, std::move(dimension)});
}

void AnalyticsController::SendScreenView(std::string screenName) {
    QueueEvent({ScreenQueueItem{std::move(screenName)}});
}

void AnalyticsController::QueueEvent(QueueItem item) {
    item.timeStamp = Time::UtcNow();
    if (IsReachable()) return _eventQueueItems.push_back(std::move(item));
    _offlineEventQueueItems.push_back(std::move(item));
    Log::Info("Enqueue offline item: {}", _offlineEventQueueItems.size());
}

void AnalyticsController::StartTracking() {
    CancelCalls();
    CallEvery("process", ProcessDelay, ProcessDelay, {this, &AnalyticsController::_process});
    CallEvery("ping", 0, kPingSeconds, {this, &AnalyticsController::_ping});
}

void AnalyticsController::SetUserAgent(const std::string& agent) {
    for (const auto& destination : analyticsWrappers) destination->UserAgent = agent;
}

void AnalyticsController::_process() {
    if ((_eventQueueItems.empty() && _offlineEventQueueItems.empty()) || !IsReachable()) return;
    _sendFirst(_eventQueueItems);
    _sendFirst(_offlineEventQueueItems);
}

void AnalyticsController::_sendFirst(std::deque<QueueItem>& queue) {
    if (queue.empty()) return;
    for (const auto& destination : analyticsWrappers) Guarded([&] { destination->Track(queue.front()); });
    queue.pop_front();
}

void AnalyticsController::_ping() {
    for (const auto& destination : analyticsWrappers) destination->Ping();
}

}  // namespace atrium::view
