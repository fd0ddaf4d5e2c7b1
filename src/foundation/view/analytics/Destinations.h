#pragma once

#include <vector>

#include "foundation/view/analytics/QueueItem.h"

namespace atrium::view {

/// A tracker that takes hits as HTTP forms. Nobody waits for its answers.
class AnalyticsWrapperBase {
public:
    virtual ~AnalyticsWrapperBase() = default;

    /// The endpoint, and the site that page addresses belong to.
    std::string TrackerDomain, Domain;
    std::string UserAgent = "Atrium";
    std::string ClientId;

    /// Throws `std::invalid_argument` for an event without a category or an action.
    void Track(const QueueItem& item);
    virtual void Ping() {}

protected:
    using Form = std::vector<std::pair<std::string, std::string>>;

    void Post(const std::string& url, const Form& form) const;

private:
    virtual void TrackEvent(const EventQueueItem& event, const QueueItem& item) = 0;
    virtual void TrackPageview(const PageQueueItem& page, const QueueItem& item) = 0;
    virtual void TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) = 0;
};

/// Speaks the Matomo HTTP Tracking API.
class Matomo final : public AnalyticsWrapperBase {
public:
    /// The site's id, and the token that lets old hits keep their time.
    std::string PageId, Token;
    std::string Branch;

    void Ping() override { _send({{"ping", "1"}}); }

private:
    void TrackEvent(const EventQueueItem& event, const QueueItem& item) override;
    void TrackPageview(const PageQueueItem& page, const QueueItem& item) override;
    void TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) override;
    void _send(Form form, double ageSeconds = 0) const;
};

/// Speaks version 1 of the Measurement Protocol.
class GoogleAnalytics final : public AnalyticsWrapperBase {
public:
    std::string TrackingId, AppName, AppVersion, AppId, AppInstallerId, HostName;

private:
    void TrackEvent(const EventQueueItem& event, const QueueItem& item) override;
    void TrackPageview(const PageQueueItem& page, const QueueItem& item) override;
    void TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) override;
    void _addBaseValues(Form& form) const;
    void _send(const Form& form, const QueueItem& item) const;
};

}  // namespace atrium::view
