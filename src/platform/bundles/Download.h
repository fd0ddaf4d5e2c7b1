#pragma once

#include "platform/bundles/Bundle.h"
#include "platform/net/Http.h"

namespace atrium::bundles {

struct Download {
    /// Empty when it failed.
    Ref<Bundle> bundle;
    /// Of the request; 0 when none was answered or needed.
    int status = 0;
    net::Headers headers;
    std::string error;
};

/// Fetches and opens a bundle. With `downloadTo`, a sound file that is there already is used instead.
/// Throws `Cancelled` once the request's token is.
Task<Download> DownloadBundle(net::Request request);

/// Bundles on the device, one file for each version.
struct BundleCache {
    Path folder;
    int lifetimeSeconds = 0;

    /// Throws `FormatError` for a text that is no hash.
    Path FileOf(const std::string& hash) const;
    /// Deletes those that weren't used within their lifetime.
    void Expire() const;
};

}  // namespace atrium::bundles
