#pragma once

#include "server/backend/Site.h"

namespace atrium::server {

/// The settings that make an app use this server for everything. The two hosts are "name:port".
Value ClientSettings(const Site& site, const std::string& baseUrl, const std::string& relayHost,
                     const std::string& timeHost);

}  // namespace atrium::server
