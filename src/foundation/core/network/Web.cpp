/*
 * Downloads over HTTP and hands the bodies on as they are or decoded into textures and sound.
 * `Fetch` makes the request and polls it once a frame; `FileExists` and `GetContent` call it
 * directly, while `FetchAsset` builds on `GetContent` and adds a decoder. Failure travels as an
 * empty optional up to `FetchAsset`, which turns it into a null pointer.
 */
#include "foundation/core/network/Web.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Jobs.h"
#include "platform/graphics/Texture.h"

namespace atrium::core {

namespace {

constexpr int kFirstErrorStatus = 400;

Task<std::optional<std::string>> Fetch(std::string method, std::string url, WebOptions options) {
    auto progress = std::make_shared<net::Progress>();
    Task<net::Response> sending = net::Send({.method = std::move(method),
                                             .url = std::move(url),
                                             .headers = options.requestHeaders,
                                             .progress = progress,
                                             .token = options.token});
    // A request that is done at once skips the loop, so `onProgress` may not be called at all, nor
    // end at 1.
    while (sending.IsRunning() && !options.token.IsCancelled()) {
        options.onProgress(progress->Fraction());
        co_await NextFrame();
    }
    // Checked before `Result()`, because a cancelled loop can end while the request is still
    // running.
    if (options.token.IsCancelled()) co_return std::nullopt;

    net::Response response = sending.Result();
    if (!response.WasAnswered() || response.status >= kFirstErrorStatus) co_return std::nullopt;
    co_return std::move(response.body);
}

template <class T>
Task<std::shared_ptr<T>> FetchAsset(std::string url, WebOptions options, Task<std::shared_ptr<T>> (*decode)(Bytes)) {
    std::optional<std::string> body = co_await Web::GetContent(std::move(url), std::move(options));
    try {
        if (body) co_return co_await decode(ToBytes(*body));
    } catch (const std::runtime_error& error) {
        Log::Error("Web: {}", error.what());
    }
    co_return nullptr;
}

}  // namespace

Task<bool> Web::FileExists(std::string url, WebOptions options) {
    options.requestHeaders.Set("pragma", "no-cache");
    // An empty body still counts as found: `has_value()` is false only when `Fetch` gave nothing.
    co_return (co_await Fetch("HEAD", std::move(url), std::move(options))).has_value();
}

Task<std::optional<std::string>> Web::GetContent(std::string url, WebOptions options) {
    return Fetch("GET", std::move(url), std::move(options));
}

Task<std::shared_ptr<graphics::Texture>> Web::GetTexture(std::string url, WebOptions options) {
    return FetchAsset<graphics::Texture>(std::move(url), std::move(options),
                                         [](Bytes file) { return graphics::Texture::Load(std::move(file)); });
}

Task<std::shared_ptr<audio::AudioClip>> Web::GetAudioClip(std::string url, WebOptions options) {
    return FetchAsset<audio::AudioClip>(std::move(url), std::move(options), [](Bytes file) {
        // The bytes move into the job, which may run after this lambda has returned.
        return OnWorker([file = std::move(file)] { return audio::AudioClip::Decode("Download", file); });
    });
}

}  // namespace atrium::core
