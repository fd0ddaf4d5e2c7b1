/*
 * Merges two sources into one flat map: the addresses come from the caller, while the keys, tokens
 * and passphrase come from the site. The result therefore carries the site's secrets and has to be
 * handled like the site file itself.
 */
#include "server/backend/ClientSettings.h"

namespace atrium::server {

Value ClientSettings(const Site& site, const std::string& baseUrl, const std::string& relayHost,
                     const std::string& timeHost) {
    Value::Map settings{{"apiUrl", baseUrl},
                        {"storageUrl", baseUrl},
                        {"avatarApiUrl", baseUrl},
                        {"geolocationUrl", baseUrl},
                        {"relayHost", relayHost},
                        {"ntpHost", timeHost},
                        {"appToken", site.appToken},
                        {"passphrase", site.passphrase},
                        {"branch", "Production"},
                        {"speechServiceKey", site.speechKey},
                        {"speechServiceRegion", site.speechRegion},
                        {"translationEndpoint", baseUrl}};
    // An unknown editor account leaves both keys out of the map, rather than setting them to null.
    if (const Site::User* editor = site.FindUser(site.editorAccount)) {
        settings["editorLoginMail"] = editor->email;
        settings["editorLoginPassword"] = editor->password;
    }
    return settings;
}

}  // namespace atrium::server
