/*
 * Turns queued hits into form-encoded POST requests for Matomo or Google Analytics. `Track` picks
 * a handler by the kind of hit in the variant; the handler fills a form, which gets the tracker's
 * `SetBaseValues` and goes through `_send` to `Encode` and `PostBody`. A hit's age steers it on
 * the way: Matomo is told the time of the hit and gets a token for old ones, while Google
 * Analytics is told the delay and hits past its limit are dropped.
 */
#include "foundation/view/analytics/Destinations.h"

#include "foundation/core/device/DeviceInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/net/Http.h"

namespace atrium::view {

namespace {

constexpr double kHour = 3600;

double AgeOf(const QueueItem& item) {
    return Time::UtcNow() - item.timeStamp;
}

// Fractions are cut off, not rounded: an age of 1.2345 s gives "1234".
std::string AgeInMilliseconds(const QueueItem& item) {
    return std::to_string(int64_t(AgeOf(item) * 1000));
}

std::string TimeOf(const QueueItem& item) {
    return item.timeStamp.Format("yyyy-MM-dd HH:mm:ss");
}

// An index of 3 gives the key "cd3". An item without a dimension leaves the form as it is.
void AddDimension(auto& form, const Dimension& dimension) {
    if (dimension) form.emplace_back("cd" + std::to_string(dimension->index), dimension->Value);
}

}  // namespace

void AnalyticsWrapperBase::Track(const QueueItem& item) {
    if (auto* event = std::get_if<EventQueueItem>(&item.hit)) {
        // Both checks run before a form is built, so a refused event sends nothing.
        if (event->Category.empty()) throw std::invalid_argument("An analytics event needs a category");
        if (event->Action.empty()) throw std::invalid_argument("An analytics event needs an action");
        TrackEvent(*event, item);
    } else if (auto* page = std::get_if<PageQueueItem>(&item.hit)) {
        TrackPageview(*page, item);
    } else {
        // `std::get` throws for any other alternative, so a fourth kind of hit would need its own
        // branch before this one.
        TrackScreenview(std::get<ScreenQueueItem>(item.hit), item);
    }
}

std::string AnalyticsWrapperBase::Encode(const Form& form) {
    // Form encoding writes a space as "+": "a b" becomes "a+b". The replacement has to follow the
    // percent-encoding, which would otherwise encode the new "+" as well.
    auto escape = [](const std::string& text) { return Replace(PercentEncode(text), "%20", "+"); };
    std::string body;
    for (const auto& [key, value] : form) body += "&" + escape(key) + "=" + escape(value);
    return body;
}

void AnalyticsWrapperBase::PostBody(const std::string& url, std::string body) const {
    net::Request request{
        "POST", url, {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", UserAgent}}};
    request.body = std::move(body);
    net::Send(std::move(request));
}

void Matomo::TrackEvent(const EventQueueItem& event, const QueueItem& item) {
    Form form{{"e_c", event.Category}, {"e_a", event.Action}, {"cdt", TimeOf(item)}};
    if (!event.Label.empty()) form.emplace_back("e_n", event.Label);
    // Tests for presence, not for the number, so a value of 0 is sent.
    if (event.Value) form.emplace_back("e_v", std::to_string(*event.Value));
    _send(std::move(form), AgeOf(item));
}

void Matomo::TrackPageview(const PageQueueItem& page, const QueueItem& item) {
    _send({{"url", Domain + page.Url}, {"action_name", page.Title}, {"cdt", TimeOf(item)}}, AgeOf(item));
}

void Matomo::TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) {
    // `Url` stays empty, so "url" is `Domain` alone and the screen's name arrives as
    // "action_name".
    TrackPageview({.Title = screen.Name}, item);
}

void Matomo::Ping() {
    // The body is kept for later pings. A change to `ClientId`, `UserAgent` or another base value
    // does not reach them until `sbPing` is emptied.
    if (sbPing.empty()) {
        pingData = {{"ping", "1"}};
        SetBaseValues(pingData);
        sbPing = Encode(pingData);
    }
    PostBody(_endpoint(), sbPing);
}

std::string Matomo::_endpoint() const {
    return ContainsIgnoringCase(TrackerDomain, "matomo.php") ? TrackerDomain : TrackerDomain + "/matomo.php";
}

void Matomo::SetBaseValues(Form& form) const {
    // Doubled braces are fmt's way to write single ones, so with the default agent the text starts
    // with { "1":["Device","Atrium"].
    std::string variables = fmt::format(
        R"({{ "1":["Device","{}"],"2":["Branch","{}"],"3":["Platform","{}"],"4":["Model","{}"]}})", UserAgent, Branch,
        EnumName(core::DeviceInfo::DevicePlatform()), EnumName(core::DeviceInfo::DeviceModel()));
    // Matomo expects "_id" as 16 hexadecimal digits. The hash is cut to 32 bits, which fill the
    // last 8 digits, and zeros pad the rest.
    form.insert(form.end(), {{"apiv", "1"},
                             {"rec", "1"},
                             {"idsite", PageId},
                             {"uid", ClientId},
                             {"ua", UserAgent},
                             {"_cvar", variables},
                             {"dimension1", UserAgent},
                             {"_id", fmt::format("{:016X}", uint32_t(StableHash(ClientId)))}});
}

void Matomo::_send(Form form, double ageSeconds) const {
    // Matomo takes a "cdt" more than 24 hours old only along with a token, so 20 hours leaves a
    // margin. With no token set, an old hit is still posted, just without "token_auth".
    constexpr double kNeedsTokenAfter = 20 * kHour;
    SetBaseValues(form);
    if (ageSeconds > kNeedsTokenAfter && !Token.empty()) form.emplace_back("token_auth", Token);
    Post(_endpoint(), form);
}

void GoogleAnalytics::TrackEvent(const EventQueueItem& event, const QueueItem& item) {
    Form form{
        {"t", NameOf(HitType::Event)}, {"ec", event.Category}, {"ea", event.Action}, {"qt", AgeInMilliseconds(item)}};
    SetBaseValues(form);
    if (!event.Label.empty()) form.emplace_back("el", event.Label);
    if (event.Value) form.emplace_back("ev", std::to_string(*event.Value));
    AddDimension(form, item.dimension);
    _send(form, item);
}

void GoogleAnalytics::TrackPageview(const PageQueueItem& page, const QueueItem& item) {
    Form form{{"t", NameOf(HitType::Pageview)}, {"dp", page.Url}, {"dt", page.Title}, {"qt", AgeInMilliseconds(item)}};
    if (!HostName.empty()) form.emplace_back("dh", HostName);
    AddDimension(form, item.dimension);
    SetBaseValues(form);
    _send(form, item);
}

void GoogleAnalytics::TrackScreenview(const ScreenQueueItem& screen, const QueueItem& item) {
    Form form{{"t", NameOf(HitType::ScreenView)},
              {"an", AppName},
              {"av", AppVersion},
              {"aid", AppId},
              {"aiid", AppInstallerId},
              {"cd", screen.Name},
              {"qt", AgeInMilliseconds(item)}};
    AddDimension(form, item.dimension);
    SetBaseValues(form);
    _send(form, item);
}

std::string GoogleAnalytics::NameOf(HitType type) {
    // Indexed by the enum's value, so the names must keep the order of `HitType`.
    constexpr const char* kNames[] = {"event", "pageview", "screenview"};
    return kNames[int(type)];
}

void GoogleAnalytics::SetBaseValues(Form& form) const {
    form.insert(form.end(), {{"v", "1"}, {"tid", TrackingId}, {"cid", ClientId}});
}

void GoogleAnalytics::_send(const Form& form, const QueueItem& item) const {
    // The default limit of 14,400,000 ms is 4 hours, and a hit exactly that old still goes out.
    // The age is measured anew here, so it can be slightly above the "qt" already in the form.
    if (int64_t(AgeOf(item) * 1000) > delayLimit) return Log::Info("Event too old. Skipping transmission");
    Post(TrackerDomain, form);
}

}  // namespace atrium::view
