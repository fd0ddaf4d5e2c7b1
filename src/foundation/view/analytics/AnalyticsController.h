#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include "foundation/view/analytics/QueueItem.h"
#include "platform/base/Slot.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"

namespace atrium::view {

class AnalyticsWrapperBase;

/// Queues hits, and hands them to every destination at a gentle pace while the network is reachable. The hits made
/// offline wait in a file of the data folder while the app is paused or closed.
class AnalyticsController : public scene::Component {
public:
    std::string analyticsEventStorage = "analyticsStore.dat";
    std::vector<std::shared_ptr<AnalyticsWrapperBase>> analyticsWrappers;
    /// Hits made while the network was reachable, and those made while it was not.
    std::deque<QueueItem> eventQueueItems, offlineEventQueueItems;
    float ProcessDelay = 0.1f;
    /// Made afresh at the start and dropped by `Dispose`; no destination fills it.
    std::map<std::string, std::string> SegmentsDict;

    void SendEvent(std::string category, std::string action, std::string label, std::optional<int> value = {},
                   Dimension dimension = {});
    void SendPageView(std::string page, std::string title, Dimension dimension = {}, bool newVisit = false);
    void SendScreenView(std::string screenName);
    void QueueEvent(QueueItem item);
    virtual void StartTracking();
    /// Tracking goes on until the component goes: this stops nothing.
    virtual void StopTracking() {}
    void SetUserAgent(const std::string& agent);
    /// Replaces the file with the queue; an empty queue leaves it as it is.
    void SerializeList(const std::deque<QueueItem>& queue) const;
    /// The queue that the file holds; none without a file or when it holds no queue. Unreadable hits are skipped.
    std::optional<std::deque<QueueItem>> DeserializeList() const;
    /// Stops the processing, and drops `SegmentsDict`. The queues stay, and the destinations are still pinged.
    virtual void Dispose();

protected:
    /// A subclass that starts otherwise calls this before it adds its destinations.
    void OnStart() override { _init(); }
    void OnPause(bool paused) override;
    void OnDestroy() override;
    /// The hits queued before the start stay in their queues.
    virtual void _init();

private:
    std::filesystem::path _storage() const;
    /// Keeps the offline queue in its file, or removes the file when there is nothing to keep.
    void _storeOfflineQueue() const;
    /// A pass every `ProcessDelay` seconds, until it is stopped.
    Task<> _processEvery();
    void _process();
    void _sendFirst(std::deque<QueueItem>& queue);
    void _ping();
    /// Removes nothing: a sent hit leaves its queue as it is sent.
    void _removeList() {}

    /// The running processing routine.
    Task<> _processCo;
};

}  // namespace atrium::view
