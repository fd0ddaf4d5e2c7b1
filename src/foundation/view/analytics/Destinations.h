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
    virtual void StartSession() {}
    virtual void EndSession() {}

protected:
    using Form = std::vector<std::pair<std::string, std::string>>;

    /// Appends what every hit of this tracker carries; a tracker without such values adds nothing.
    virtual void SetBaseValues(Form& form) const {}
    /// Each entry as "&key=value", so the body begins with "&".
    static std::string Encode(const Form& form);
    void Post(const std::string& url, const Form& form) const { PostBody(url, Encode(form)); }
    void PostBody(const std::string& url, std::string body) const;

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
    /// The ping's parameters and its body, made at the first ping.
    Form pingData;
    std::string sbPing;

    void Ping() override;
    void StartSession() override { _sessionStarted = true; }
    void EndSession() override { _sessionStarted = false; }
    bool IsSessionStarted() const { return _sessionStarted; }

private:
    void TrackEvent(const EventQueueItem& event, const QueueItem& item) override;
    void TrackPageview(const PageQueueItem& page, const QueueItem& item) override;
    void TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) override;
    void SetBaseValues(Form& form) const override;
    std::string _endpoint() const;
    void _send(Form form, double ageSeconds) const;

    bool _sessionStarted = false;
};

/// Speaks version 1 of the Measurement Protocol.
class GoogleAnalytics final : public AnalyticsWrapperBase {
public:
    /// Sent as their names in lower case.
    enum class HitType { Event, Pageview, ScreenView };

    std::string TrackingId, AppName, AppVersion, AppId, AppInstallerId, HostName;
    /// Older hits are not sent, in milliseconds.
    int64_t delayLimit = 14'400'000;

private:
    void TrackEvent(const EventQueueItem& event, const QueueItem& item) override;
    void TrackPageview(const PageQueueItem& page, const QueueItem& item) override;
    void TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) override;
    void SetBaseValues(Form& form) const override;
    static std::string NameOf(HitType type);
    void _send(const Form& form, const QueueItem& item) const;
};

}  // namespace atrium::view
