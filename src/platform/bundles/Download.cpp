/*
 * Gets a bundle from a file on the device or, failing that, from the network, and names and clears
 * out the files of a cache folder. Reading and decoding run on workers. A FormatError ends up as
 * text in the result, while cancellation leaves the task as an exception.
 */
#include "platform/bundles/Download.h"

#include "platform/base/FileTimes.h"
#include "platform/base/Jobs.h"
#include "platform/bundles/Directory.h"

namespace atrium::bundles {
namespace {

/// Nothing when the file is missing or damaged, and then it is gone.
std::optional<Bundle::Content> ReadCached(const Path& file) {
    try {
        if (std::optional<Bytes> bytes = ReadFile(file)) return Bundle::Decode(*bytes);
    } catch (const FormatError&) {
        // With the file gone, the next call fetches it anew; the error code keeps a failed removal
        // from throwing.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    return {};
}

}  // namespace

Task<Download> DownloadBundle(net::Request request) {
    const Path file = request.downloadTo;
    Download download;
    try {
        std::optional<Bundle::Content> content;
        if (!file.empty()) content = co_await OnWorker([file] { return ReadCached(file); });
        if (!content) {
            net::Response response = co_await net::Send(request);
            request.token.ThrowIfCancelled();
            download.status = response.status;
            download.headers = response.headers;
            // Status and headers are filled in before this, so a refused request still reports
            // them.
            if (!response.IsSuccess())
                throw FormatError(response.Error().empty() ? response.Reason() : response.Error());
            content = co_await OnWorker([file, body = std::move(response.body)] {
                return Bundle::Decode(file.empty() ? ToBytes(body) : ReadFile(file).value_or(Bytes()));
            });
        }
        // The token may be cancelled while a worker decodes, so it is asked again before the
        // bundle opens.
        request.token.ThrowIfCancelled();
        download.bundle = Bundle::Open(std::move(*content));
    } catch (const FormatError& error) {
        download.error = error.what();
    }
    co_return download;
}

Path BundleCache::FileOf(const std::string& hash) const {
    if (!IsHash(hash)) throw FormatError("That is no bundle's hash");
    return folder / hash;
}

void BundleCache::Expire() const {
    ClearOldFiles(folder, lifetimeSeconds, true);
}

}  // namespace atrium::bundles
