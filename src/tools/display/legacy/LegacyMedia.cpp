/*
 * Turns media nodes to JSON and back for the older screens' messages, decides which addresses a
 * screen may open, and measures the age of server timestamps. The message's media type picks the
 * node type to read, and MayOpen judges the address that AddressOf works out.
 */
#include "tools/display/legacy/LegacyMedia.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "tools/display/legacy/MasterDisplay.h"
#include "tools/display/players/WebAddress.h"

namespace atrium::display::legacy {

std::string NodeToJson(const model::MediaNode* node) {
    // Null becomes an empty string, which NodeFromJson turns back into null, so "no media"
    // survives the round trip.
    return node ? WriteJson(ToValue(*node)) : std::string();
}

template <class Node>
std::shared_ptr<Node> NodeFromJson(const std::string& json) {
    if (json.empty()) return nullptr;
    auto node = std::make_shared<Node>();
    ReadValue(ParseJson(json), *node);
    return node;
}

// The template's body is in this source file, so other sources can link only to the node types
// listed here; a new one needs its own line.
template std::shared_ptr<model::MediaNode> NodeFromJson(const std::string&);
template std::shared_ptr<model::ImageNode> NodeFromJson(const std::string&);
template std::shared_ptr<model::VideoNode> NodeFromJson(const std::string&);
template std::shared_ptr<model::WebNode> NodeFromJson(const std::string&);

std::shared_ptr<model::MediaNode> NodeFromJson(const std::string& json, model::MediaType type) {
    switch (type) {
        case model::MediaType::Image: return NodeFromJson<model::ImageNode>(json);
        case model::MediaType::Video: return NodeFromJson<model::VideoNode>(json);
        case model::MediaType::Web:
        case model::MediaType::WebStream:
        case model::MediaType::WebClone: return NodeFromJson<model::WebNode>(json);
        // A type without a case gives null even when the JSON is filled, so callers have to expect
        // it.
        default: return nullptr;
    }
}

model::DisplayTypeEnum MediaTypeExtensions::ToDisplayType(model::MediaType type) {
    switch (type) {
        case model::MediaType::Video: return model::DisplayTypeEnum::Video;
        case model::MediaType::Web:
        case model::MediaType::WebStream:
        case model::MediaType::WebClone: return model::DisplayTypeEnum::Web;
        default: return model::DisplayTypeEnum::Picture;
    }
}

std::string AddressOf(const model::MediaNode& node) {
    if (node.MediaType == model::MediaType::Web && node.FileLocation != model::FileLocation::Web) return node.FilePath;
    return MasterDisplay::GetVideoURL(node);
}

bool MayOpen(const model::MediaNode& node, const std::string& screen) {
    // Stream and copy faces name frames of the room's own, not addresses.
    if (node.MediaType == model::MediaType::WebStream || node.MediaType == model::MediaType::WebClone) return true;
    const std::string address = AddressOf(node);
    // An empty address passes for a Web node alone; for an image or a video it goes on to the
    // check below.
    if (node.MediaType == model::MediaType::Web && address.empty()) return true;
    if (IsAllowedAddress(address)) return true;
    Log::Error("{} refuses to open \"{}\": only http, https and about:blank are opened", screen, address);
    return false;
}

}  // namespace atrium::display::legacy

namespace atrium::display::legacy {

int MillisecondsSince(int serverTimestamp) {
    return MillisecondsBetween(serverTimestamp, relay::Client::Current().ServerTimestamp());
}

int MillisecondsBetween(int sent, int now) {
    // Subtracting as unsigned lets the clock wrap: sent 2147483600 and now -2147483600 are 96 ms
    // apart. The sign is dropped, so a stamp 10 ms ahead also gives 10. The absolute value is
    // taken in 64 bits because that of INT32_MIN does not fit an int, and is then capped at
    // INT32_MAX.
    return int(std::min<int64_t>(std::abs(int64_t(int32_t(uint32_t(now) - uint32_t(sent)))), INT32_MAX));
}

}  // namespace atrium::display::legacy
