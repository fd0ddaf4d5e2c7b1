#pragma once

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/net/Http.h"

namespace atrium::core {}  // namespace atrium::core

namespace atrium::audio {
class AudioClip;
}
namespace atrium::graphics {
class Texture;
}

namespace atrium::core {

struct WebOptions {
    net::Headers requestHeaders;
    /// From 0 to 1, once a frame.
    Action<float> onProgress;
    CancelToken token;
};

/// Simple reads over HTTP. A request that fails, is refused or is cancelled gives false or nothing.
class Web {
public:
    static Task<bool> FileExists(std::string url, WebOptions options = {});
    /// Text or binary.
    static Task<std::optional<std::string>> GetContent(std::string url, WebOptions options = {});

    // A body that is not what was asked for is logged as an error.
    static Task<std::shared_ptr<graphics::Texture>> GetTexture(std::string url, WebOptions options = {});
    static Task<std::shared_ptr<audio::AudioClip>> GetAudioClip(std::string url, WebOptions options = {});
    template <class T>
    static Task<std::optional<T>> GetJsonMapped(std::string url, WebOptions options = {}) {
        return _getJson<T>(std::move(url), std::move(options), Dialect::Mapper);
    }
    template <class T>
    static Task<std::optional<T>> GetJsonEngine(std::string url, WebOptions options = {}) {
        return _getJson<T>(std::move(url), std::move(options), Dialect::Plain);
    }

private:
    template <class T>
    static Task<std::optional<T>> _getJson(std::string url, WebOptions options, Dialect dialect) {
        std::optional<std::string> body = co_await GetContent(std::move(url), std::move(options));
        try {
            if (body) co_return FromJson<T>(*body, dialect);
        } catch (const ValueError& error) {
            Log::Error("Web: {}", error.what());
        }
        co_return std::nullopt;
    }
};

}  // namespace atrium::core
