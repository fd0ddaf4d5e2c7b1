#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/base/DateTime.h"

namespace atrium::view {

struct DimensionItem {
    uint8_t index = 0;
    std::string Value;
};
using Dimension = std::optional<DimensionItem>;

struct EventQueueItem {
    std::string Category, Action, Label;
    std::optional<int> Value;
};

struct PageQueueItem {
    std::string Url, Title;
    bool NewVisit = false;
};

struct ScreenQueueItem {
    std::string Name;
};

/// One hit on its way to the trackers.
struct QueueItem {
    std::variant<EventQueueItem, PageQueueItem, ScreenQueueItem> hit;
    Dimension dimension;
    /// When it was queued, in UTC.
    DateTime timeStamp;
};

}  // namespace atrium::view
