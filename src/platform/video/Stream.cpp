/*
 * Decides which addresses may be opened and by which decoders. `Open` prefers the decoders
 * provided as a port and otherwise uses the system's; it does not call `CanOpen`, so the caller
 * does that first.
 */
#include "platform/video/Stream.h"

#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Slot.h"
#include "platform/video/detail/FfmpegStream.h"

namespace atrium::video {

namespace {

class SystemDecoders final : public IVideoDecoders {
public:
    std::unique_ptr<IVideoStream> Open(std::string address) override {
        return detail::OpenFfmpegStream(std::move(address), App::Current().Options().inlineJobs);
    }
};

bool StartsWithScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size() + 3) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(uint8_t(address[i])) != scheme[i]) return false;
    }
    return address.substr(scheme.size(), 3) == "://";
}

}  // namespace

int ErrorCode(StreamError error) {
    switch (error) {
        case StreamError::None: return 0;
        case StreamError::Refused: return 901;
        case StreamError::LoadFailed: return 902;
        case StreamError::DecodeFailed: return 903;
    }
    // Reached only by a value outside the enumeration.
    return 900;
}

std::shared_ptr<IVideoDecoders> MakeSystemDecoders() {
    return std::make_shared<SystemDecoders>();
}

std::unique_ptr<IVideoStream> Open(std::string address) {
    if (IVideoDecoders* decoders = FindPort<IVideoDecoders>()) return decoders->Open(std::move(address));
    return SystemDecoders().Open(std::move(address));
}

bool CanOpen(std::string_view address) {
    // The length is given because the literal begins with a NUL, which would otherwise end it.
    if (address.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return false;
    // "https" needs its own test, as "http" must be followed directly by "://".
    if (StartsWithScheme(address, "http") || StartsWithScheme(address, "https")) return true;
    // A cache file: below the cache folder, by a name that leads nowhere else.
    std::string folder = CacheFolder();
    // The folder ends in "/", so a neighbour such as "videos2/" does not match.
    if (!address.starts_with(folder)) return false;
    return SafeJoin(folder, address.substr(folder.size())).has_value();
}

std::string CacheFolder() {
    return (App::Current().DataFolder() / "cache" / "videos").string() + "/";
}

}  // namespace atrium::video
