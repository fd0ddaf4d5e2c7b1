/*
 * Collects hits in two queues, one for those made while the network is reachable and one for the
 * rest, and hands them on to the destinations from a timed loop. Each hit gets its time when it is
 * queued, so a late delivery still tells when it happened. The offline queue is written to a file
 * at a pause and at the end, and read back when tracking starts. The two conversion functions
 * define that file's format and have to change together.
 */
#include "foundation/view/analytics/AnalyticsController.h"

#include "foundation/view/analytics/Destinations.h"
#include "platform/base/App.h"
#include "platform/base/Bytes.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Time.h"
#include "platform/net/Network.h"

namespace atrium::view {

namespace {

constexpr float kPingSeconds = 20;

// Having no network port counts as being offline: hits then collect in the offline queue and none
// are sent.
bool IsReachable() {
    auto* network = FindPort<net::INetwork>();
    return network && network->IsReachable();
}

Value ToStored(const QueueItem& item) {
    Value::Map stored;
    if (const auto* event = std::get_if<EventQueueItem>(&item.hit)) {
        stored = {{"hit", "event"}, {"category", event->Category}, {"action", event->Action}, {"label", event->Label}};
        // Left out when there is none, so that reading back can tell a missing value from a 0.
        if (event->Value) stored["value"] = *event->Value;
    } else if (const auto* page = std::get_if<PageQueueItem>(&item.hit)) {
        stored = {{"hit", "page"}, {"url", page->Url}, {"title", page->Title}, {"newVisit", page->NewVisit}};
    } else {
        stored = {{"hit", "screen"}, {"name", std::get<ScreenQueueItem>(item.hit).Name}};
    }
    if (item.dimension)
        stored["dimension"] = Value::Map{{"index", item.dimension->index}, {"value", item.dimension->Value}};
    stored["timeStamp"] = item.timeStamp.ToIso();
    return stored;
}

/// Throws `ValueError` on a hit that is not whole.
QueueItem FromStored(const Value& stored) {
    QueueItem item;
    const std::string& kind = stored["hit"].AsText();
    if (kind == "event") {
        const Value& value = stored["value"];
        item.hit = EventQueueItem{stored["category"].AsText(), stored["action"].AsText(), stored["label"].AsText(),
                                  value.IsNull() ? std::nullopt : std::optional(value.ToInt32())};
    } else if (kind == "page") {
        item.hit = PageQueueItem{stored["url"].AsText(), stored["title"].AsText(), stored["newVisit"].AsBool()};
    } else if (kind == "screen") {
        item.hit = ScreenQueueItem{stored["name"].AsText()};
    } else {
        throw ValueError("no such hit: '" + kind + "'");
    }
    if (const Value& dimension = stored["dimension"]; !dimension.IsNull()) {
        const int index = dimension["index"].ToInt32();
        // Checked before the narrowing below, which would turn 256 into 0 without a word.
        if (index < 0 || index > UINT8_MAX) throw ValueError("no such dimension: " + std::to_string(index));
        item.dimension = DimensionItem{uint8_t(index), dimension["value"].AsText()};
    }
    const std::optional<DateTime> queued = DateTime::Parse(stored["timeStamp"].AsText());
    if (!queued) throw ValueError("no time: '" + stored["timeStamp"].AsText() + "'");
    item.timeStamp = *queued;
    return item;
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
    // Replaces any time the item already had. Hits read from the file do not pass through here, so
    // they keep theirs.
    item.timeStamp = Time::UtcNow();
    // The network at this moment decides the queue, and a hit does not change over when the
    // network comes or goes.
    if (IsReachable()) return eventQueueItems.push_back(std::move(item));
    offlineEventQueueItems.push_back(std::move(item));
    Log::Info("Enqueue offline item: {}", offlineEventQueueItems.size());
}

void AnalyticsController::StartTracking() {
    if (std::optional<std::deque<QueueItem>> stored = DeserializeList()) {
        // Stored hits are older than those queued offline in this run, so they go in front to keep
        // the order of time.
        offlineEventQueueItems.insert(offlineEventQueueItems.begin(), stored->begin(), stored->end());
        std::error_code ignored;
        std::filesystem::remove(_storage(), ignored);  // they are in memory now, and are kept again at a pause
    }
    for (const auto& destination : analyticsWrappers) destination->StartSession();
    // The old loop and the old pings are stopped first, so that a second call does not leave two
    // of each running.
    _processCo.Cancel();
    _processCo = Run(_processEvery());
    CancelCalls("ping");
    CallEvery("ping", 0, kPingSeconds, {this, &AnalyticsController::_ping});
}

void AnalyticsController::SetUserAgent(const std::string& agent) {
    // Reaches only the destinations added so far; one added later keeps its own agent.
    for (const auto& destination : analyticsWrappers) destination->UserAgent = agent;
}

void AnalyticsController::SerializeList(const std::deque<QueueItem>& queue) const {
    if (queue.empty()) return;
    Value::Array items;
    for (const QueueItem& item : queue) items.push_back(ToStored(item));
    try {
        WriteFile(_storage(), AsBytes(WriteJson(Value(std::move(items)))), Durability::OnDisk);
        Log::Info("Saved offline items: {}", queue.size());
    } catch (const std::exception& error) {
        // A failed write is logged and not passed on, so that a pause or the destruction of the
        // component can go on.
        Log::Error("The offline analytics hits could not be kept: {}", error.what());
    }
}

std::optional<std::deque<QueueItem>> AnalyticsController::DeserializeList() const {
    const std::optional<std::string> text = ReadTextFile(_storage());
    if (!text || text->empty()) return std::nullopt;
    Value stored;
    try {
        stored = ParseJson(*text);
    } catch (const ValueError& error) {
        Log::Error("The offline analytics hits cannot be read: {}", error.what());
        return std::nullopt;
    }
    if (!stored.Is(Value::Kind::Array)) {
        Log::Error("The offline analytics hits cannot be read: the file holds no list");
        return std::nullopt;
    }
    std::deque<QueueItem> queue;
    for (const Value& each : stored.AsArray()) {
        // Each hit has its own try block, so one broken entry does not cost the others: of three
        // with a bad second, the first and third are kept. When all are bad, the result is an
        // empty queue, not none.
        try {
            queue.push_back(FromStored(each));
        } catch (const ValueError& error) {
            Log::Error("An offline analytics hit is skipped: {}", error.what());
        }
    }
    Log::Info("Loaded offline items: {}", queue.size());
    return queue;
}

void AnalyticsController::OnPause(bool paused) {
    if (paused) _storeOfflineQueue();
}

void AnalyticsController::OnDestroy() {
    // Written before the disposal, which a subclass may override.
    _storeOfflineQueue();
    Dispose();
}

void AnalyticsController::Dispose() {
    _processCo.Cancel();
    SegmentsDict.clear();
}

void AnalyticsController::_init() {
    SegmentsDict = {};
}

std::filesystem::path AnalyticsController::_storage() const {
    return App::Current().DataFolder() / analyticsEventStorage;
}

void AnalyticsController::_storeOfflineQueue() const {
    if (!offlineEventQueueItems.empty()) return SerializeList(offlineEventQueueItems);
    std::error_code ignored;
    // `SerializeList` leaves the file alone for an empty queue. If the file of an earlier pause
    // stayed after its hits were sent, the next start would load them and count them twice.
    std::filesystem::remove(_storage(), ignored);
}

Task<> AnalyticsController::_processEvery() {
    while (true) {
        // The wait comes first, so nothing is sent at the very start. The delay is read anew each
        // round, so a change counts from the next wait.
        co_await Seconds(ProcessDelay);
        _process();
    }
}

void AnalyticsController::_process() {
    if ((eventQueueItems.empty() && offlineEventQueueItems.empty()) || !IsReachable()) return;
    // At most one hit leaves each queue in a pass, so a long offline queue does not hold up new
    // hits. With a delay of 0.1 s, 30 offline hits take about 3 s.
    _sendFirst(eventQueueItems);
    _sendFirst(offlineEventQueueItems);
}

void AnalyticsController::_sendFirst(std::deque<QueueItem>& queue) {
    if (queue.empty()) return;
    // Every destination gets the hit before it leaves the queue. No outcome is looked at, so a hit
    // is handed over once and not tried again.
    for (const auto& destination : analyticsWrappers) Guarded([&] { destination->Track(queue.front()); });
    queue.pop_front();
}

void AnalyticsController::_ping() {
    // Goes out whether or not hits are waiting, and without asking if the network is reachable.
    for (const auto& destination : analyticsWrappers) destination->Ping();
}

}  // namespace atrium::view
