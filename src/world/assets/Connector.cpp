/*
 * Reads a workspace's list of connectors from storage, asks each one for its groups and joins the
 * answers in list order. Request addresses are put together from the connector's fields, and
 * headers are chosen by comparing the origin of the target with the app's own hosts.
 */
#include "world/assets/Connector.h"

#include "foundation/core/network/Web.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"

namespace atrium::assets {

using model::AppConfig;
using Groups = std::vector<model::ThreeDGroup>;

namespace {

std::string Escaped(std::string text) {
    // The last three put back what was escaped already.
    constexpr std::pair<const char*, const char*> kSteps[] = {
        {"%", "%25"}, {"$", "%24"}, {" ", "%20"},     {"&", "%26"},     {"!", "%21"},
        {"(", "%28"}, {")", "%29"}, {"%2526", "%26"}, {"%2525", "%25"}, {"%2520", "%20"}};
    // The percent sign must go first, or "$" would turn into "%24" and then "%2524". For "a b%20c"
    // the steps give "a b%2520c", "a%20b%2520c" and at last "a%20b%20c".
    for (auto [from, to] : kSteps) text = Replace(text, from, to);
    return text;
}

/// "https://host:port".
std::string OriginOf(const std::string& url) {
    return ToLower(url.substr(0, url.find_first_of("/?#", url.find("://") + 3)));
}

/// The app's token is for our own hosts only.
net::Headers HeadersFor(const std::string& url) {
    for (const std::string& own : {AppConfig::ApiBaseUrlV1(), AppConfig::ApiBaseUrlV2(), AppConfig::StorageUrl()}) {
        // Whole origins are compared, in lower case and including a written port, so a shared
        // beginning isn't enough.
        if (OriginOf(own) == OriginOf(url)) return {{AppConfig::AppTokenIdentifier(), AppConfig::AppToken()}};
    }
    return {};
}

}  // namespace

std::string Connector::Address() const {
    std::string address = apiUrl;
    auto append = [&](const std::string& query) { address += (Contains(address, "?") ? "&" : "?") + query; };
    if (!files.empty()) address += "&uid=" + uid + "&files=" + ToBase64(AsBytes(ToJson(files)));
    if (type == "scenes") append("scenes=true");
    for (const std::string& parameter : parameters) append(Escaped(parameter));
    if (!name.empty()) append(Escaped("name=" + name));
    if (!description.empty()) append(Escaped("description=" + description));
    return address;
}

Task<Groups> GetConnectorGroups(std::string workspaceId) {
    const std::string file = AppConfig::ApiBaseUrlV1() + "/storage/?action=get/json&path=Workspaces/" +
                             PercentEncode(workspaceId) + "/config/threed-connector.json";
    auto connectors = co_await core::Web::GetJsonMapped<std::vector<Connector>>(file, {HeadersFor(file)});
    Groups all;
    // A list that couldn't be read counts as empty, so the workspace simply has no connector
    // groups.
    for (const Connector& connector : connectors.value_or(std::vector<Connector>())) {
        net::Headers headers = HeadersFor(connector.Address());
        if (connector.apiKey) headers.Set("Authorization", "Bearer " + *connector.apiKey);
        if (auto groups = co_await core::Web::GetJsonMapped<Groups>(connector.Address(), {headers}))
            all.insert(all.end(), groups->begin(), groups->end());
    }
    co_return all;
}

}  // namespace atrium::assets
